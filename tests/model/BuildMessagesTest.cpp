/*
 * Checks the words shown when a step or a run cannot go on. A step with nothing to report gives a
 * null pointer, while a run that evaluated every gate gives an empty string, so callers have to
 * test the two differently.
 */
#include "BuildMessages.h"

#include <gtest/gtest.h>

#include <string>

TEST(BuildMessagesTest, StepOverSaysWhyItChoseNothing) {
    struct TCase {
        TStepStatus status;
        const char* message; // null: nothing to say
    };
    const TCase cases[] = {
        {TStepStatus::Ready, nullptr},
        {TStepStatus::PastEnd, nullptr},
        {TStepStatus::NotCompiled, "Circuit has not been compiled. Compile the circuit first"},
        {TStepStatus::AllTraversed, "All gates have been traversed. If you want to run step over "
                                    "again init the circuit first"},
        {TStepStatus::AllShown, "Every gate already shows its value. If you want to run step over "
                                "again init the circuit first"},
        {TStepStatus::Blocked, "No gate is ready to be evaluated. The gates left wait on gates "
                               "that can never get a value"},
    };
    for (const TCase& c : cases) {
        const char* message = StepRefusalMessage(c.status);
        if (!c.message) {
            EXPECT_EQ(message, nullptr) << int(c.status);
            continue;
        }
        // Must stop the test on null, because building a std::string from a null pointer is
        // undefined.
        ASSERT_NE(message, nullptr) << int(c.status);
        EXPECT_EQ(std::string(message), c.message);
    }
}

// Three digits are a minimum width, not a limit: 1 is padded to 001, while 1234 is printed in
// full.
TEST(BuildMessagesTest, RunCountsTheGatesWithoutAValueInThreeDigitsAtLeast) {
    EXPECT_EQ(UnevaluatedGatesMessage(0), "");
    EXPECT_EQ(UnevaluatedGatesMessage(1), "Gates that could not be evaluated: 001. They lie on "
                                          "a loop of gate links or are fed by one");
    EXPECT_NE(UnevaluatedGatesMessage(1234).find(": 1234."), std::string::npos);
}
