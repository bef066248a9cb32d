#pragma once

#include <memory>

class TCircuit;

// How a generated circuit's links are drawn and listed.
enum class TGeneratorProfile {
    // About half an input element and 2.3 links per gate; links listed in the order of their
    // target gates, as a circuit drawn gate after gate lists them.
    Ordered,
    // About one input element and 2.6 links per gate; each family of links in random order in
    // its list (and so in the file), as in a netlist converted from elsewhere.
    Shuffled,
};

// A large, valid random circuit for benchmarks and stress tests: `gateCount` gates of every
// kind with correct input counts, fed by input elements (each linked exactly once) or by gates
// of earlier columns only, so it passes the integrity check and Run gives every gate a value.
// Gates stand in columns from left to right, each right of its sources, with its input
// elements just to its left; the gate list is partly shuffled, so Run needs several passes.
// Gate identifiers run 1..gateCount in signal order, input identifiers and link identifiers
// 1..count in list order; link ends are laid out. The same seed, size and profile give the
// same circuit on every machine. Takes time and memory linear in `gateCount` (0 or more).
std::unique_ptr<TCircuit> GenerateCircuit(unsigned seed, int gateCount,
                                          TGeneratorProfile profile = TGeneratorProfile::Ordered);
