// What undo, redo and paste cost in a large circuit's window: the drag of one gate undone and
// redone, Select All with Delete and with Cut, each undone and redone, the memory of 10,000
// single-element steps, and a paste of 1,000 elements, on generated circuits of 100,000 gates
// (the sizes are the benchmarks' arguments) in a 1920 x 1080 window. The model's work and the
// drawing of what changed are timed apart where both are asked for.
#include "CircuitDrawing.h"
#include "CircuitGenerator.h"
#include "CircuitPiece.h"
#include "ElementEdits.h"
#include "GateKind.h"
#include "TCircuit.h"
#include "TEditHistory.h"
#include "TMessageBoxes.h"
#include "TSpatialIndex.h"
#include "TSurface.h"
#include "TViewEditor.h"
#include "TViewGestures.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

const std::string kAppTitle = "Voltrix";
constexpr unsigned kSeed = 20261221;
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

class TSilentBoxes : public TMessageBoxes {
public:
    int Show(const std::string&, const std::string&, TBoxIcon, TBoxButtons) override {
        return BoxOk;
    }
};

// A generated circuit in its window, with a history.
struct TScene {
    std::unique_ptr<TCircuit> circuit;
    TSurface surface{kWidth, kHeight};
    TSpatialIndex index;
    TEditHistory history;
    TSilentBoxes boxes;

    explicit TScene(int gates) : circuit(GenerateCircuit(kSeed, gates)) {
        circuit->SetSaved(1);
        history.Attach(*circuit);
        drawing::RepaintAll(*circuit, surface, index);
        ResetViewGestures();
    }

    template <class F> void Edit(F&& gesture) {
        TViewEditor editor(*circuit, surface, index, boxes, kAppTitle);
        gesture(editor);
    }
    // The first gate in the window, dragged 40 pixels right and 30 down by the mouse.
    void DragAGate() {
        TGate* gate = nullptr;
        for (TGate* candidate : circuit->Gates()) {
            if (candidate->m_x > 200 && candidate->m_x < kWidth - 200 && candidate->m_y > 200 &&
                candidate->m_y < kHeight - 200) {
                gate = candidate;
                break;
            }
        }
        const int x = gate->m_x;
        const int y = gate->m_y;
        Edit([&](TViewEditor& e) { e.Press(x, y, false); });
        Edit([&](TViewEditor& e) { e.Motion(x + 20, y + 15, true); });
        Edit([&](TViewEditor& e) { e.Motion(x + 40, y + 30, true); });
        Edit([&](TViewEditor& e) { e.Release(x + 40, y + 30); });
    }
    void Show(const TPixelRect& area) { drawing::RepaintRect(*circuit, surface, index, area); }
};

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The last step undone, then redone, each drawn in the window and timed.
void UndoThenRedo(TScene& scene, double& undo, double& redo) {
    auto start = std::chrono::steady_clock::now();
    scene.Show(scene.history.Undo().area);
    undo += Seconds(start);
    start = std::chrono::steady_clock::now();
    scene.Show(scene.history.Redo().area);
    redo += Seconds(start);
}

// Undo then redo of one gate's drag (each iteration both); the model's work only, then with
// the window's redraw.
void BM_UndoRedoDragModel(benchmark::State& state) {
    TScene scene(int(state.range(0)));
    scene.DragAGate();
    for (auto _ : state) {
        benchmark::DoNotOptimize(scene.history.Undo().area);
        benchmark::DoNotOptimize(scene.history.Redo().area);
    }
}
BENCHMARK(BM_UndoRedoDragModel)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_UndoRedoDragDrawn(benchmark::State& state) {
    TScene scene(int(state.range(0)));
    scene.DragAGate();
    for (auto _ : state) {
        scene.Show(scene.history.Undo().area);
        scene.Show(scene.history.Redo().area);
    }
}
BENCHMARK(BM_UndoRedoDragDrawn)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The first undo after a drag: the click that began the drag left the selection known, so the
// undo need not look at every record for what else is selected; the model's work only.
void BM_FirstUndoAfterDrag(benchmark::State& state) {
    TScene scene(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        scene.DragAGate();
        state.ResumeTiming();
        benchmark::DoNotOptimize(scene.history.Undo().area);
    }
}
BENCHMARK(BM_FirstUndoAfterDrag)
    ->Arg(1000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(200);

// Select All, then Delete or Cut, undo and redo, each timed on its own (the window's drawing
// included), one round per iteration; the circuit is back as it was after each.
void SelectAllThen(benchmark::State& state, bool cut) {
    TScene scene(int(state.range(0)));
    double select = 0, remove = 0, undo = 0, redo = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        drawing::SelectAll(*scene.circuit, scene.surface, scene.index);
        select += Seconds(start);
        start = std::chrono::steady_clock::now();
        if (cut) {
            scene.Show(CutSelection(*scene.circuit, &scene.history, "piece").area);
        } else {
            scene.Edit([](TViewEditor& e) { e.Delete(); });
        }
        remove += Seconds(start);
        UndoThenRedo(scene, undo, redo);
        state.PauseTiming();
        scene.history.Undo();
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["select_ms"] = 1e3 * select / n;
    state.counters[cut ? "cut_ms" : "delete_ms"] = 1e3 * remove / n;
    state.counters["undo_ms"] = 1e3 * undo / n;
    state.counters["redo_ms"] = 1e3 * redo / n;
    state.counters["steps"] = double(scene.history.StepCount());
}

void BM_SelectAllDelete(benchmark::State& state) {
    SelectAllThen(state, false);
}
BENCHMARK(BM_SelectAllDelete)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SelectAllCut(benchmark::State& state) {
    SelectAllThen(state, true);
}
BENCHMARK(BM_SelectAllCut)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

// Delete of every element of a circuit of free gates, where nothing refuses.
void BM_SelectAllDeleteFreeGates(benchmark::State& state) {
    const int count = int(state.range(0));
    double remove = 0, undo = 0, redo = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TScene scene(0);
        for (int i = 0; i < count; ++i) {
            auto gate = std::make_unique<TGate>(i % 8);
            gate->m_id = i + 1;
            gate->m_x = 40 + 70 * (i % 400);
            gate->m_y = 40 + 70 * (i / 400);
            scene.circuit->AppendGate(std::move(gate));
        }
        scene.history.Attach(*scene.circuit);
        drawing::RepaintAll(*scene.circuit, scene.surface, scene.index);
        drawing::SelectAll(*scene.circuit, scene.surface, scene.index);
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        scene.Edit([](TViewEditor& e) { e.Delete(); });
        remove += Seconds(start);
        UndoThenRedo(scene, undo, redo);
    }
    const double n = double(state.iterations());
    state.counters["delete_ms"] = 1e3 * remove / n;
    state.counters["undo_ms"] = 1e3 * undo / n;
    state.counters["redo_ms"] = 1e3 * redo / n;
}
BENCHMARK(BM_SelectAllDeleteFreeGates)
    ->Arg(1000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// The history of 10,000 placements, and of 1,000 drags of one gate with its links; the bytes
// the steps hold, by their own count and by what the allocator gets back when they go.
void HistoryOf(benchmark::State& state, bool drags) {
    const int steps = drags ? 1000 : 10000;
    for (auto _ : state) {
        state.PauseTiming();
        TScene scene(int(state.range(0)));
        state.ResumeTiming();
        TGate& gate = *scene.circuit->Gates().GetAt(scene.circuit->Gates().GetCount() / 2);
        for (int i = 0; i < steps; ++i) {
            scene.history.Begin(drags ? "Move" : "Place AND gate");
            if (drags) {
                MoveElement(*scene.circuit, gate, gate.m_x + 1, gate.m_y);
            } else {
                ArmPlacement(*scene.circuit, AND);
                PlaceElement(*scene.circuit, 100 + i % 1000, 100 + i / 1000);
            }
            scene.history.End();
        }
        state.PauseTiming();
        state.counters["steps"] = double(scene.history.StepCount());
        state.counters["history_MB"] = double(scene.history.Bytes()) / 1e6;
        // What the allocator gets back when the steps go.
        const double heap = double(mallinfo2().uordblks);
        scene.history.Detach();
        state.counters["history_heap_MB"] = (heap - double(mallinfo2().uordblks)) / 1e6;
        state.ResumeTiming();
    }
}

void BM_HistoryOfPlacements(benchmark::State& state) {
    HistoryOf(state, false);
}
BENCHMARK(BM_HistoryOfPlacements)
    ->Arg(1000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_HistoryOfDrags(benchmark::State& state) {
    HistoryOf(state, true);
}
BENCHMARK(BM_HistoryOfDrags)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

// A piece of 1,000 elements (a block of the circuit's first gates and their inputs, with the
// links between them) pasted into the circuit and drawn in the window; undone, untimed, after
// each.
void BM_PasteThousand(benchmark::State& state) {
    TScene scene(int(state.range(0)));
    int selected = 0;
    for (TInput* input : scene.circuit->Inputs()) {
        if (selected == 300) {
            break;
        }
        input->m_selected = 1;
        ++selected;
    }
    for (TGate* gate : scene.circuit->Gates()) {
        if (selected == 1000) {
            break;
        }
        gate->m_selected = 1;
        ++selected;
    }
    const std::string piece = SelectedPieceText(*scene.circuit, "piece");
    const TPiecePoint at{kWidth / 2, kHeight / 2};
    int elements = 0;
    for (auto _ : state) {
        const TPasteOutcome pasted = PasteText(*scene.circuit, &scene.history, piece, &at, 0);
        scene.Show(pasted.area);
        elements = pasted.elements;
        state.PauseTiming();
        scene.history.Undo();
        state.ResumeTiming();
    }
    state.counters["elements"] = elements;
}
BENCHMARK(BM_PasteThousand)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
