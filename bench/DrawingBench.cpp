// How long the schematic takes to lay out and to redraw on large generated circuits of both
// profiles (.../ordered/GATES, .../shuffled/GATES). Every circuit and surface is made once per
// benchmark, outside the timed loop.
#include "BenchProfiles.h"
#include "CircuitDrawing.h"
#include "CircuitFile.h"
#include "CircuitGenerator.h"
#include "TCircuit.h"
#include "TSpatialIndex.h"
#include "TSurface.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

namespace {

constexpr unsigned kSeed = 20240611;

// A maximized window.
constexpr int kWindowWidth = 1920;
constexpr int kWindowHeight = 1080;

// Surfaces larger than this many pixels (4 bytes each) are cut to their top-left part; the
// largest circuits would need several gigabytes to be drawn whole.
constexpr std::int64_t kMaxSurfacePixels = std::int64_t(1) << 28;

TCircuit& Circuit(TGeneratorProfile profile, int gates) {
    static std::map<std::pair<TGeneratorProfile, int>, std::unique_ptr<TCircuit>> circuits;
    auto& circuit = circuits[{profile, gates}];
    if (!circuit) {
        circuit = GenerateCircuit(kSeed, gates, profile);
    }
    return *circuit;
}

// A surface that holds the whole drawing: every square, and the detours of the lines, which
// reach 64 pixels past an output pin.
TSurface SurfaceFor(const TCircuit& circuit, bool& cut) {
    int width = 0;
    int height = 0;
    for (const TGate* gate : circuit.Gates()) {
        width = std::max(width, gate->m_x + 96);
        height = std::max(height, gate->m_y + 96);
    }
    for (const TInput* input : circuit.Inputs()) {
        width = std::max(width, input->m_x + 16);
        height = std::max(height, input->m_y + 48);
    }
    cut = false;
    while (std::int64_t(width) * height > kMaxSurfacePixels) {
        cut = true;
        width = width * 3 / 4;
        height = height * 3 / 4;
    }
    return TSurface(width, height);
}

void CountElements(benchmark::State& state, const TCircuit& circuit) {
    const int elements = circuit.Gates().GetCount() + circuit.Inputs().GetCount();
    const int links = circuit.InputLinks().GetCount() + circuit.GateLinks().GetCount();
    state.counters["elements"] = elements;
    state.counters["links"] = links;
    state.counters["elements/s"] =
        benchmark::Counter(double(elements), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_LayoutLinkEnds(benchmark::State& state, TGeneratorProfile profile) {
    TCircuit& circuit = Circuit(profile, int(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(circuit.LayoutLinkEnds());
    }
    CountElements(state, circuit);
}

// The paint of a view: EraseAll, then DrawAll, on a surface that shows the whole circuit.
void BM_FullRedraw(benchmark::State& state, TGeneratorProfile profile) {
    TCircuit& circuit = Circuit(profile, int(state.range(0)));
    bool cut = false;
    TSurface surface = SurfaceFor(circuit, cut);
    drawing::EraseAll(circuit, surface);
    drawing::DrawAll(circuit, surface);
    for (auto _ : state) {
        drawing::EraseAll(circuit, surface);
        drawing::DrawAll(circuit, surface);
        benchmark::DoNotOptimize(surface.Data());
        benchmark::ClobberMemory();
    }
    CountElements(state, circuit);
    state.counters["Mpixels"] = double(surface.Width()) * surface.Height() / 1e6;
    state.SetLabel(std::to_string(surface.Width()) + " x " + std::to_string(surface.Height()) +
                   (cut ? ", cut to the top-left part" : ""));
}

// The same passes on a surface the size of a maximized window, which shows the circuit's
// top-left corner: what a view of that size costs when the surface is not larger than it.
void BM_RedrawWindow(benchmark::State& state, TGeneratorProfile profile) {
    TCircuit& circuit = Circuit(profile, int(state.range(0)));
    TSurface surface(kWindowWidth, kWindowHeight);
    drawing::EraseAll(circuit, surface);
    drawing::DrawAll(circuit, surface);
    for (auto _ : state) {
        drawing::EraseAll(circuit, surface);
        drawing::DrawAll(circuit, surface);
        benchmark::DoNotOptimize(surface.Data());
        benchmark::ClobberMemory();
    }
    CountElements(state, circuit);
}

// The same passes on an empty surface: everything but the pixels (the walks, the picture
// choice, the routes and the clipping).
void BM_RedrawWithoutPixels(benchmark::State& state, TGeneratorProfile profile) {
    TCircuit& circuit = Circuit(profile, int(state.range(0)));
    TSurface surface;
    for (auto _ : state) {
        drawing::EraseAll(circuit, surface);
        drawing::DrawAll(circuit, surface);
        benchmark::ClobberMemory();
    }
    CountElements(state, circuit);
}

// How many records the index found on the surface: what a paint of the window draws.
void CountShown(benchmark::State& state, TSpatialIndex& index, const TSurface& surface) {
    const TRecordsInRect& shown = index.Find({0, 0, surface.Width() - 1, surface.Height() - 1});
    state.counters["shown elements"] = double(shown.inputs.size() + shown.gates.size());
    state.counters["shown links"] = double(shown.inputLinks.size() + shown.gateLinks.size());
}

// The paint of a maximized window as the view makes it, through the spatial index, which is
// up to date as it is from one paint to the next: white, then what lies on the window, then
// the marks of every link.
void BM_RepaintWindowIndexed(benchmark::State& state, TGeneratorProfile profile) {
    TCircuit& circuit = Circuit(profile, int(state.range(0)));
    TSurface surface(kWindowWidth, kWindowHeight);
    TSpatialIndex index;
    drawing::RepaintAll(circuit, surface, index);
    for (auto _ : state) {
        drawing::RepaintAll(circuit, surface, index);
        benchmark::DoNotOptimize(surface.Data());
        benchmark::ClobberMemory();
    }
    CountElements(state, circuit);
    CountShown(state, index, surface);
}

// Building the index of the whole circuit, as the first paint after another circuit or a new
// layout of the link ends does.
void BM_BuildIndex(benchmark::State& state, TGeneratorProfile profile) {
    const TCircuit& circuit = Circuit(profile, int(state.range(0)));
    TSpatialIndex index;
    for (auto _ : state) {
        index.Invalidate();
        index.Refresh(circuit);
    }
    CountElements(state, circuit);
}

// The text of the generated circuit, written once.
const std::string& CircuitText(TGeneratorProfile profile, int gates) {
    static std::map<std::pair<TGeneratorProfile, int>, std::string> texts;
    std::string& text = texts[{profile, gates}];
    if (text.empty()) {
        std::ostringstream out;
        WriteCircuit(out, Circuit(profile, gates), "bench.vtx");
        text = out.str();
    }
    return text;
}

// The first paint after a file was opened: the circuit read from its text (not timed; see
// BM_ReadCircuit and BM_LoadFromFile of voltrix_bench), then the window's surface made, the
// index built and the window painted once, as the view's first paint does.
void BM_FirstPaintAfterOpen(benchmark::State& state, TGeneratorProfile profile) {
    const std::string& text = CircuitText(profile, int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto circuit = std::make_unique<TCircuit>();
        if (!ReadCircuit(text, *circuit)) {
            state.SkipWithError("the generated text did not read back");
            break;
        }
        state.ResumeTiming();
        TSurface surface(kWindowWidth, kWindowHeight);
        TSpatialIndex index;
        drawing::RepaintAll(*circuit, surface, index);
        benchmark::DoNotOptimize(surface.Data());
        benchmark::ClobberMemory();
        state.PauseTiming();
        circuit.reset();
        state.ResumeTiming();
    }
}

[[maybe_unused]] const bool kRegistered = [] {
    RegisterForBothProfiles("BM_LayoutLinkEnds", BM_LayoutLinkEnds, benchmark::kMicrosecond);
    RegisterForBothProfiles("BM_FullRedraw", BM_FullRedraw, benchmark::kMicrosecond);
    RegisterForBothProfiles("BM_RedrawWindow", BM_RedrawWindow, benchmark::kMicrosecond);
    RegisterForBothProfiles("BM_RedrawWithoutPixels", BM_RedrawWithoutPixels,
                            benchmark::kMicrosecond);
    RegisterForBothProfiles("BM_RepaintWindowIndexed", BM_RepaintWindowIndexed,
                            benchmark::kMicrosecond, 15);
    RegisterForBothProfiles("BM_BuildIndex", BM_BuildIndex, benchmark::kMillisecond, 15);
    RegisterForBothProfiles("BM_FirstPaintAfterOpen", BM_FirstPaintAfterOpen,
                            benchmark::kMillisecond, 5);
    return true;
}();

} // namespace
