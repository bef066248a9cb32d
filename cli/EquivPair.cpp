#include "EquivPair.h"

#include "CliCommon.h"
#include "WorkParts.h"

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <system_error>

namespace {

// Below this many bytes a file is read in the calling thread: a thread would cost more than
// it saves.
constexpr std::uintmax_t kThreadedFileBytes = 1 << 18;

// Positions of list members in reading order (by the centre's y, then its x, then the list),
// as PageOrder.h orders them, sorted as flat keys rather than through the records.
template <class T>
std::vector<const T*> InPageOrder(const TList<T>& list, const std::vector<int>& positions) {
    struct TKey {
        int y;
        int x;
        int position;
    };
    std::vector<TKey> keys;
    keys.reserve(positions.size());
    for (const int p : positions) {
        const T* record = list.GetAt(p);
        keys.push_back(TKey{record->m_y, record->m_x, p});
    }
    std::sort(keys.begin(), keys.end(), [](const TKey& l, const TKey& r) {
        return l.y != r.y ? l.y < r.y : l.x != r.x ? l.x < r.x : l.position < r.position;
    });
    std::vector<const T*> records;
    records.reserve(keys.size());
    for (const TKey& key : keys) {
        records.push_back(list.GetAt(key.position));
    }
    return records;
}

// Runs `here` in this thread and `there` in another, side by side, and returns once both are
// done (RunWorkParts: without a thread to be had, one runs after the other).
template <class THere, class TThere> void RunBeside(THere here, TThere there) {
    RunWorkParts(2, [&](int part) {
        if (part == 0) {
            here();
        } else {
            there();
        }
    });
}

void Check(TEquivCircuit& side) {
    std::ostringstream out;
    side.passed = PassesCheck(*side.circuit, out);
    side.checkReport = out.str();
}

// The order, the inputs in page order (side by side with the order when `beside`), the graph
// begun, and the outputs in page order. They read only what the check leaves as it is (the
// lists, the links' ends, the kinds and the places), so they may be made while it runs.
void Prepare(TEquivCircuit& side, bool beside) {
    const TCircuit& circuit = *side.circuit;
    const auto order = [&] { side.order = std::make_unique<TEvaluationOrder>(circuit); };
    const auto inputs = [&] {
        std::vector<int> positions(std::size_t(circuit.Inputs().GetCount()));
        for (std::size_t i = 0; i < positions.size(); ++i) {
            positions[i] = int(i);
        }
        side.inputs = InPageOrder(circuit.Inputs(), positions);
    };
    if (beside) {
        RunBeside(order, inputs);
    } else {
        order();
        inputs();
    }
    if (NeedsSolver(side.inputs.size())) {
        side.graph =
            std::make_unique<TStartedGraph>(StartGraph(*side.order, OrderedSideOf(side).variables));
    }
    std::vector<int> positions;
    for (int g = 0; g < side.order->GateCount(); ++g) {
        if (side.order->IsSink(g)) {
            positions.push_back(g);
        }
    }
    side.outputs = InPageOrder(circuit.Gates(), positions);
}

void ReadAndCheckSide(TEquivCircuit& side, bool beside) {
    std::ostringstream err;
    side.read = LoadForEvaluation(*side.circuit, side.path, err);
    side.readReport = err.str();
    if (!side.read) {
        return;
    }
    if (beside) {
        RunBeside([&] { Prepare(side, true); }, [&] { Check(side); });
        return;
    }
    Check(side);
    if (side.passed) {
        Prepare(side, false);
    }
}

bool Large(const std::string& path) {
    std::error_code error;
    const std::uintmax_t bytes = std::filesystem::file_size(path, error);
    return !error && bytes >= kThreadedFileBytes;
}

} // namespace

void TEquivPair::ReadAndCheck() {
    m_threads = Large(a.path) && Large(b.path);
    if (m_threads) {
        RunBeside([&] { ReadAndCheckSide(a, true); }, [&] { ReadAndCheckSide(b, true); });
    } else {
        ReadAndCheckSide(a, false);
        ReadAndCheckSide(b, false);
    }
    // B's graph is only made again in A's: its table of ANDs is not needed.
    if (b.graph) {
        b.graph->aig.ForgetTable();
    }
}

TEquivPair::~TEquivPair() {
    if (m_threads) {
        try {
            const auto release = [](TEquivCircuit& side) {
                side.graph.reset();
                side.order.reset();
                side.circuit.reset();
            };
            RunBeside([&] { release(a); }, [&] { release(b); });
        } catch (...) { // NOLINT(bugprone-empty-catch): freeing throws nothing
        }
    }
}

TOrderedSide OrderedSideOf(const TEquivCircuit& side) {
    TOrderedSide ordered{side.circuit.get(), side.order.get(), {}, {}};
    ordered.variables.reserve(side.inputs.size());
    for (const TInput* input : side.inputs) {
        ordered.variables.push_back(side.order->InputPosition(input));
    }
    ordered.outputs.reserve(side.outputs.size());
    for (const TGate* gate : side.outputs) {
        ordered.outputs.push_back(side.order->GatePosition(gate));
    }
    return ordered;
}
