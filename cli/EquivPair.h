#pragma once

#include "EquivalenceCheck.h"
#include "TCircuit.h"
#include "TEvaluationOrder.h"

#include <memory>
#include <string>
#include <vector>

// One circuit of equiv's pair, read and checked, with what the comparison takes of it.
struct TEquivCircuit {
    std::string path;
    TCircuit circuit;
    bool read = false;       // the file could be read
    bool passed = false;     // and the circuit passed the check
    std::string readReport;  // what reading said, for the error stream
    std::string checkReport; // what the check said, for the output
    // After a passed check: the variables (the inputs in page order), the outputs (the gates
    // that feed no gate, in page order) and the order of evaluation.
    std::vector<const TInput*> inputs;
    std::vector<const TGate*> outputs;
    std::unique_ptr<TEvaluationOrder> order;
    // For side A, when the solver is sure to be asked: its graph, begun while B is read.
    std::unique_ptr<TStartedGraph> graph;
};

// Reads and checks both circuits of the pair, each in a thread of its own when the files are
// large enough for that to pay. Every side is read and checked, whatever the other's fate;
// the reports wait in the records for the caller to give in its order. A's inputs are to stay
// the variables as read, in page order, for the graph begun with them.
void ReadAndCheckPair(TEquivCircuit& a, TEquivCircuit& b);

// The side as the comparison takes it, with its inputs and outputs as they stand now.
TOrderedSide OrderedSideOf(const TEquivCircuit& side);
