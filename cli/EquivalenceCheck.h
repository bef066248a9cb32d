#pragma once

#include "TWordEvaluator.h"

#include <vector>

// Whether two circuits compute the same function of paired inputs, for any number of inputs.
// Few inputs: every row is tried, 64 at a time. More: both circuits become one graph of ANDs
// (TAig) in which signals that random and counterexample rows cannot tell apart are proved
// equal one by one with a SAT solver and merged, before the outputs are compared.

enum class TEquivalenceMethod {
    Automatic, // every row when that is quick, the solver otherwise
    Rows,      // every row (inputs must be fewer than 64)
    Solver,
};

struct TEquivalenceAnswer {
    enum class TVerdict { Equivalent, Differ, Undecided };
    TVerdict verdict = TVerdict::Equivalent;
    // For Differ: a value (0 or 1) per variable that tells the circuits apart.
    std::vector<char> assignment;
};

// One circuit of the pair: its variables (input list positions, paired position by position
// with the other circuit's) and the gates compared (gate list positions, paired likewise).
struct TEquivalenceSide {
    TWordEvaluator* evaluator = nullptr;
    std::vector<int> variables;
    std::vector<int> outputs;
};

// A pair of outputs differs where one gets a value and the other does not (whatever the
// inputs), or where both do and the values differ. Rows differing are found first: the answer
// of Rows for Differ is the first row, variable 0 being the row number's top bit. The solver
// gives up after `seconds`: Undecided.
TEquivalenceAnswer CheckEquivalence(const TEquivalenceSide& a, const TEquivalenceSide& b,
                                    double seconds,
                                    TEquivalenceMethod method = TEquivalenceMethod::Automatic);
