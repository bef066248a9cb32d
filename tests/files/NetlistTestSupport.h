#pragma once

#include "TNetlist.h"

#include <cstdint>
#include <string>
#include <vector>

class TCircuit;

// The truth table of a combinational netlist: for each assignment of its inputs in order
// (the first input the row number's top bit), its outputs in order, one character each; rows
// one after another.
std::string NetlistTable(const TNetlist& netlist);

// The same of a circuit, its inputs and outputs (the gates that feed none) in reading order;
// 'X' where a gate gets no value.
std::string CircuitTable(const TCircuit& circuit);

// The netlist read from the text by the reader its format names ("bench" or "blif"); fails
// the test with the reader's problem when it is refused.
TNetlist ReadNetlistText(const std::string& format, const std::string& text);
