#pragma once

#include <vector>

class TCircuit;
class TGate;
class TInput;

// Elements in reading order: by the centre's y, then by its x, and the earlier in the list
// first where both are equal. Students place inputs and outputs as they read, whereas the
// identifiers follow the order of placement, so commands that name variables use this order.
std::vector<const TInput*> InputsInPageOrder(const TCircuit& circuit);
std::vector<const TGate*> GatesInPageOrder(const TCircuit& circuit);

// The circuit's outputs: the gates that feed no gate, in reading order.
std::vector<const TGate*> SinkGatesInPageOrder(const TCircuit& circuit);
