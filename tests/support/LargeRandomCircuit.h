#pragma once

#include "ScatteredCircuit.h"

#include <random>

class TCircuit;

// A large random circuit made quickly, as the file reader makes one (each family's records side
// by side): about as many input elements as `gates` gates of every kind, all at random places in
// the area (the i-th about i / gates of the way across), and three links per gate, listed in
// random order, mostly from sources nearby but one in eight from anywhere, so that some routes
// cross the whole area. A few elements stand on the x = 0 line, where the links they feed have
// no route. Link ends laid out; the same engine state gives the same circuit.
void BuildLargeRandom(TCircuit& circuit, std::mt19937& rng, int gates, const TScatterArea& area);
