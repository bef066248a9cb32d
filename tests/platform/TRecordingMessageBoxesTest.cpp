/*
 * Checks a message-box double that keeps a list of the Show calls it receives and replies from a
 * queue of scripted answers, or with the first button once the queue is empty.
 */
#include "TRecordingMessageBoxes.h"

#include <gtest/gtest.h>

namespace {

TEST(RecordingMessageBoxes, RecordsEveryCallInOrder) {
    TRecordingMessageBoxes boxes;
    // Calling through the base reference shows that recording works for code that knows only
    // TMessageBoxes.
    TMessageBoxes& shown = boxes;
    shown.Show("Circuit has no inputs", "Voltrix", TBoxIcon::None, TBoxButtons::Ok);
    shown.Show("Save changes?", "File Save Confirmation", TBoxIcon::Question, TBoxButtons::YesNo);
    const std::vector<TBoxCall> expected = {
        {"Circuit has no inputs", "Voltrix", TBoxIcon::None, TBoxButtons::Ok},
        {"Save changes?", "File Save Confirmation", TBoxIcon::Question, TBoxButtons::YesNo},
    };
    EXPECT_EQ(boxes.Calls(), expected);
}

TEST(RecordingMessageBoxes, AnswersWithTheFirstButtonUnlessScripted) {
    TRecordingMessageBoxes boxes;
    EXPECT_EQ(boxes.Show("a", "c", TBoxIcon::Stop, TBoxButtons::Ok), BoxOk);
    EXPECT_EQ(boxes.Show("b", "c", TBoxIcon::Question, TBoxButtons::YesNo), BoxYes);
    EXPECT_EQ(boxes.Show("c", "c", TBoxIcon::Question, TBoxButtons::YesNoCancel), BoxYes);

    // Answers leave the queue in the order they were added, one per call, so the third box below
    // gets the default again.
    boxes.QueueAnswer(BoxNo);
    boxes.QueueAnswer(BoxCancel);
    EXPECT_EQ(boxes.Show("d", "c", TBoxIcon::Question, TBoxButtons::YesNo), BoxNo);
    EXPECT_EQ(boxes.Show("e", "c", TBoxIcon::Question, TBoxButtons::YesNoCancel), BoxCancel);
    EXPECT_EQ(boxes.Show("f", "c", TBoxIcon::Question, TBoxButtons::YesNo), BoxYes);
}

TEST(RecordingMessageBoxes, ClearForgetsCallsAndUnusedAnswers) {
    TRecordingMessageBoxes boxes;
    boxes.QueueAnswer(BoxNo);
    boxes.Show("a", "c", TBoxIcon::Error, TBoxButtons::Ok);
    // This answer is still waiting when Clear runs; if it survived, the last Show would return
    // BoxNo.
    boxes.QueueAnswer(BoxNo);
    boxes.Clear();
    EXPECT_TRUE(boxes.Calls().empty());
    EXPECT_EQ(boxes.Show("b", "c", TBoxIcon::Question, TBoxButtons::YesNo), BoxYes);
}

} // namespace
