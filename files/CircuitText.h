#pragma once

#include <string>

class TCircuit;

// The whole .vtx text of the circuit, with a title line naming `titlePath`.
std::string CircuitText(const TCircuit& circuit, const std::string& titlePath);
