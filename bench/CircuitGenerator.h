#pragma once

#include <memory>

class TCircuit;

// A large, valid random circuit for benchmarks and stress tests: `gateCount` gates of every
// kind with correct input counts, fed by input elements (each linked exactly once) or by gates
// of earlier columns only, so it passes the integrity check and Run gives every gate a value.
// Gates stand in columns from left to right, each right of its sources, with its input
// elements just to its left; the gate list is partly shuffled, so Run needs several passes.
// Gate identifiers run 1..gateCount in signal order, input identifiers and link identifiers
// 1..count in list order; link ends are laid out. The same seed and size give the same
// circuit on every machine. Takes time and memory linear in `gateCount` (0 or more).
std::unique_ptr<TCircuit> GenerateCircuit(unsigned seed, int gateCount);
