#pragma once

#include <cstdint>
#include <queue>
#include <vector>

class TCircuit;
class TGate;
struct TGateLink;

// What Step Over needs to choose each gate without walking the lists: the positions of the
// gates that are ready and do not show their value yet, the last first, and the gate links
// that leave each gate, in list order. Readiness and the shown flag only ever grow while
// stepping, so after a step only the gates the stepped one feeds can join.
//
// The circuit builds it afresh at the first step after a reset (step count 0), and whenever
// the circuit no longer is as the queue left it (Follows): another number of gates, other
// gates first or last, another step count (a step made past the queue). A gate that shows its
// value by other means (a Run) leaves the queue when it comes up.
class TStepQueue {
public:
    // Whether the queue follows the circuit as it is: true after Build and after each Stepped,
    // until the circuit changes past it.
    bool Follows(const TCircuit& circuit) const;
    void Build(const TCircuit& circuit);
    // The position of the last gate of the list that is ready and does not show its value
    // yet, -1 when there is none.
    int LastReady(const TCircuit& circuit);
    // The position LastReady gave last, when the gate stands there; else -1.
    int PositionOf(const TCircuit& circuit, const TGate& gate) const;
    // The gate links that leave the gate at this position, in list order.
    const std::vector<TGateLink*>& LeavingOf(int position);
    // Forgets everything: the next step builds afresh.
    void Drop() { m_built = false; }
    // The gate at this position has just been stepped: the gates it feeds that became ready
    // join the queue.
    void Stepped(const TCircuit& circuit, int position);

private:
    std::priority_queue<int> m_ready;   // positions, perhaps twice, perhaps of shown gates
    std::vector<std::uint32_t> m_start; // by source position: where its links begin below
    std::vector<TGateLink*> m_links;    // the gate links, by source position, in list order
    std::vector<int> m_targets;         // the target position of each of them
    std::vector<TGateLink*> m_leaving;
    bool m_built = false;
    int m_gateCount = 0;
    int m_stepCount = 0;
    const TGate* m_first = nullptr;
    const TGate* m_last = nullptr;
    int m_chosen = -1;
};
