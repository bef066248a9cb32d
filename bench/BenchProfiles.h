#pragma once

#include "CircuitGenerator.h"

#include <benchmark/benchmark.h>

#include <string>

// A benchmark that runs on a circuit of either generator profile.
using TProfileBenchmark = void (*)(benchmark::State&, TGeneratorProfile);

// Registers the benchmark twice, as NAME/ordered/GATES and NAME/shuffled/GATES, each on
// circuits of 1,000, 10,000 and 100,000 gates, timed in `unit`.
inline void RegisterForBothProfiles(const char* name, TProfileBenchmark bench,
                                    benchmark::TimeUnit unit) {
    const struct {
        const char* label;
        TGeneratorProfile profile;
    } profiles[] = {{"ordered", TGeneratorProfile::Ordered},
                    {"shuffled", TGeneratorProfile::Shuffled}};
    for (const auto& [label, profile] : profiles) {
        const std::string fullName = std::string(name) + "/" + label;
        benchmark::RegisterBenchmark(fullName.c_str(), bench, profile)
            ->Arg(1000)
            ->Arg(10000)
            ->Arg(100000)
            ->Unit(unit);
    }
}
