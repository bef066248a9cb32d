// How long one step of a mouse gesture takes in the circuit window: a gate with 10 links
// dragged by one pixel, and the selection rectangle grown by one pixel, on a 10,000-gate
// circuit in a 1920 x 1080 window. Each step draws only what it changes.
#include "BenchProfiles.h"
#include "CircuitDrawing.h"
#include "CircuitGenerator.h"
#include "ElementEdits.h"
#include "GateDrawing.h"
#include "TCircuit.h"
#include "TMessageBoxes.h"
#include "TSpatialIndex.h"
#include "TSurface.h"
#include "TViewEditor.h"
#include "TViewGestures.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

const std::string kAppTitle = "Voltrix";

constexpr unsigned kSeed = 20240611;
constexpr int kGates = 10000;
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kDraggedLinks = 10;

// No step here shows a message.
class TSilentBoxes : public TMessageBoxes {
public:
    int Show(const std::string&, const std::string&, TBoxIcon, TBoxButtons) override {
        return BoxOk;
    }
};

int LinkCount(const TCircuit& circuit, const TGate& gate) {
    const TElementLinks links = LinksMovedWith(circuit, gate);
    return int(links.inputLinks.size() + links.gateLinks.size());
}

// The generated circuit drawn in the window, and a gate inside it with exactly 10 links:
// gate links to further gates are added until it has them.
struct TDragScene {
    std::unique_ptr<TCircuit> circuit = GenerateCircuit(kSeed, kGates);
    TSurface surface{kWidth, kHeight};
    TSpatialIndex index;
    TGate* gate = nullptr;

    TDragScene() {
        std::vector<TGate*> inWindow;
        for (TGate* candidate : circuit->Gates()) {
            if (candidate->m_x > 200 && candidate->m_x < kWidth - 200 && candidate->m_y > 200 &&
                candidate->m_y < kHeight - 200) {
                inWindow.push_back(candidate);
            }
        }
        gate = inWindow.front();
        for (TGate* target : inWindow) {
            if (LinkCount(*circuit, *gate) >= kDraggedLinks) {
                break;
            }
            if (target == gate || circuit->GateLinkExists(*gate, *target) ||
                circuit->GateLinkExists(*target, *gate)) {
                continue;
            }
            circuit->AddGateLink(std::make_unique<TGateLink>(gate, target));
            ++target->m_inputCount;
        }
        circuit->LayoutLinkEnds();
        drawing::RepaintAll(*circuit, surface, index);
        drawing::Select(*gate, surface);
        circuit->SetMouseMode(0);
        circuit->SetDragging(1);
    }
};

void BM_GateDragStep(benchmark::State& state) {
    static TDragScene scene;
    TSilentBoxes boxes;
    ResetViewGestures();
    if (LinkCount(*scene.circuit, *scene.gate) != kDraggedLinks) {
        state.SkipWithError("no gate with 10 links");
        return;
    }
    const int x = scene.gate->m_x;
    const int y = scene.gate->m_y;
    int step = 0;
    for (auto _ : state) {
        TViewEditor editor(*scene.circuit, scene.surface, scene.index, boxes, kAppTitle);
        ++step;
        editor.Motion(x + (step & 1), y + (step & 1), true);
        benchmark::DoNotOptimize(editor.Changed());
    }
}
BENCHMARK(BM_GateDragStep)->Apply(AddMinMax);

void BM_RubberBandStep(benchmark::State& state) {
    static TDragScene scene;
    TSilentBoxes boxes;
    ResetViewGestures();
    scene.circuit->SetDragging(0);
    g_anchorX = 100;
    g_anchorY = 100;
    int step = 0;
    for (auto _ : state) {
        TViewEditor editor(*scene.circuit, scene.surface, scene.index, boxes, kAppTitle);
        ++step;
        editor.Motion(1500 + (step & 1), 900 + (step & 1), true);
        benchmark::DoNotOptimize(editor.Changed());
    }
}
BENCHMARK(BM_RubberBandStep)->Apply(AddMinMax);

} // namespace
