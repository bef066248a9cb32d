#pragma once

#include "TNetlist.h"

#include <string_view>

// Readers of combinational netlists. Each fills an empty netlist and returns true, or returns
// false with the first problem found (the netlist is then of no use): a malformed line, an
// unknown gate kind, a sequential part, a signal defined twice or used and never defined.

// The .bench format: INPUT(x), OUTPUT(y), y = KIND(a, b, ...), comments from '#'.
bool ReadBench(std::string_view text, TNetlist& netlist, TNetlistProblem& problem);

// BLIF: .model, .inputs, .outputs, .names with single-output covers, .end. Each cover becomes
// AND, OR and NOT gates (NAND or NOR where that takes fewer; XOR or XNOR for a cover of every
// row of one parity), a cover that is always or never true a constant.
bool ReadBlif(std::string_view text, TNetlist& netlist, TNetlistProblem& problem);
