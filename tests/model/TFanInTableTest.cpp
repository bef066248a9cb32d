#include "TFanInTable.h"

#include <gtest/gtest.h>

namespace {

bool IsFresh(const TInputSlot& slot) {
    const TInputSlot fresh;
    return slot.sourceId == fresh.sourceId && slot.sourceKind == fresh.sourceKind &&
           slot.value == fresh.value;
}

// The table reads as a full array of slots: unwritten slots are fresh wherever they lie, and a
// slot keeps what was written to it until it is written again, as a shorter refill leaves it.
TEST(TFanInTable, ReadsAsAFullArrayOfSlots) {
    TFanInTable table;
    const TFanInTable& shown = table;
    for (int i = 0; i < kMaxGateInputs; ++i) {
        EXPECT_TRUE(IsFresh(shown[std::size_t(i)])) << i;
    }
    table.Reserve(3);
    for (int i = 0; i < 3; ++i) {
        table[std::size_t(i)] = TInputSlot{10 + i, 1, i % 2};
    }
    EXPECT_TRUE(IsFresh(shown[3]));
    EXPECT_TRUE(IsFresh(shown[std::size_t(kMaxGateInputs - 1)]));

    // Refilled with two slots: the third keeps its old contents.
    table[0] = TInputSlot{7, 0, 1};
    table[1] = TInputSlot{8, 0, 0};
    EXPECT_EQ(shown[0].sourceId, 7);
    EXPECT_EQ(shown[1].sourceKind, 0);
    EXPECT_EQ(shown[2].sourceId, 12);
    EXPECT_EQ(shown[2].sourceKind, 1);
    EXPECT_EQ(shown[2].value, 0);

    // Writing far out fills the gap with fresh slots.
    table[std::size_t(kMaxGateInputs - 1)].value = 1;
    EXPECT_TRUE(IsFresh(shown[10]));
    EXPECT_EQ(shown[std::size_t(kMaxGateInputs - 1)].value, 1);
}

} // namespace
