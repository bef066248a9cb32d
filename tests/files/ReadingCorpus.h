#pragma once

#include "CircuitVariants.h"

#include <random>
#include <vector>

// The circuit files the suite keeps (samples, fixtures, kept fuzz inputs) and random circuits
// with and without loops, each followed by `alterations` cut and altered copies of it, for
// comparing two readings of the same texts.
std::vector<TNamedText> ReadingCorpus(std::mt19937& rng, int alterations);
