#pragma once

#include <random>

class TCircuit;

// A rectangle of the schematic: left and top included, right and bottom excluded.
struct TScatterArea {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// A random circuit strewn over the area, for tests of what lies where: `gates` gates of every
// kind at random places, overlapping as they fall, a few of them on the x = 0 or y = 0 line
// (where their links have no route). Each gate is fed by gates anywhere (backwards, from the
// same column, from itself) or by input elements at random offsets round it, above, below,
// left and right, near and far, so that the routes take every shape. Link ends laid out; the
// same engine state gives the same circuit.
void BuildScattered(TCircuit& circuit, std::mt19937& rng, int gates, const TScatterArea& area);
