#pragma once

#include "ScatteredCircuit.h"

#include <random>

class TCircuit;

// A large random circuit made quickly, as the file reader makes one (each family's records side
// by side): about as many input elements as `gates` gates of every kind, all at random places in
// the area, and about three links per gate from random sources anywhere, listed in random order
// and crossing the whole area, so that many routes are long. A few elements stand on the x = 0
// line, where the links they feed have no route. Link ends laid out; the same engine state gives
// the same circuit.
void BuildLargeRandom(TCircuit& circuit, std::mt19937& rng, int gates, const TScatterArea& area);
