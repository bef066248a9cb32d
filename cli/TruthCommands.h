#pragma once

#include "CliCommon.h"

#include <iosfwd>

// The commands that evaluate a circuit for every assignment of its input elements, 64 rows at a
// time. Inputs and outputs are named and ordered by their place on the page (PageOrder.h).

// table FILE [--outputs all] [--max-inputs N]: the truth table, one row a line, streamed.
int Table(const TArguments& args, std::ostream& out, std::ostream& err);

// equiv A B [--map FILE] [--timeout SECONDS]: "equivalent", or "differ" with an assignment
// that tells them apart (the first row where every row is tried), or "undecided after N s"
// (EquivalenceCheck.h). --max-inputs is taken, for scripts written for tables, and ignored.
int Equiv(const TArguments& args, std::ostream& out, std::ostream& err);
