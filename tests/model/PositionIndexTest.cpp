#include "TPositionIndex.h"

#include "Numberings.h"
#include "TCircuit.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <random>
#include <utility>
#include <vector>

namespace {

template <class T> void ExpectEveryPositionFound(const TList<T>& list, const char* numbering) {
    const TPositionIndex<T> index(list);
    int position = 0;
    for (const T* record : list) {
        EXPECT_EQ(index.PositionOf(record), position) << numbering << ", id " << record->m_id;
        ++position;
    }
}

TEST(PositionIndex, FindsEveryRecordWhateverItsIdentifier) {
    for (const TNumbering& numbering : Numberings()) {
        for (const int gates : {0, 1, 2, 30, 600}) {
            TCircuit circuit;
            std::mt19937 rng{unsigned(gates)};
            BuildRandomWithFaults(circuit, rng, gates);
            Renumber(circuit, numbering);
            ExpectEveryPositionFound(circuit.Gates(), numbering.name);
            ExpectEveryPositionFound(circuit.Inputs(), numbering.name);
        }
    }
}

struct TRangeCase {
    std::vector<int> ids;
    int lowest;
    int highest;
    bool dense;
};

// Identifiers from 1 up with few gaps take a table; a table over the whole range of int does
// not fit in memory and must never be tried.
TEST(PositionIndex, TakesATableOnlyForDenseIdentifiers) {
    const TRangeCase cases[] = {
        {{}, 0, -1, false},                            // nothing to index
        {{5}, 5, 5, true},                             //
        {{3, 1, 2}, 1, 3, true},                       // any order
        {{-3, 3, 0}, -3, 3, true},                     // negative identifiers
        {{1, 1000000000}, 1, 1000000000, false},       // far apart
        {{INT_MIN, INT_MAX}, INT_MIN, INT_MAX, false}, // the whole range
    };
    for (const TRangeCase& c : cases) {
        TCircuit circuit;
        for (const int id : c.ids) {
            auto gate = std::make_unique<TGate>(AND);
            gate->m_id = id;
            circuit.AppendGate(std::move(gate));
        }
        const TIdRange range = IdRangeOf(circuit.Gates());
        EXPECT_EQ(range.lowest, c.lowest) << testing::PrintToString(c.ids);
        EXPECT_EQ(range.highest, c.highest) << testing::PrintToString(c.ids);
        EXPECT_EQ(range.dense, c.dense) << testing::PrintToString(c.ids);
    }
}

// Records made side by side in list order are found by their place in memory; once an edit
// breaks the order (a record taken out of the middle, one made on its own), by the table.
TEST(PositionIndex, FindsRecordsMadeSideBySideAndAfterEditsBreakTheOrder) {
    TCircuit circuit;
    circuit.ReserveRecords(4, 6, 0, 0);
    for (int i = 0; i < 6; ++i) {
        circuit.AppendNewGate(AND)->m_id = 10 + i;
    }
    for (int i = 0; i < 4; ++i) {
        circuit.AppendNewInput(kTrue)->m_id = 1 + i;
    }
    ExpectEveryPositionFound(circuit.Gates(), "side by side");
    ExpectEveryPositionFound(circuit.Inputs(), "side by side");
    const TGate* last = circuit.Gates().GetAt(5);
    circuit.RemoveGateAt(5); // still side by side, one fewer
    ExpectEveryPositionFound(circuit.Gates(), "last taken out");
    const TPositionIndex<TGate> shorter(circuit.Gates());
    EXPECT_EXIT(shorter.PositionOf(last), testing::ExitedWithCode(255), "");
    circuit.RemoveGateAt(2);
    ExpectEveryPositionFound(circuit.Gates(), "middle taken out");
    circuit.AppendGate(std::make_unique<TGate>(OR))->m_id = 99;
    ExpectEveryPositionFound(circuit.Gates(), "one made on its own");
    circuit.RemoveInputAt(0);
    ExpectEveryPositionFound(circuit.Inputs(), "first taken out");
}

} // namespace
