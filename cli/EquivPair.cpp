#include "EquivPair.h"

#include "CliCommon.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <sstream>
#include <system_error>
#include <thread>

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

void ReadAndCheck(TEquivCircuit& side, bool first) {
    std::ostringstream err;
    side.read = LoadForEvaluation(side.circuit, side.path, err);
    side.readReport = err.str();
    if (!side.read) {
        return;
    }
    std::ostringstream out;
    side.passed = PassesCheck(side.circuit, out);
    side.checkReport = out.str();
    if (!side.passed) {
        return;
    }
    side.order = std::make_unique<TEvaluationOrder>(side.circuit);
    std::vector<int> positions(std::size_t(side.circuit.Inputs().GetCount()));
    for (std::size_t i = 0; i < positions.size(); ++i) {
        positions[i] = int(i);
    }
    side.inputs = InPageOrder(side.circuit.Inputs(), positions);
    positions.clear();
    for (int g = 0; g < side.order->GateCount(); ++g) {
        if (side.order->IsSink(g)) {
            positions.push_back(g);
        }
    }
    side.outputs = InPageOrder(side.circuit.Gates(), positions);
    if (first && NeedsSolver(side.inputs.size())) {
        side.graph =
            std::make_unique<TStartedGraph>(StartGraph(*side.order, OrderedSideOf(side).variables));
    }
}

bool Large(const std::string& path) {
    std::error_code error;
    const std::uintmax_t bytes = std::filesystem::file_size(path, error);
    return !error && bytes >= kThreadedFileBytes;
}

} // namespace

void ReadAndCheckPair(TEquivCircuit& a, TEquivCircuit& b) {
    if (!Large(a.path) || !Large(b.path)) {
        ReadAndCheck(a, true);
        ReadAndCheck(b, false);
        return;
    }
    std::exception_ptr failure;
    std::thread other;
    try {
        other = std::thread([&] {
            try {
                ReadAndCheck(b, false);
            } catch (...) {
                failure = std::current_exception();
            }
        });
    } catch (const std::system_error&) {
        // No thread to be had: the second file waits its turn.
        ReadAndCheck(a, true);
        ReadAndCheck(b, false);
        return;
    }
    try {
        ReadAndCheck(a, true);
    } catch (...) {
        other.join();
        throw;
    }
    other.join();
    if (failure) {
        std::rethrow_exception(failure);
    }
}

TOrderedSide OrderedSideOf(const TEquivCircuit& side) {
    TOrderedSide ordered{&side.circuit, side.order.get(), {}, {}};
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
