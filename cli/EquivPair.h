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
    std::unique_ptr<TCircuit> circuit = std::make_unique<TCircuit>();
    bool read = false;       // the file could be read
    bool passed = false;     // and the circuit passed the check
    std::string readReport;  // what reading said, for the error stream
    std::string checkReport; // what the check said, for the output
    // After a passed check: the variables (the inputs in page order), the outputs (the gates
    // that feed no gate, in page order) and the order of evaluation.
    std::vector<const TInput*> inputs;
    std::vector<const TGate*> outputs;
    std::unique_ptr<TEvaluationOrder> order;
    // When the solver is sure to be asked: the side's own graph, begun while the other side is
    // still being read.
    std::unique_ptr<TStartedGraph> graph;
};

// Both circuits of equiv's pair. Large ones are read, checked and freed side by side, each in
// a thread of its own, and the order of each is made while its check runs.
struct TEquivPair {
    TEquivPair() = default;
    TEquivPair(const TEquivPair&) = delete;
    TEquivPair& operator=(const TEquivPair&) = delete;
    ~TEquivPair();

    // Every side is read and checked, whatever the other's fate; the reports wait in the
    // records for the caller to give in its order. A's inputs are to stay the variables as
    // read, in page order, for the graph begun with them; B's may be paired anew.
    void ReadAndCheck();

    TEquivCircuit a;
    TEquivCircuit b;

private:
    bool m_threads = false;
};

// The side as the comparison takes it, with its inputs and outputs as they stand now.
TOrderedSide OrderedSideOf(const TEquivCircuit& side);
