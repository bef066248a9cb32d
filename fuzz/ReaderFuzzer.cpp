// Any bytes through the reader: it reads a circuit or refuses the text, and a refused text
// leaves the circuit empty. The flat reading, scanned as one and in parts, takes the same
// texts with the same elements, refuses the others in the same words, and checks, runs and
// steps a circuit as its records do.
#include "CircuitReader.h"
#include "CompileCheck.h"
#include "CompileErrorText.h"
#include "TCircuit.h"
#include "TFlatCircuit.h"
#include "TPositionIndex.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

void Check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

void CheckSameEvaluation(TCircuit& circuit, const TFlatCircuit& flat) {
    std::vector<std::string> faults;
    const TCompileOutcome outcome = CheckFlatCircuit(flat, faults);
    Check(CompileCircuit(circuit) == outcome);
    if (outcome == TCompileOutcome::Faults) {
        Check(SortedCompileErrorLines(circuit) == faults);
    }
    if (outcome != TCompileOutcome::Passed) {
        return;
    }
    std::vector<std::uint8_t> values;
    Check(circuit.Run() == RunFlatCircuit(flat, values));
    std::size_t i = 0;
    for (const TGate* gate : circuit.Gates()) {
        Check(values[i++] == gate->m_value);
    }
    Check(CompileCircuit(circuit) == TCompileOutcome::Passed);
    const TPositionIndex<TGate> gates(circuit.Gates());
    std::vector<std::pair<int, int>> steps;
    const TStepStatus status = circuit.StepAll(
        [&](TGate& gate) { steps.emplace_back(gates.PositionOf(&gate), gate.m_value); });
    std::vector<std::pair<int, int>> flatSteps;
    const TStepStatus flatStatus = StepFlatCircuit(
        flat, [&](int position, int value) { flatSteps.emplace_back(position, value); });
    Check((status == TStepStatus::AllTraversed) == (flatStatus == TStepStatus::AllTraversed));
    Check(steps == flatSteps);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    TCircuit circuit;
    TFileError error;
    const int read = ReadCircuit(text, circuit, &error);
    // A refusal says why and builds nothing.
    Check(read == 1 || (!error.message.empty() && circuit.Inputs().GetCount() == 0 &&
                        circuit.Gates().GetCount() == 0 && circuit.InputLinks().GetCount() == 0 &&
                        circuit.GateLinks().GetCount() == 0));
    TFlatCircuit flat;
    for (const std::size_t splitFrom : {kFlatSplitFrom, std::size_t(0)}) {
        TFlatCircuit scanned;
        TFileError flatError;
        Check(ReadFlatCircuit(text, scanned, &flatError, splitFrom) == read);
        Check(flatError.line == error.line && flatError.message == error.message);
        if (read == 1) {
            Check(FlatCircuitOf(circuit) == scanned);
        }
        flat = std::move(scanned);
    }
    if (read == 1) {
        CheckSameEvaluation(circuit, flat);
    }
    return 0;
}
