#pragma once

#include "TAig.h"
#include "TWordEvaluator.h"

#include <vector>

class TCircuit;
class TEvaluationOrder;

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

// The same for a circuit as read for the command: its order of evaluation (TEvaluationOrder.h),
// which is all the solver needs, and the circuit itself, for the evaluator that trying every
// row takes (made only then). Variables and outputs are list positions, as above.
struct TOrderedSide {
    const TCircuit* circuit = nullptr;
    const TEvaluationOrder* order = nullptr;
    std::vector<int> variables;
    std::vector<int> outputs;
};

// The solver's graph begun with one side alone: its input elements' and gates' literals
// (inputs first, then gates), and the variables (input list positions) that are the graph's
// inputs. Each side's can be made while the other side is still being read, and handed to the
// check, which goes on with A's and makes B's nodes again in it, in order, when it asks the
// solver: the graph is then the same as if B's gates were made in it one by one.
struct TStartedGraph {
    TAig aig{0};
    std::vector<TAig::TLit> literals;
    std::vector<int> variables;
};
// For a TWordEvaluator or a TEvaluationOrder.
template <class TGraph>
TStartedGraph StartGraph(const TGraph& graph, const std::vector<int>& variables);

// Whether the automatic method asks the solver whatever the circuits, for this many variables.
bool NeedsSolver(std::size_t variables);

TEquivalenceAnswer CheckEquivalence(const TOrderedSide& a, const TOrderedSide& b, double seconds,
                                    TEquivalenceMethod method = TEquivalenceMethod::Automatic,
                                    TStartedGraph* startedWithA = nullptr,
                                    const TStartedGraph* startedWithB = nullptr);
