/*
 * Checks how work is divided: how many parts a record count earns, where each part begins, and
 * that parts and fixed-size chunks visit each record once. A part limit set for the scope of a
 * test makes the expected part counts independent of the machine. The last test applies this to a
 * real job, laying out link ends with one part and then with several, and demands identical
 * coordinates. Counters are atomic because parts may run at the same time.
 */
#include "WorkParts.h"

#include "LargeRandomCircuit.h"
#include "TCircuit.h"
#include "TWorkPartLimit.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

TEST(WorkParts, PartsFollowTheRecordsAndTheLimit) {
    const TWorkPartLimit limit(4);
    // The count is records divided by the least per part, rounded down and held between 1 and the
    // limit: 350 / 100 gives 3, 199 / 100 gives 1, and 100000 / 100 is cut from 1000 to 4. A least
    // of 0 must not divide by zero; 5 records then give the full 4.
    const struct {
        std::size_t count;
        std::size_t least;
        int parts;
    } cases[] = {{0, 100, 1},   {99, 100, 1},     {199, 100, 1}, {200, 100, 2},
                 {350, 100, 3}, {100000, 100, 4}, {5, 0, 4}};
    for (const auto& c : cases) {
        EXPECT_EQ(WorkPartsFor(c.count, c.least), c.parts) << c.count << " / " << c.least;
    }
    LimitWorkParts(1);
    EXPECT_EQ(WorkPartsFor(100000, 100), 1);
    // With 0 the number is no longer fixed by the test, so only the bounds 1 to 8 can be checked.
    LimitWorkParts(0);
    EXPECT_GE(WorkPartsFor(100000, 100), 1);
    EXPECT_LE(WorkPartsFor(100000, 100), 8);
}

TEST(WorkParts, EveryPartRunsOnceAndThePartsCoverTheRecords) {
    for (const int parts : {1, 2, 3, 8}) {
        // 1001 is not divisible by 2, 3 or 8, so parts of unequal size are covered too.
        constexpr std::size_t kCount = 1001;
        std::vector<std::atomic<int>> seen(kCount);
        std::vector<std::atomic<int>> ran(static_cast<std::size_t>(parts));
        RunWorkParts(parts, [&](int part) {
            ++ran[std::size_t(part)];
            // A part ends where the next begins, so WorkPartBegin must also accept part == parts
            // and return the full count there.
            for (std::size_t i = WorkPartBegin(kCount, parts, part);
                 i < WorkPartBegin(kCount, parts, part + 1); ++i) {
                ++seen[i];
            }
        });
        for (const auto& count : ran) {
            EXPECT_EQ(count.load(), 1) << parts;
        }
        for (const auto& count : seen) {
            EXPECT_EQ(count.load(), 1) << parts;
        }
    }
}

TEST(WorkParts, ChunksCoverTheRecordsOnceEachInItsOwnPlace) {
    const TWorkPartLimit limit(4);
    for (const std::size_t count : {std::size_t(0), std::size_t(1), std::size_t(999),
                                    std::size_t(1000), std::size_t(12345)}) {
        constexpr std::size_t kChunk = 100;
        std::vector<std::atomic<int>> seen(count);
        // Rounds up so that a short last chunk has a counter: 12345 records make 124 chunks, the
        // last with 45 records, and 0 records make none.
        std::vector<std::atomic<int>> chunks((count + kChunk - 1) / kChunk);
        RunWorkChunks(count, kChunk, [&](std::size_t begin, std::size_t end, std::size_t chunk) {
            EXPECT_EQ(begin, chunk * kChunk);
            EXPECT_EQ(end, std::min(count, begin + kChunk));
            ++chunks[chunk];
            for (std::size_t i = begin; i < end; ++i) {
                ++seen[i];
            }
        });
        for (const auto& n : chunks) {
            EXPECT_EQ(n.load(), 1) << count;
        }
        for (const auto& n : seen) {
            EXPECT_EQ(n.load(), 1) << count;
        }
    }
}

TEST(WorkParts, WhatAPartThrowsIsThrownOnceAllAreDone) {
    std::atomic<int> finished{0};
    try {
        RunWorkParts(4, [&](int part) {
            // Two parts throw, so the test also fixes which exception wins: that of the lower
            // part. Parts 0 and 2 must still finish, hence the count of 2 below.
            if (part == 1 || part == 3) {
                throw std::runtime_error(part == 1 ? "one" : "three");
            }
            ++finished;
        });
        FAIL() << "nothing thrown";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "one");
    }
    EXPECT_EQ(finished.load(), 2);
}

struct TEnds {
    std::vector<int> values;
    bool operator==(const TEnds&) const = default;
};

// Flattens all link ends in list order, input links first, so two layouts of the same circuit
// compare value by value.
TEnds EndsOf(const TCircuit& circuit) {
    TEnds ends;
    for (const TInputLink* link : circuit.InputLinks()) {
        ends.values.insert(ends.values.end(), {link->m_endX, link->m_endY});
    }
    for (const TGateLink* link : circuit.GateLinks()) {
        ends.values.insert(ends.values.end(),
                           {link->m_startX, link->m_startY, link->m_endX, link->m_endY});
    }
    return ends;
}

// Overwrites the previous layout, so a link that the next run skips shows up as -1 instead of
// passing with its old ends.
void ForgetEnds(TCircuit& circuit) {
    for (TInputLink* link : circuit.InputLinks()) {
        link->m_endX = link->m_endY = -1;
    }
    for (TGateLink* link : circuit.GateLinks()) {
        link->m_startX = link->m_startY = link->m_endX = link->m_endY = -1;
    }
}

// Split into parts side by side, the layout of a large circuit is that of one walk: on a flat
// strip many sources share a height, so the order among equal heights counts too.
TEST(WorkParts, ALayoutSplitIntoPartsIsThatOfOneWalk) {
    for (const TScatterArea& area :
         {TScatterArea{-20000, -20000, 20000, 20000}, TScatterArea{0, 0, 400000, 300}}) {
        std::mt19937 rng(7);
        TCircuit circuit;
        BuildLargeRandom(circuit, rng, 40000, area);
        // Enough links for several parts of a few tens of thousands.
        ASSERT_GT(circuit.InputLinks().GetCount() + circuit.GateLinks().GetCount(), 100000);
        TEnds walked;
        {
            // The single-part result is the reference. The inner block ends this limit before the
            // loop sets its own.
            const TWorkPartLimit limit(1);
            ForgetEnds(circuit);
            ASSERT_EQ(circuit.LayoutLinkEnds(), 0);
            walked = EndsOf(circuit);
        }
        for (const int parts : {2, 5, 8}) {
            const TWorkPartLimit limit(parts);
            ForgetEnds(circuit);
            ASSERT_EQ(circuit.LayoutLinkEnds(), 0);
            EXPECT_TRUE(EndsOf(circuit) == walked) << parts << " parts";
        }
    }
}

} // namespace
