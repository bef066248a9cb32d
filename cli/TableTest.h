#pragma once

#include "CliCommon.h"

#include <iosfwd>

// test FILE TABLE: checks the circuit against a truth table written as `table` prints it (a
// header of input and output names, then rows of 0, 1 and X, with - for an output that does
// not matter). The rows may be any of them, in any order. Prints "pass", or "fail" with the
// first row (in the file's order) whose outputs differ; a table that cannot be read as one is
// reported by line.
int TestTable(const TArguments& args, std::ostream& out, std::ostream& err);
