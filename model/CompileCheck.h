#pragma once

class TCircuit;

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
// Redrawing the circuit is the caller's.
TCompileOutcome CompileCircuit(TCircuit& circuit);
