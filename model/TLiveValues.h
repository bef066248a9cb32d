#pragma once

#include "TCircuitListener.h"
#include "TInput.h"
#include "TPositionIndex.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

class TCircuit;
class TGate;
struct TInputLink;
struct TGateLink;

// Input values flipped in place, and the gates' values brought along at once. While the
// circuit is compiled, its fan-in tables match its links, so a flip only has to follow the
// values that change: the slots the flipped inputs feed take their new values, and every gate
// that has a value and one of whose inputs changed is folded again, in signal order, its new
// value pushed on only when it differs. A gate without a value (not yet evaluated, or on or fed
// by a loop of gate links) keeps none, but its slots follow, so that a later step or run reads
// the present values. After a Run the result is what a Compile and a Run of the flipped circuit
// give: the same values, shown flags and fan-in tables.
//
// For that the gates' signal order and everything's fan-out are needed; they are made at the
// first flip after the circuit's records changed (the listener hears every record added or
// removed) and kept while only values and places change, so a flip's work follows the gates
// that change, not the circuit's size.
class TLiveValues : public TCircuitListener {
public:
    // Told of each element right before its value changes, with the links that leave it and so
    // show its value: the flipped inputs first, then the gates in signal order.
    struct TWatcher {
        std::function<void(TInput& input, std::span<TInputLink* const> leaving)> inputFlipping;
        std::function<void(TGate& gate, std::span<TGateLink* const> leaving)> gateChanging;
    };

    explicit TLiveValues(TCircuit& circuit);
    TLiveValues(const TLiveValues&) = delete;
    TLiveValues& operator=(const TLiveValues&) = delete;
    ~TLiveValues() override;

    // Whether this still follows a circuit (it stops when the circuit is destroyed).
    bool Follows(const TCircuit& circuit) const { return m_circuit == &circuit; }
    // The circuit followed; null once it was destroyed.
    TCircuit* Circuit() const { return m_circuit; }

    // Flips every given input element (TRUE to FALSE and back; each element given once) and
    // marks the circuit unsaved, leaving it compiled or not as it was; when it is compiled,
    // the gates follow as above. The gates whose value changed, in the order they changed;
    // nothing changes when no input is given.
    const std::vector<TGate*>& Flip(std::span<TInput* const> inputs, const TWatcher& watcher = {});
    const std::vector<TGate*>& ChangedGates() const { return m_changed; }

    // Makes the signal order and fan-out now, when they are not made already (a flip makes
    // them when it needs them; this takes that time off the first flip).
    void Prepare();
    bool Prepared() const { return m_prepared; }

    void Added(TGate& element) override;
    void Added(TInputLink& link) override;
    void Added(TGateLink& link) override;
    void Removing(TGate& element) override;
    void Removing(TInputLink& link) override;
    void Removing(TGateLink& link) override;
    void CircuitGoing() override;

private:
    void Forget();
    void FlipLive(std::span<TInput* const> inputs, const TWatcher& watcher);
    void FlipOnly(std::span<TInput* const> inputs, const TWatcher& watcher);
    void Queue(int gate);

    TCircuit* m_circuit;
    bool m_prepared = false;

    // By gate position at the time they were made.
    std::vector<TGate*> m_gates;
    std::vector<int> m_level;    // longest path of gate links from a gate fed by inputs only; -1
                                 // on or behind a loop, where no gate ever gets a value
    std::vector<int> m_outStart; // gate i's gate links: [m_outStart[i], [i + 1])
    std::vector<TGateLink*> m_outLinks; // in link-list order
    std::vector<int> m_outTargets;      // their targets' positions
    std::optional<TPositionIndex<TInput>> m_inputPositions;
    std::vector<int> m_inStart;         // input j's input links: [m_inStart[j], [j + 1])
    std::vector<TInputLink*> m_inLinks; // in link-list order
    std::vector<int> m_inTargets;       // their targets' positions

    // A flip's work: the gates waiting, by level, and whether each is waiting.
    std::vector<std::uint64_t> m_heap; // level << 32 | position, least first
    std::vector<std::uint8_t> m_queued;
    std::vector<TGate*> m_changed;
};
