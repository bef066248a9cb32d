#pragma once

#include "TNetlist.h"

#include <cstdint>
#include <string>
#include <vector>

class TCircuit;

// Something about a netlist worth telling that does not stop its import.
struct TNetlistWarning {
    int line = 0;
    std::string message;
};

// What an import made and how it is laid out.
struct TNetlistFigures {
    int inputs = 0;
    int gates = 0;
    int columns = 0;
    std::int64_t crossings = 0; // between neighbouring columns, a long link counted at each
    int width = 0;              // of the box around every element's square, in pixels
    int height = 0;
};

// Builds the netlist's circuit, laid out left to right, into a newly constructed circuit, with
// identifiers, input counts and link ends as the editor gives them. Each primary input is an
// input element with its value from `inputValues` (0 or 1, in the netlist's order; all FALSE
// when empty), linked straight to its reader when it has one, else to a BUFFER that feeds its
// readers. Every output is a gate that feeds none (a BUFFER of its own when the netlist reads
// it too), in the last column in the netlist's order; inputs stand in the first in theirs.
// XNOR becomes EQUIVALENCE, gates of more than 50 inputs trees, constants a gate on the first
// input and its complement. False when there was no room for the records.
bool BuildNetlistCircuit(const TNetlist& netlist, const std::vector<int>& inputValues,
                         TCircuit& circuit, std::vector<TNetlistWarning>& warnings,
                         TNetlistFigures& figures);
