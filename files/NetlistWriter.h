#pragma once

#include <string>

class TCircuit;

// The netlist formats a circuit is written in.
enum class TNetlistFormat { Verilog, Blif, Bench };

// The circuit as a netlist named `name` (a Verilog module or BLIF model; a comment in .bench):
// one input per input element (I<id>, in reading order, its stored value in a comment), one
// output per gate that feeds no gate (G<id>, in reading order), the other gates as internal
// signals. The circuit must pass its check; gates on a loop are written as they are.
std::string NetlistText(const TCircuit& circuit, TNetlistFormat format, const std::string& name);

// `text` made into a name every format takes as an identifier: letters, digits and '_', not
// starting with a digit, no Verilog keyword.
std::string NetlistName(const std::string& text);
