// How long the schematic takes to lay out and to redraw on large generated circuits of both
// profiles (.../ordered/GATES, .../shuffled/GATES). Every circuit and surface is made once per
// benchmark, outside the timed loop.
#include "BenchProfiles.h"
#include "CircuitDrawing.h"
#include "CircuitGenerator.h"
#include "TCircuit.h"
#include "TSurface.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace {

constexpr unsigned kSeed = 20240611;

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
    TSurface surface(1920, 1080);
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

[[maybe_unused]] const bool kRegistered = [] {
    RegisterForBothProfiles("BM_LayoutLinkEnds", BM_LayoutLinkEnds, benchmark::kMicrosecond);
    RegisterForBothProfiles("BM_FullRedraw", BM_FullRedraw, benchmark::kMicrosecond);
    RegisterForBothProfiles("BM_RedrawWindow", BM_RedrawWindow, benchmark::kMicrosecond);
    RegisterForBothProfiles("BM_RedrawWithoutPixels", BM_RedrawWithoutPixels,
                            benchmark::kMicrosecond);
    return true;
}();

} // namespace
