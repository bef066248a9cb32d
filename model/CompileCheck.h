#pragma once

#include "TCircuit.h"

#include <vector>

// What the Compile command tells the user about a circuit without input elements.
inline constexpr const char* kNoInputsMessage = "Circuit has no inputs";

enum class TCompileOutcome {
    NoInputs, // nothing was checked: show kNoInputsMessage
    Faults,   // the check recorded faults: list them (CompileErrorLines, CompileReportHeading)
    Passed,   // the check found nothing wrong
};

// The decision of the Compile command, shared by every program that compiles a circuit. A
// circuit without input elements is not checked and is marked not compiled; any other circuit
// gets the integrity check, which resets it, fills its fault table and marks it compiled.
// Redrawing the circuit is the caller's; a passed circuit is left reset and compiled, ready for
// Run and Step Over.
TCompileOutcome CompileCircuit(TCircuit& circuit);

// The decision of the Run command, shared by every program that runs a circuit: every gate
// that can be is evaluated, and every gate that got a value shows it (m_visited); a gate that
// got none keeps its plain picture, as there is no value to show. How many gates got no value
// (those on a loop of gate links and the gates they feed).
int RunCircuit(TCircuit& circuit);

// The decision of one Step Over: the gate it evaluates (ChooseStep), or why there is none, and
// the gate links that leave that gate, which show its old value until the step is made.
struct TStepOver {
    TStepChoice choice;
    std::vector<TGateLink*> leaving;
};
TStepOver ChooseStepOver(const TCircuit& circuit);
