#pragma once

#include "CliCommon.h"

#include <iosfwd>

// The commands that bring netlists in and take circuits out.

// import NETLIST.bench|NETLIST.blif -o OUT.vtx [--inputs BITS]: the netlist as a circuit laid
// out left to right; faults of the netlist as "FILE:LINE: reason".
int Import(const TArguments& args, std::ostream& out, std::ostream& err);

// export FILE.vtx -o OUT.v|OUT.blif|OUT.bench: the circuit as Verilog, BLIF or .bench.
int Export(const TArguments& args, std::ostream& out, std::ostream& err);
