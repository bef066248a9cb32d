// What a circuit window costs to scroll and to zoom on large generated circuits, in a
// 1920 x 1080 window: one wheel notch at 100 % (the kept pixels moved and the strip that came
// into view drawn) beside drawing the whole window again, and the picture a zoom step shows
// at each step, the reduced picture below 100 % included (at 10 % from the circuit's top-left
// corner): filled from the reduced tiles a window keeps, as after the idle work, beside drawn
// afresh, and the idle work itself.
#include "BenchProfiles.h"
#include "CircuitDrawing.h"
#include "CircuitGenerator.h"
#include "SurfaceScroll.h"
#include "TCircuit.h"
#include "TCircuitExtent.h"
#include "TMessageBoxes.h"
#include "TPicture.h"
#include "TReducedPicture.h"
#include "TReducedTiles.h"
#include "TSpatialIndex.h"
#include "TSurface.h"
#include "TViewEditor.h"
#include "TViewGestures.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr unsigned kSeed = 20240611;
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
// One notch of the wheel at 100 %.
constexpr int kWheelStep = 60;

// One generated circuit at a time, with its index and extent: the largest take a few hundred
// megabytes each.
struct TScene {
    TGeneratorProfile profile{};
    int gates = -1;
    std::unique_ptr<TCircuit> circuit;
    std::unique_ptr<TSpatialIndex> index;
    std::unique_ptr<TCircuitExtent> extent;
};

TScene& Scene(TGeneratorProfile profile, int gates) {
    static TScene scene;
    if (scene.gates != gates || scene.profile != profile) {
        scene.extent.reset();
        scene.index.reset();
        scene.circuit = GenerateCircuit(kSeed, gates, profile);
        scene.index = std::make_unique<TSpatialIndex>();
        scene.index->Refresh(*scene.circuit);
        scene.extent = std::make_unique<TCircuitExtent>();
        scene.extent->Follow(scene.circuit.get());
        scene.profile = profile;
        scene.gates = gates;
    }
    return scene;
}

void CountShown(benchmark::State& state, TSpatialIndex& index, const TPixelRect& shown) {
    const TRecordsInRect& found = index.Find(shown);
    state.counters["shown records"] = double(found.inputs.size() + found.gates.size() +
                                             found.inputLinks.size() + found.gateLinks.size());
}

// The window at the middle of the circuit.
TPixelRect MiddleWindow(const TPixelRect& extent, int width, int height) {
    const int left = extent.left + (extent.right - extent.left - width) / 2;
    const int top = extent.top + (extent.bottom - extent.top - height) / 2;
    return TPixelRect{left, top, left + width - 1, top + height - 1};
}

// One wheel notch down, then one up, each step timed: the kept pixels move and the strip that
// came into view is drawn.
void BM_ScrollStep(benchmark::State& state, TGeneratorProfile profile) {
    TScene& scene = Scene(profile, int(state.range(0)));
    const TPixelRect window = MiddleWindow(scene.extent->Box(), kWidth, kHeight);
    TSurface surface(kWidth, kHeight);
    surface.SetOrigin(window.left, window.top);
    drawing::RepaintAll(*scene.circuit, surface, *scene.index);
    int step = kWheelStep;
    for (auto _ : state) {
        drawing::ScrollSurface(*scene.circuit, surface, *scene.index, window.left,
                               surface.OriginY() + step);
        step = -step;
        benchmark::DoNotOptimize(surface.Data());
        benchmark::ClobberMemory();
    }
    CountShown(state, *scene.index, window);
}

// The same steps with the whole window drawn again at each.
void BM_ScrollStepRedrawingAll(benchmark::State& state, TGeneratorProfile profile) {
    TScene& scene = Scene(profile, int(state.range(0)));
    const TPixelRect window = MiddleWindow(scene.extent->Box(), kWidth, kHeight);
    TSurface surface(kWidth, kHeight);
    surface.SetOrigin(window.left, window.top);
    int step = kWheelStep;
    for (auto _ : state) {
        surface.SetOrigin(window.left, surface.OriginY() + step);
        drawing::RepaintAll(*scene.circuit, surface, *scene.index);
        step = -step;
        benchmark::DoNotOptimize(surface.Data());
        benchmark::ClobberMemory();
    }
    CountShown(state, *scene.index, window);
}

// The schematic a window shows at a zoom below 100 %, at the middle of the circuit; at 10 %
// its top-left at the circuit's, so that it shows all of the circuit that fits.
TPixelRect ReducedWindow(const TPixelRect& extent, int zoom) {
    const int d = 100 / zoom;
    if (zoom == 10) {
        return TPixelRect{extent.left, extent.top, extent.left + kWidth * d - 1,
                          extent.top + kHeight * d - 1};
    }
    TPixelRect window = MiddleWindow(extent, kWidth * d, kHeight * d);
    // On whole reduced pixels, as a window places it.
    window.left -= window.left % d;
    window.top -= window.top % d;
    window.right = window.left + kWidth * d - 1;
    window.bottom = window.top + kHeight * d - 1;
    return window;
}

void ReducedCounters(benchmark::State& state, TScene& scene, const TPixelRect& window,
                     std::size_t bytes) {
    const TPixelRect extent = scene.extent->Box();
    CountShown(state, *scene.index, window);
    state.counters["whole circuit shown"] =
        window.right >= extent.right && window.bottom >= extent.bottom ? 1 : 0;
    state.counters["picture MB"] = double(bytes) / 1e6;
    state.counters["extent Mpx"] =
        double(extent.right - extent.left + 1) * double(extent.bottom - extent.top + 1) / 1e6;
}

// The picture the window shows after a zoom step to state.range(1) per cent, at the middle of
// the circuit. From 100 % up, the part of the schematic the window shows drawn once (each
// pixel is then shown as a square); below, the reduced picture filled from the tiles the
// window keeps, once the idle work drew those this step shows (BM_PrepareZoomStep).
void BM_ZoomStep(benchmark::State& state, TGeneratorProfile profile) {
    TScene& scene = Scene(profile, int(state.range(0)));
    const int zoom = int(state.range(1));
    const TPixelRect extent = scene.extent->Box();
    if (zoom >= 100) {
        const int f = zoom / 100;
        const TPixelRect window = MiddleWindow(extent, (kWidth + f - 1) / f, (kHeight + f - 1) / f);
        TSurface surface(window.right - window.left + 1, window.bottom - window.top + 1);
        surface.SetOrigin(window.left, window.top);
        for (auto _ : state) {
            drawing::RepaintAll(*scene.circuit, surface, *scene.index);
            benchmark::DoNotOptimize(surface.Data());
            benchmark::ClobberMemory();
        }
        ReducedCounters(state, scene, window,
                        std::size_t(surface.Width()) * std::size_t(surface.Height()) * 4);
        return;
    }
    const int d = 100 / zoom;
    const TPixelRect window = ReducedWindow(extent, zoom);
    TReducedTiles tiles;
    while (tiles.PrepareOne(*scene.circuit, *scene.index, d, window)) {
    }
    TReducedPicture picture;
    for (auto _ : state) {
        picture.SetPlace(kWidth, kHeight, window.left, window.top, d);
        tiles.FillAll(*scene.circuit, *scene.index, picture);
        benchmark::DoNotOptimize(picture.Data());
        benchmark::ClobberMemory();
    }
    // The reduced picture and the tiles it is filled from.
    ReducedCounters(state, scene, window, std::size_t(kWidth) * kHeight * 4 + tiles.Bytes());
}

// The same reduced picture drawn afresh, the schematic a tile at a time at full size and each
// square reduced: what a step costs the first time, before any tile is kept.
void BM_ZoomStepDrawingAll(benchmark::State& state, TGeneratorProfile profile) {
    TScene& scene = Scene(profile, int(state.range(0)));
    const int zoom = int(state.range(1));
    const int d = 100 / zoom;
    const TPixelRect window = ReducedWindow(scene.extent->Box(), zoom);
    TReducedPicture picture;
    for (auto _ : state) {
        picture.SetPlace(kWidth, kHeight, window.left, window.top, d);
        picture.RepaintAll(*scene.circuit, *scene.index);
        benchmark::DoNotOptimize(picture.Data());
        benchmark::ClobberMemory();
    }
    const int tile = 1024 / d * d;
    ReducedCounters(state, scene, window,
                    (std::size_t(kWidth) * kHeight + std::size_t(tile) * tile) * 4);
}

// The idle work after a window settles at state.range(1) per cent (100 at most): every tile
// that one step out, around any point of the window, would show, drawn from nothing.
void BM_PrepareZoomStep(benchmark::State& state, TGeneratorProfile profile) {
    TScene& scene = Scene(profile, int(state.range(0)));
    const int zoom = int(state.range(1));
    const int here = 100 / zoom;
    const int out = zoom == 100 ? 2 : zoom == 50 ? 4 : 10;
    const TPixelRect window = zoom == 100 ? MiddleWindow(scene.extent->Box(), kWidth, kHeight)
                                          : ReducedWindow(scene.extent->Box(), zoom);
    const TPixelRect area{window.left - kWidth * (out - here), window.top - kHeight * (out - here),
                          window.left + kWidth * out - 1, window.top + kHeight * out - 1};
    TReducedTiles tiles;
    for (auto _ : state) {
        tiles.Clear();
        while (tiles.PrepareOne(*scene.circuit, *scene.index, out, area)) {
        }
        benchmark::DoNotOptimize(tiles.TileCount());
    }
    state.counters["tiles"] = tiles.TileCount();
    state.counters["tiles MB"] = double(tiles.Bytes()) / 1e6;
}

// A zoom step from state.range(1) to state.range(2) per cent as a window makes it once the
// idle work after its last step is done (TReducedTiles::WantedAround), the pointer a fifth of
// the window from its top-left corner: the reduced picture filled from the kept tiles. Counts
// the tiles the step had to draw itself (0 when the idle work kept all it shows) and the
// memory the window keeps: every tile and the picture.
void BM_ZoomStepAfterIdle(benchmark::State& state, TGeneratorProfile profile) {
    TScene& scene = Scene(profile, int(state.range(0)));
    const int from = int(state.range(1));
    const int to = int(state.range(2));
    const int steps[] = {10, 25, 50, 100, 200};
    const int* at = std::find(std::begin(steps), std::end(steps), from);
    const int out = at != std::begin(steps) ? at[-1] : 0;
    const int in = at[1];
    const int here = 100 / from;
    const int d = 100 / to;
    const TPixelRect extent = scene.extent->Box();
    const TPixelRect window =
        from == 100 ? MiddleWindow(extent, kWidth, kHeight) : ReducedWindow(extent, from);
    TReducedTiles tiles;
    TReducedPicture picture;
    if (from < 100) {
        picture.SetPlace(kWidth, kHeight, window.left, window.top, here);
        tiles.FillAll(*scene.circuit, *scene.index, picture);
    }
    const std::vector<TReducedTiles::TWanted> wanted =
        TReducedTiles::WantedAround(from, out, in, window.left, window.top, kWidth, kHeight);
    tiles.NewRound();
    tiles.Want(wanted);
    while (tiles.PrepareNext(*scene.circuit, *scene.index, wanted)) {
    }
    // The schematic point under the pointer stays under it; the origin on the nearest whole
    // reduced pixel.
    const int px = kWidth / 5;
    const int py = kHeight / 5;
    const auto nearest = [d](long long v) { return int(std::floor(double(v + d / 2) / d)) * d; };
    const long long underX = window.left + (long long)px * here + (from < 100 ? here / 2 : 0);
    const long long underY = window.top + (long long)py * here + (from < 100 ? here / 2 : 0);
    const int left = nearest(underX - (long long)px * d - d / 2);
    const int top = nearest(underY - (long long)py * d - d / 2);
    const long long drawnBefore = tiles.TilesDrawn();
    // The step starts a new round, as a window's does.
    tiles.NewRound();
    long long drawnByStep = -1;
    for (auto _ : state) {
        picture.SetPlace(kWidth, kHeight, left, top, d);
        tiles.FillAll(*scene.circuit, *scene.index, picture);
        if (drawnByStep < 0) {
            drawnByStep = tiles.TilesDrawn() - drawnBefore;
        }
        benchmark::DoNotOptimize(picture.Data());
        benchmark::ClobberMemory();
    }
    state.counters["tiles drawn by the step"] = double(drawnByStep);
    state.counters["view MB"] =
        double(tiles.Bytes() + std::size_t(kWidth) * std::size_t(kHeight) * 4) / 1e6;
}

// No click here shows a message.
class TSilentBoxes : public TMessageBoxes {
public:
    int Show(const std::string&, const std::string&, TBoxIcon, TBoxButtons) override {
        return BoxOk;
    }
};

// A plain click (press and release in select mode) in the window at the middle of the
// circuit, on a gate and then on empty space in turn: the hit tests of the press and what it
// draws. The circuit's size shows here as long as a hit test walks the lists.
void BM_ClickInWindow(benchmark::State& state, TGeneratorProfile profile) {
    TScene& scene = Scene(profile, int(state.range(0)));
    const TPixelRect window = MiddleWindow(scene.extent->Box(), kWidth, kHeight);
    TSurface surface(kWidth, kHeight);
    surface.SetOrigin(window.left, window.top);
    drawing::RepaintAll(*scene.circuit, surface, *scene.index);
    const TRecordsInRect& found = scene.index->Find(window);
    if (found.gates.empty()) {
        state.SkipWithError("no gate in the window");
        return;
    }
    const TGate& gate = *found.gates.front();
    const int gateX = gate.m_x;
    const int gateY = gate.m_y;
    TSilentBoxes boxes;
    const std::string title = "Voltrix";
    ResetViewGestures();
    scene.circuit->SetMouseMode(0);
    int click = 0;
    for (auto _ : state) {
        // Empty space: a pixel left of the window, far from any record is not guaranteed, so
        // the gate's own centre and a point beside the window's corner take turns.
        const bool onGate = (++click & 1) != 0;
        const int x = onGate ? gateX : window.left + 1;
        const int y = onGate ? gateY : window.top + 1;
        TViewEditor editor(*scene.circuit, surface, *scene.index, boxes, title);
        editor.Press(x, y, false);
        editor.Release(x, y);
        benchmark::DoNotOptimize(editor.Changed());
    }
}

void RegisterAll() {
    const struct {
        const char* label;
        TGeneratorProfile profile;
    } profiles[] = {{"ordered", TGeneratorProfile::Ordered},
                    {"shuffled", TGeneratorProfile::Shuffled}};
    // By profile first, so that each circuit is generated once.
    for (const auto& [label, profile] : profiles) {
        for (int gates : {1000, 100000, 1000000}) {
            benchmark::RegisterBenchmark((std::string("BM_ScrollStep/") + label).c_str(),
                                         BM_ScrollStep, profile)
                ->Arg(gates)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(
                (std::string("BM_ScrollStepRedrawingAll/") + label).c_str(),
                BM_ScrollStepRedrawingAll, profile)
                ->Arg(gates)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark((std::string("BM_ClickInWindow/") + label).c_str(),
                                         BM_ClickInWindow, profile)
                ->Arg(gates)
                ->Unit(benchmark::kMicrosecond);
            benchmark::internal::Benchmark* zoom = benchmark::RegisterBenchmark(
                (std::string("BM_ZoomStep/") + label).c_str(), BM_ZoomStep, profile);
            for (int percent : {10, 25, 50, 100, 200, 400, 800}) {
                zoom->Args({gates, percent});
            }
            zoom->Unit(benchmark::kMillisecond);
            benchmark::internal::Benchmark* cold = benchmark::RegisterBenchmark(
                (std::string("BM_ZoomStepDrawingAll/") + label).c_str(), BM_ZoomStepDrawingAll,
                profile);
            benchmark::internal::Benchmark* prepare = benchmark::RegisterBenchmark(
                (std::string("BM_PrepareZoomStep/") + label).c_str(), BM_PrepareZoomStep, profile);
            for (int percent : {10, 25, 50}) {
                cold->Args({gates, percent});
            }
            for (int percent : {25, 50, 100}) {
                prepare->Args({gates, percent});
            }
            cold->Unit(benchmark::kMillisecond);
            benchmark::internal::Benchmark* afterIdle =
                benchmark::RegisterBenchmark((std::string("BM_ZoomStepAfterIdle/") + label).c_str(),
                                             BM_ZoomStepAfterIdle, profile);
            for (const auto& [from, to] :
                 {std::pair{100, 50}, std::pair{50, 25}, std::pair{25, 10}, std::pair{10, 25},
                  std::pair{25, 50}, std::pair{50, 100}}) {
                if (to < 100) {
                    afterIdle->Args({gates, from, to});
                }
            }
            afterIdle->Unit(benchmark::kMillisecond);
            prepare->Unit(benchmark::kMillisecond)->Iterations(1);
        }
    }
}

const bool kRegistered = (RegisterAll(), true);

} // namespace
