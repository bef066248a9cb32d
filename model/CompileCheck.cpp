/*
 * Decides what compiling, running and stepping do to a circuit and hands the outcome back, leaving
 * messages to the caller.
 */
#include "CompileCheck.h"

#include "GateKind.h"

TCompileOutcome CompileCircuit(TCircuit& circuit) {
    if (circuit.Inputs().GetCount() == 0) {
        circuit.SetCompiled(0);
        return TCompileOutcome::NoInputs;
    }
    circuit.CheckIntegrity();
    return circuit.GetHasErrors() == 1 ? TCompileOutcome::Faults : TCompileOutcome::Passed;
}

int RunCircuit(TCircuit& circuit) {
    const int unknownGates = circuit.Run();
    for (TGate* gate : circuit.Gates()) {
        // Written for every gate, so a mark left by an earlier run or step goes when the gate has
        // no value now.
        gate->m_visited = gate->m_value == kUnknown ? 0 : 1;
    }
    return unknownGates;
}

TStepOver ChooseStepOver(const TCircuit& circuit) {
    TStepOver step{circuit.ChooseStep(), {}};
    if (step.choice.status != TStepStatus::Ready) {
        return step;
    }
    step.leaving = circuit.GateLinksLeaving(step.choice);
    return step;
}
