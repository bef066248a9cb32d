#pragma once

#include "TCircuit.h"

#include <string>

// What the Build commands tell the user, shared by every program that compiles, runs or steps
// a circuit.

// Caption of the boxes that refuse a build command.
inline constexpr const char* kBuildErrorCaption = "Build Error";
inline constexpr const char* kNoActiveCircuitMessage = "There is not an active circuit";
inline constexpr const char* kNotCompiledMessage =
    "Circuit has not been compiled. Compile the circuit first";
inline constexpr const char* kStructureErrorsMessage =
    "Errors detected in circuit structure. Compile the circuit first";
inline constexpr const char* kAllTraversedMessage =
    "All gates have been traversed. If you want to run step over again init the circuit first";
// Step Over after Run: every gate shows its value already.
inline constexpr const char* kAllShownMessage =
    "Every gate already shows its value. If you want to run step over again init the circuit "
    "first";
// Step Over when the gates left wait on a loop of gate links or on a gate without inputs.
inline constexpr const char* kNoGateReadyMessage =
    "No gate is ready to be evaluated. The gates left wait on gates that can never get a value";

// What Step Over says when it chooses no gate: null when it says nothing (a gate was chosen,
// or more steps were counted than there are gates). Refusals of a circuit that was not
// compiled carry kBuildErrorCaption; the others are plain notes.
const char* StepRefusalMessage(TStepStatus status);

// What Run says after it left `unknownGates` gates without a value (a loop of gate links and
// the gates it feeds); empty when every gate got one.
std::string UnevaluatedGatesMessage(int unknownGates);
