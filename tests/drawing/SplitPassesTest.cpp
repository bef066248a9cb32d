// The passes over every record of a large circuit that run in parts side by side give what
// one walk in order gives: the spatial index's build and the extent's measure.
#include "DrawingTestSupport.h"
#include "LargeRandomCircuit.h"
#include "TCircuit.h"
#include "TCircuitExtent.h"
#include "TSpatialIndex.h"
#include "TWorkPartLimit.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// Wide enough for routes longer than a bucket and grids of large buckets; the strip is one
// row or two of buckets, most of its segments in the rows' lists.
const TScatterArea kAreas[] = {{-300000, -200000, 300000, 200000}, {0, 0, 2000000, 300}};

std::vector<TPixelRect> Queries(std::mt19937& rng, const TScatterArea& area) {
    std::vector<TPixelRect> queries{
        {area.left - 1000, area.top - 1000, area.right + 1000, area.bottom + 1000}};
    for (int i = 0; i < 25; ++i) {
        const int x = area.left + int(rng() % unsigned(area.right - area.left));
        const int y = area.top + int(rng() % unsigned(area.bottom - area.top));
        queries.push_back({x, y, x + int(rng() % 4000), y + int(rng() % 2500)});
    }
    return queries;
}

// Every family's records as Find gives them, in its order.
std::vector<const void*> Found(TSpatialIndex& index, const TPixelRect& rect) {
    const TRecordsInRect& found = index.Find(rect);
    std::vector<const void*> all;
    all.insert(all.end(), found.inputs.begin(), found.inputs.end());
    all.push_back(nullptr);
    all.insert(all.end(), found.gates.begin(), found.gates.end());
    all.push_back(nullptr);
    all.insert(all.end(), found.inputLinks.begin(), found.inputLinks.end());
    all.push_back(nullptr);
    all.insert(all.end(), found.gateLinks.begin(), found.gateLinks.end());
    return all;
}

TEST(SplitPasses, AnIndexBuiltInPartsAnswersAsOneBuiltInOneWalk) {
    for (const TScatterArea& area : kAreas) {
        std::mt19937 rng(11);
        TCircuit circuit;
        // Some 75,000 records: several chunks, each family's list cut between two.
        BuildLargeRandom(circuit, rng, 15000, area);
        TSpatialIndex walked;
        {
            const TWorkPartLimit limit(1);
            walked.Refresh(circuit);
        }
        const std::vector<TPixelRect> queries = Queries(rng, area);
        for (const int parts : {2, 7}) {
            const TWorkPartLimit limit(parts);
            TSpatialIndex split;
            split.Refresh(circuit);
            for (const TPixelRect& query : queries) {
                ASSERT_EQ(Found(split, query), Found(walked, query))
                    << parts << " parts, " << query.left << "," << query.top;
                const auto any = [](const auto&) { return true; };
                EXPECT_EQ(split.FirstInList<TGateLink>(query, any),
                          walked.FirstInList<TGateLink>(query, any));
                EXPECT_EQ(split.FirstInList<TInput>(query, any),
                          walked.FirstInList<TInput>(query, any));
            }
        }
    }
}

bool SameBox(const TPixelRect& a, const TPixelRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(SplitPasses, AnExtentMeasuredInPartsIsTheBoxRoundEveryRecord) {
    for (const TScatterArea& area : kAreas) {
        std::mt19937 rng(5);
        TCircuit circuit;
        BuildLargeRandom(circuit, rng, 40000, area);
        const TPixelRect box = MeasuredBox(circuit);
        for (const int parts : {1, 3, 8}) {
            const TWorkPartLimit limit(parts);
            TCircuitExtent extent;
            extent.Follow(&circuit);
            EXPECT_TRUE(SameBox(extent.Box(), box)) << parts << " parts";
            extent.Follow(nullptr);
        }
    }
}

} // namespace
