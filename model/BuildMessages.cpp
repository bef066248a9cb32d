/*
 * Turns the result of a step or a run into the sentence to show, or into nothing when there is
 * nothing to say.
 */
#include "BuildMessages.h"

#include "CompileErrorText.h"

const char* StepRefusalMessage(TStepStatus status) {
    switch (status) {
    case TStepStatus::NotCompiled:
        return kNotCompiledMessage;
    case TStepStatus::AllTraversed:
        return kAllTraversedMessage;
    case TStepStatus::AllShown:
        return kAllShownMessage;
    case TStepStatus::Blocked:
        return kNoGateReadyMessage;
    // Both statuses end at the null below, so a caller must test the pointer before using it as
    // text.
    case TStepStatus::Ready:
    case TStepStatus::PastEnd:
        break;
    }
    return nullptr;
}

std::string UnevaluatedGatesMessage(int unknownGates) {
    if (unknownGates <= 0) {
        return {};
    }
    return "Gates that could not be evaluated: " + ThreeDigits(unknownGates) +
           ". They lie on a loop of gate links or are fed by one";
}
