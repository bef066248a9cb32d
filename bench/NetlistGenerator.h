#pragma once

#include <string>

// A random combinational .bench netlist shaped like the benchmark suites' circuits: about one
// primary input per 50 gates, gates in levels about 80 deep, each reading mostly gates of the
// level before that stand near it, some from two or three levels back; every gate no gate
// reads is an output. The same seed and size give the same text.
std::string GenerateBenchNetlist(unsigned seed, int gates);
