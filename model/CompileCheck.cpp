#include "CompileCheck.h"

#include "TCircuit.h"

TCompileOutcome CompileCircuit(TCircuit& circuit) {
    if (circuit.Inputs().GetCount() == 0) {
        circuit.SetCompiled(0);
        return TCompileOutcome::NoInputs;
    }
    circuit.CheckIntegrity();
    return circuit.GetHasErrors() == 1 ? TCompileOutcome::Faults : TCompileOutcome::Passed;
}
