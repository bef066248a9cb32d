#pragma once

#include <random>

class TCircuit;

// A random circuit whose gate list runs against its signal flow in random places: a gate
// takes its gate inputs from gates of lower rank, a random order. With `loops`, from any gate,
// so loops (and gates linked to themselves) appear.
void BuildRandom(TCircuit& circuit, std::mt19937& rng, int gates, bool loops);
