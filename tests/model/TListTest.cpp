/*
 * Drives a list of pointers through insertion, lookup, removal and destruction. The fixture owns
 * the ints and the list only refers to them, so every check can compare the list's order with
 * items that outlive their removal. Insert takes a position that is first normalised: count + 1
 * appends, and anything at or below zero goes first. Reading outside the list ends the process,
 * while removing outside it is clamped to the nearest end.
 */
#include "TList.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A list over `count` owned ints 0 .. count-1, in order.
struct ListFixture {
    explicit ListFixture(int count) {
        for (int i = 0; i < count; ++i) {
            Append(i);
        }
    }
    // Each int gets its own allocation, so the pointer handed to the list stays valid when the
    // vector grows and moves its unique_ptrs. The position count + 1 appends: with three items, 4
    // puts the new one at index 3.
    int* Append(int value) {
        items.push_back(std::make_unique<int>(value));
        list.Insert(items.back().get(), list.GetCount() + 1);
        return items.back().get();
    }
    std::vector<int> Values() const {
        std::vector<int> values;
        for (const int* item : list) {
            values.push_back(*item);
        }
        return values;
    }
    std::vector<std::unique_ptr<int>> items;
    TList<int> list;
};

struct InsertCase {
    int size;
    int position;
    int expectedPosition; // where the new item ends up
};

class TListInsert : public testing::TestWithParam<InsertCase> {};

TEST_P(TListInsert, NormalisesThePosition) {
    const InsertCase c = GetParam();
    ListFixture f(c.size);
    int extra = -1;
    // The list holds the address of a local here, which is fine because it never frees its items.
    ASSERT_EQ(f.list.Insert(&extra, c.position), 0);
    ASSERT_EQ(f.list.GetCount(), c.size + 1);
    EXPECT_EQ(f.list.GetAt(c.expectedPosition), &extra);
    // The others keep their order around it.
    std::vector<int> expected;
    for (int i = 0; i < c.size; ++i) {
        expected.push_back(i);
    }
    // Builds the reference order independently: size 3 at expected position 1 turns 0, 1, 2 into
    // 0, -1, 1, 2.
    expected.insert(expected.begin() + c.expectedPosition, -1);
    EXPECT_EQ(f.Values(), expected);
}

INSTANTIATE_TEST_SUITE_P(Positions, TListInsert,
                         testing::Values(InsertCase{0, 1, 0},       // count + 1 appends
                                         InsertCase{1, 2, 1},       //
                                         InsertCase{400, 401, 400}, //
                                         InsertCase{0, 0, 0},       // 0 on an empty list
                                         InsertCase{3, -5, 0},      // negative goes first
                                         InsertCase{3, 0, 0},       //
                                         InsertCase{3, 1, 1},       // in place
                                         InsertCase{3, 3, 3},       // at count: appends
                                         InsertCase{301, 300, 301}, // 300 is the append sentinel
                                         InsertCase{301, 299, 299}, //
                                         InsertCase{400, 350, 350}));

TEST(TList, GetAtOutsideTheListEndsTheProgram) {
    ListFixture f(3);
    // The death assertion runs the call in a child process, so the fixture is still intact for the
    // next check.
    EXPECT_EXIT(f.list.GetAt(-1), testing::ExitedWithCode(255), "");
    EXPECT_EXIT(f.list.GetAt(3), testing::ExitedWithCode(255), "");
    ListFixture empty(0);
    EXPECT_EXIT(empty.list.GetAt(0), testing::ExitedWithCode(255), "");
}

TEST(TList, RemoveAtClampsAndKeepsTheItem) {
    struct Case {
        int position;
        std::vector<int> left;
    };
    // With four items the valid indices are 0 to 3: -3 is taken as 0 and 9 as 3.
    for (const Case& c : {Case{-3, {1, 2, 3}}, Case{0, {1, 2, 3}}, Case{2, {0, 1, 3}},
                          Case{3, {0, 1, 2}}, Case{9, {0, 1, 2}}}) {
        ListFixture f(4);
        f.list.RemoveAt(c.position);
        EXPECT_EQ(f.Values(), c.left) << "position " << c.position;
        EXPECT_EQ(f.items.size(), 4u); // items are not the list's to free
    }
}

// Removing index 2 leaves 0, 1, so the following append must link behind 1 and not behind the
// removed item.
TEST(TList, AppendAfterRemovingTheLastLandsBehindTheNewLast) {
    ListFixture f(3);
    f.list.RemoveAt(2);
    f.Append(7);
    EXPECT_EQ(f.Values(), (std::vector<int>{0, 1, 7}));
}

TEST(TList, RemoveAtOnAnEmptyListDoesNothing) {
    ListFixture f(0);
    f.list.RemoveAt(0);
    EXPECT_EQ(f.list.GetCount(), 0);
}

TEST(TList, DestructionLeavesTheItemsAlone) {
    int item = 5;
    {
        TList<int> list;
        list.Insert(&item, 1);
    }
    EXPECT_EQ(item, 5);
}

} // namespace
