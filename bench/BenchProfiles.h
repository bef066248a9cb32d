#pragma once

#include "CircuitGenerator.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

// A benchmark that runs on a circuit of either generator profile.
using TProfileBenchmark = void (*)(benchmark::State&, TGeneratorProfile);

// Runs the benchmark `repetitions` times and reports the least, the median and the greatest
// time besides the mean.
inline void RepeatWithMinMax(benchmark::internal::Benchmark* bench, int repetitions) {
    bench->Repetitions(repetitions)
        ->ComputeStatistics(
            "min",
            [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
        ->ComputeStatistics("max", [](const std::vector<double>& v) {
            return *std::max_element(v.begin(), v.end());
        });
}

// Fifteen runs with min/median/max, in microseconds.
inline void AddMinMax(benchmark::internal::Benchmark* bench) {
    RepeatWithMinMax(bench, 15);
    bench->Unit(benchmark::kMicrosecond);
}

// Registers the benchmark twice, as NAME/ordered/GATES and NAME/shuffled/GATES, each on
// circuits of 1,000, 10,000 and 100,000 gates, timed in `unit`; `repetitions` above 1 runs
// each that many times (RepeatWithMinMax).
inline void RegisterForBothProfiles(const char* name, TProfileBenchmark bench,
                                    benchmark::TimeUnit unit, int repetitions = 1) {
    const struct {
        const char* label;
        TGeneratorProfile profile;
    } profiles[] = {{"ordered", TGeneratorProfile::Ordered},
                    {"shuffled", TGeneratorProfile::Shuffled}};
    for (const auto& [label, profile] : profiles) {
        const std::string fullName = std::string(name) + "/" + label;
        benchmark::internal::Benchmark* registered =
            benchmark::RegisterBenchmark(fullName.c_str(), bench, profile)
                ->Arg(1000)
                ->Arg(10000)
                ->Arg(100000)
                ->Unit(unit);
        if (repetitions > 1) {
            RepeatWithMinMax(registered, repetitions);
        }
    }
}
