#pragma once

#include <random>
#include <vector>

class TCircuit;

// A way of numbering a family of elements: the identifier of the record at `position` of
// `count`. Lookups by identifier take different paths for dense, sparse, repeated and extreme
// identifiers; the circuit's passes must give the same results on all of them.
struct TNumbering {
    const char* name;
    int (*id)(int position, int count);
};

const std::vector<TNumbering>& Numberings();

// Gives every input element and gate the numbering's identifier by its list position.
void Renumber(TCircuit& circuit, const TNumbering& numbering);

// A random circuit (see BuildRandom) spread over the plane, with some input elements linked
// twice and some left without a link, so the check has faults to find.
void BuildRandomWithFaults(TCircuit& circuit, std::mt19937& rng, int gates);
