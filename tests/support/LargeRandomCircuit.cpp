#include "LargeRandomCircuit.h"

#include "GateKind.h"
#include "TCircuit.h"

#include <vector>

void BuildLargeRandom(TCircuit& circuit, std::mt19937& rng, int gates, const TScatterArea& area) {
    const auto between = [&rng](int low, int high) {
        return low + int(rng() % unsigned(high - low));
    };
    const int inputCount = gates;
    const int linkCount = 3 * gates;
    circuit.ReserveRecords(inputCount, gates, linkCount, linkCount);
    std::vector<TInput*> inputs;
    std::vector<TGate*> made;
    for (int i = 0; i < inputCount; ++i) {
        TInput* input = circuit.AppendNewInput(int(rng() % 2));
        input->m_id = i + 1;
        input->m_x = i % 89 == 0 ? 0 : between(area.left, area.right);
        input->m_y = between(area.top, area.bottom);
        inputs.push_back(input);
    }
    for (int i = 0; i < gates; ++i) {
        TGate* gate = circuit.AppendNewGate(int(rng() % (EQUIVALENCE + 1)));
        gate->m_id = i + 1;
        gate->m_x = i % 97 == 0 ? 0 : between(area.left, area.right);
        gate->m_y = between(area.top, area.bottom);
        made.push_back(gate);
    }
    int inputLinkId = 0;
    int gateLinkId = 0;
    for (int k = 0; k < linkCount; ++k) {
        TGate* target = made[rng() % made.size()];
        ++target->m_inputCount;
        if (rng() % 3 == 0) {
            circuit.AppendNewInputLink(inputs[rng() % inputs.size()], target)->m_id = ++inputLinkId;
        } else {
            circuit.AppendNewGateLink(made[rng() % made.size()], target)->m_id = ++gateLinkId;
        }
    }
    circuit.LayoutLinkEnds();
}
