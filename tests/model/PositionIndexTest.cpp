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

} // namespace
