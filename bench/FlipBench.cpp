// What the flip key costs after a Run: the selected input found, flipped, the gates that follow
// it evaluated again and drawn again on the window's picture, and the same parts drawn afresh
// on a second window's picture, as the program does it. On generated circuits of 10,000 and
// 100,000 gates, for an input whose flip changes a few gates and for the one of the first
// thousand inputs that changes the most; beside it, the order made once after a Run, and a
// Compile, Run and whole redraw, which is what a flip would cost without following the values;
// and the re-run alone.
#include "CircuitDrawing.h"
#include "CircuitGenerator.h"
#include "CompileCheck.h"
#include "InputFlip.h"
#include "TCircuit.h"
#include "TLiveValues.h"
#include "TSpatialIndex.h"
#include "TSurface.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <vector>

namespace {

constexpr unsigned kSeed = 20240611;
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kFewChanged = 10;
constexpr int kCandidates = 1000;

// A generated circuit after a Run, drawn in two windows, with the two inputs to flip.
struct TFlipScene {
    std::unique_ptr<TCircuit> circuit;
    TSurface surface{kWidth, kHeight};
    TSurface other{kWidth, kHeight};
    TSpatialIndex index;
    std::unique_ptr<TLiveValues> values;
    TInput* few = nullptr;  // its flip changes 1 to kFewChanged gates, either way
    TInput* many = nullptr; // its flip changes the most gates
    int fewChanged = 0;
    int manyChanged = 0;

    explicit TFlipScene(int gates) : circuit(GenerateCircuit(kSeed, gates)) {
        CompileCircuit(*circuit);
        RunCircuit(*circuit);
        values = std::make_unique<TLiveValues>(*circuit);
        int seen = 0;
        for (TInput* input : circuit->Inputs()) {
            if (seen++ == kCandidates) {
                break;
            }
            TInput* one[] = {input};
            const int there = int(values->Flip(one).size());
            const int back = int(values->Flip(one).size());
            if (!few && there >= 1 && there <= kFewChanged && back == there) {
                few = input;
                fewChanged = there;
            }
            if (there > manyChanged) {
                many = input;
                manyChanged = there;
            }
        }
        other.SetOrigin(kWidth / 2, kHeight / 2);
        drawing::RepaintAll(*circuit, surface, index);
        drawing::RepaintAll(*circuit, other, index);
    }

    static TFlipScene& OfSize(int gates) {
        static std::map<int, std::unique_ptr<TFlipScene>> scenes;
        std::unique_ptr<TFlipScene>& scene = scenes[gates];
        if (!scene) {
            scene = std::make_unique<TFlipScene>(gates);
        }
        return *scene;
    }

    // What the second window shows.
    TPixelRect Shown() const {
        return TPixelRect{other.OriginX(), other.OriginY(), other.OriginX() + kWidth - 1,
                          other.OriginY() + kHeight - 1};
    }

    void SelectOnly(TInput* input) {
        for (TInput* each : circuit->Inputs()) {
            each->m_selected = each == input ? 1 : 0;
        }
    }
};

void FlipSelected(benchmark::State& state, TFlipScene& scene, TInput* input, int changed) {
    if (!input) {
        state.SkipWithError("no input to flip");
        return;
    }
    scene.SelectOnly(input);
    std::size_t areas = 0;
    for (auto _ : state) {
        const std::vector<TInput*> selected = SelectedInputs(*scene.circuit);
        const TFlipDrawn drawn = FlipAndRedraw(*scene.values, selected, scene.surface);
        // As the other windows of the program do it.
        if (drawn.areas.size() > kMostFlipAreasRepainted) {
            drawing::RepaintRect(*scene.circuit, scene.other, scene.index, scene.Shown());
        } else {
            for (const TPixelRect& area : drawn.areas) {
                drawing::RepaintRect(*scene.circuit, scene.other, scene.index, area);
            }
        }
        areas += drawn.areas.size();
    }
    state.counters["gates_changed"] = changed;
    state.counters["areas"] = benchmark::Counter(double(areas), benchmark::Counter::kAvgIterations);
}

void BM_FlipFewChange(benchmark::State& state) {
    TFlipScene& scene = TFlipScene::OfSize(int(state.range(0)));
    FlipSelected(state, scene, scene.few, scene.fewChanged);
}
BENCHMARK(BM_FlipFewChange)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_FlipManyChange(benchmark::State& state) {
    TFlipScene& scene = TFlipScene::OfSize(int(state.range(0)));
    FlipSelected(state, scene, scene.many, scene.manyChanged);
}
BENCHMARK(BM_FlipManyChange)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The re-run alone, without finding the selection or drawing: the model's part of a flip.
void BM_ReRunOnly(benchmark::State& state) {
    TFlipScene& scene = TFlipScene::OfSize(int(state.range(0)));
    TInput* input = state.range(1) == 0 ? scene.few : scene.many;
    if (!input) {
        state.SkipWithError("no input to flip");
        return;
    }
    TInput* one[] = {input};
    std::size_t changed = 0;
    for (auto _ : state) {
        changed += scene.values->Flip(one).size();
    }
    state.counters["gates_changed"] =
        benchmark::Counter(double(changed), benchmark::Counter::kAvgIterations);
}
// Second argument: 0 the input whose flip changes few gates, 1 the one that changes the most.
BENCHMARK(BM_ReRunOnly)
    ->Args({10000, 0})
    ->Args({100000, 0})
    ->Args({10000, 1})
    ->Args({100000, 1})
    ->Unit(benchmark::kMicrosecond);

// Finding the selection, the one part of a flip that walks a whole list (the input elements).
void BM_SelectedInputs(benchmark::State& state) {
    TFlipScene& scene = TFlipScene::OfSize(int(state.range(0)));
    scene.SelectOnly(scene.few);
    for (auto _ : state) {
        benchmark::DoNotOptimize(SelectedInputs(*scene.circuit));
    }
    state.counters["inputs"] = scene.circuit->Inputs().GetCount();
}
BENCHMARK(BM_SelectedInputs)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The signal order and fan-out, made at the first flip after the circuit's records changed.
void BM_FlipOrderMade(benchmark::State& state) {
    TFlipScene& scene = TFlipScene::OfSize(int(state.range(0)));
    for (auto _ : state) {
        TLiveValues values(*scene.circuit);
        values.Prepare();
        benchmark::DoNotOptimize(values.Prepared());
    }
}
BENCHMARK(BM_FlipOrderMade)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The other way to show new input values: Compile, Run and draw the window afresh.
void BM_CompileRunRedraw(benchmark::State& state) {
    TFlipScene& scene = TFlipScene::OfSize(int(state.range(0)));
    for (auto _ : state) {
        CompileCircuit(*scene.circuit);
        RunCircuit(*scene.circuit);
        drawing::RepaintAll(*scene.circuit, scene.surface, scene.index);
    }
}
BENCHMARK(BM_CompileRunRedraw)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
