// What opening a large circuit costs the desktop program before its window shows it, step by
// step, on generated circuits of both profiles (.../ordered/GATES, .../shuffled/GATES) read
// from a file: the reading (with the link ends as stored), the layout of the link ends, the
// extent that the scroll bars cover, the spatial index, the first paint of a maximized window,
// and all of it in one go as the program does it. The whole process beside the yardstick is
// bench/open-ratios.sh.
#include "BenchProfiles.h"
#include "CircuitDrawing.h"
#include "CircuitFile.h"
#include "CircuitGenerator.h"
#include "CircuitReader.h"
#include "TCircuit.h"
#include "TCircuitExtent.h"
#include "TSpatialIndex.h"
#include "TSurface.h"
#include "WorkParts.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include <unistd.h>

namespace {

constexpr unsigned kSeed = 20240611;
constexpr int kWindowWidth = 1920;
constexpr int kWindowHeight = 1080;

// The generated circuit's file, written once per run and removed at exit.
class TCircuitFiles {
public:
    ~TCircuitFiles() {
        for (const auto& [key, path] : m_paths) {
            std::error_code ignored;
            std::filesystem::remove(path, ignored);
        }
    }

    const std::string& PathOf(TGeneratorProfile profile, int gates) {
        std::string& path = m_paths[{profile, gates}];
        if (path.empty()) {
            path = (std::filesystem::temp_directory_path() /
                    ("voltrix-open-bench-" + std::to_string(::getpid()) + "-" +
                     (profile == TGeneratorProfile::Ordered ? "ordered-" : "shuffled-") +
                     std::to_string(gates) + ".vtx"))
                       .string();
            const auto circuit = GenerateCircuit(kSeed, gates, profile);
            std::ofstream out(path, std::ios::binary);
            WriteCircuit(out, *circuit, path);
        }
        return path;
    }

private:
    std::map<std::pair<TGeneratorProfile, int>, std::string> m_paths;
};

TCircuitFiles& Files() {
    static TCircuitFiles files;
    return files;
}

std::unique_ptr<TCircuit> Load(benchmark::State& state, TGeneratorProfile profile, TLinkEnds ends) {
    auto circuit = std::make_unique<TCircuit>();
    if (!LoadFromFile(*circuit, Files().PathOf(profile, int(state.range(0))), nullptr, ends)) {
        state.SkipWithError("the generated file did not read back");
        return nullptr;
    }
    return circuit;
}

// Each step is timed on a circuit of its own, read afresh outside the timing, and let go
// outside it too.
// The second argument is the most parts a split pass may make (WorkParts.h), 0 for as many as
// the processors allow: 1 is the pass walked in one go.
template <class Step>
void TimeStep(benchmark::State& state, TGeneratorProfile profile, TLinkEnds ends, Step step) {
    Files().PathOf(profile, int(state.range(0)));
    LimitWorkParts(int(state.range(1)));
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<TCircuit> circuit = Load(state, profile, ends);
        if (!circuit) {
            break;
        }
        state.ResumeTiming();
        step(*circuit);
        state.PauseTiming();
        circuit.reset();
        state.ResumeTiming();
    }
    LimitWorkParts(0);
}

void BM_OpenReadAsStored(benchmark::State& state, TGeneratorProfile profile) {
    Files().PathOf(profile, int(state.range(0)));
    for (auto _ : state) {
        std::unique_ptr<TCircuit> circuit = Load(state, profile, TLinkEnds::AsStored);
        if (!circuit) {
            break;
        }
        state.PauseTiming();
        circuit.reset();
        state.ResumeTiming();
    }
}

void BM_OpenLayOutEnds(benchmark::State& state, TGeneratorProfile profile) {
    TimeStep(state, profile, TLinkEnds::AsStored,
             [](TCircuit& circuit) { benchmark::DoNotOptimize(circuit.LayoutLinkEnds()); });
}

void BM_OpenExtent(benchmark::State& state, TGeneratorProfile profile) {
    TimeStep(state, profile, TLinkEnds::LaidOut, [](TCircuit& circuit) {
        TCircuitExtent extent;
        extent.Follow(&circuit);
        benchmark::DoNotOptimize(extent.Box());
        extent.Follow(nullptr);
    });
}

void BM_OpenIndex(benchmark::State& state, TGeneratorProfile profile) {
    TimeStep(state, profile, TLinkEnds::LaidOut, [](TCircuit& circuit) {
        TSpatialIndex index;
        index.Refresh(circuit);
        benchmark::DoNotOptimize(index.Current());
    });
}

// The paint itself, on an index already built.
void BM_OpenPaintOnly(benchmark::State& state, TGeneratorProfile profile) {
    std::unique_ptr<TCircuit> circuit = Load(state, profile, TLinkEnds::LaidOut);
    if (!circuit) {
        return;
    }
    TSpatialIndex index;
    index.Refresh(*circuit);
    for (auto _ : state) {
        TSurface surface(kWindowWidth, kWindowHeight);
        drawing::RepaintAll(*circuit, surface, index);
        benchmark::DoNotOptimize(surface.Data());
        benchmark::ClobberMemory();
    }
}

// Everything but the window itself: the file read and laid out, the extent measured, the
// index built and the window's picture painted, then the circuit let go (not timed).
void BM_OpenWhole(benchmark::State& state, TGeneratorProfile profile) {
    Files().PathOf(profile, int(state.range(0)));
    for (auto _ : state) {
        std::unique_ptr<TCircuit> circuit = Load(state, profile, TLinkEnds::LaidOut);
        if (!circuit) {
            break;
        }
        TCircuitExtent extent;
        extent.Follow(circuit.get());
        TSpatialIndex index;
        TSurface surface(kWindowWidth, kWindowHeight);
        drawing::RepaintAll(*circuit, surface, index);
        benchmark::DoNotOptimize(extent.Box());
        benchmark::DoNotOptimize(surface.Data());
        benchmark::ClobberMemory();
        state.PauseTiming();
        extent.Follow(nullptr);
        circuit.reset();
        state.ResumeTiming();
    }
}

void Register(const char* name, TProfileBenchmark bench, bool split = false) {
    for (const auto& [label, profile] : {std::pair{"ordered", TGeneratorProfile::Ordered},
                                         std::pair{"shuffled", TGeneratorProfile::Shuffled}}) {
        benchmark::internal::Benchmark* registered =
            benchmark::RegisterBenchmark((std::string(name) + "/" + label).c_str(), bench, profile)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1);
        for (const int gates : {1000, 100000, 1000000}) {
            if (split) {
                registered->Args({gates, 1})->Args({gates, 0});
            } else {
                registered->Arg(gates);
            }
        }
        RepeatWithMinMax(registered, 5);
    }
}

[[maybe_unused]] const bool kRegistered = [] {
    Register("BM_OpenReadAsStored", BM_OpenReadAsStored);
    Register("BM_OpenLayOutEnds", BM_OpenLayOutEnds, true);
    Register("BM_OpenExtent", BM_OpenExtent, true);
    Register("BM_OpenIndex", BM_OpenIndex, true);
    Register("BM_OpenPaintOnly", BM_OpenPaintOnly);
    Register("BM_OpenWhole", BM_OpenWhole);
    return true;
}();

} // namespace
