// What one gesture costs in a large circuit's window, through the editor as the window drives
// it, with what the editor draws on the window's picture: a click on a gate (press and
// release), a Shift+click that adds a gate, one step of the selection rectangle and its
// release, one step of a gate drag (the first step apart, which finds the gate's links), a Delete
// of one free gate (the last of the list, or one in its middle), and a Step Over of a compiled
// circuit (the first one after Compile apart, which makes the queue of ready gates). On generated
// circuits of both profiles, 1920 x 1080 window at the origin, with an edit history as the window's
// document keeps one. Each figure is the time of the gesture alone, the gestures that set it up
// left out.
#include "BenchProfiles.h"
#include "CircuitDrawing.h"
#include "CircuitGenerator.h"
#include "CompileCheck.h"
#include "ElementEdits.h"
#include "GateKind.h"
#include "TCircuit.h"
#include "TEditHistory.h"
#include "TKeptLinks.h"
#include "TMessageBoxes.h"
#include "TSpatialIndex.h"
#include "TSurface.h"
#include "TViewEditor.h"
#include "TViewGestures.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

const std::string kAppTitle = "Voltrix";
constexpr unsigned kSeed = 20261221;
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
// Left of the first column of input elements: nothing lies here.
constexpr int kEmptyX = 30;
constexpr int kEmptyY = 300;

class TSilentBoxes : public TMessageBoxes {
public:
    int Show(const std::string&, const std::string&, TBoxIcon, TBoxButtons) override {
        return BoxOk;
    }
};

// A generated circuit in its window: the picture drawn, the index built, a history attached,
// and two gates the window shows, well apart.
struct TGestureScene {
    TGeneratorProfile profile;
    int gates;
    std::unique_ptr<TCircuit> circuit;
    TSurface surface{kWidth, kHeight};
    TSpatialIndex index;
    TEditHistory history;
    TSilentBoxes boxes;
    TGate* first = nullptr;
    TGate* second = nullptr;

    TGestureScene(TGeneratorProfile p, int n)
        : profile(p), gates(n), circuit(GenerateCircuit(kSeed, n, p)) {
        circuit->SetSaved(1);
        history.Attach(*circuit);
        drawing::RepaintAll(*circuit, surface, index);
        for (TGate* gate : circuit->Gates()) {
            if (gate->m_x < 400 || gate->m_x > kWidth - 300 || gate->m_y < 200 ||
                gate->m_y > kHeight - 200) {
                continue;
            }
            if (!first) {
                first = gate;
            } else if (std::abs(gate->m_x - first->m_x) > 300) {
                second = gate;
                break;
            }
        }
        ResetViewGestures();
    }
    ~TGestureScene() { history.Detach(); }

    void Edit(const std::function<void(TViewEditor&)>& gesture) {
        TViewEditor editor(*circuit, surface, index, boxes, kAppTitle);
        gesture(editor);
        benchmark::DoNotOptimize(editor.Changed());
    }
    void Click(int x, int y, bool shift = false) {
        Edit([&](TViewEditor& e) {
            e.Press(x, y, shift);
            e.Release(x, y);
        });
    }
};

// One scene at a time: the benchmarks of one circuit run one after the other.
TGestureScene& SceneFor(TGeneratorProfile profile, int gates) {
    static std::unique_ptr<TGestureScene> scene;
    if (!scene || scene->profile != profile || scene->gates != gates) {
        scene.reset();
        scene = std::make_unique<TGestureScene>(profile, gates);
    }
    return *scene;
}

// Runs `timed` once per iteration and reports its time alone; `untimed` sets it up.
template <class Untimed, class Timed>
void TimeGesture(benchmark::State& state, Untimed untimed, Timed timed) {
    for (auto _ : state) {
        untimed();
        const auto start = std::chrono::steady_clock::now();
        timed();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}

void BM_Click(benchmark::State& state, TGeneratorProfile profile) {
    TGestureScene& s = SceneFor(profile, int(state.range(0)));
    int turn = 0;
    TimeGesture(
        state, [] {},
        [&] {
            const TGate& gate = ++turn % 2 == 0 ? *s.first : *s.second;
            s.Click(gate.m_x, gate.m_y);
        });
}

void BM_ShiftClick(benchmark::State& state, TGeneratorProfile profile) {
    TGestureScene& s = SceneFor(profile, int(state.range(0)));
    TimeGesture(
        state, [&] { s.Click(s.first->m_x, s.first->m_y); },
        [&] { s.Click(s.second->m_x, s.second->m_y, true); });
}

void BM_RubberBandStep(benchmark::State& state, TGeneratorProfile profile) {
    TGestureScene& s = SceneFor(profile, int(state.range(0)));
    s.Edit([](TViewEditor& e) { e.Press(kEmptyX, kEmptyY, false); });
    int step = 0;
    TimeGesture(
        state, [] {},
        [&] {
            ++step;
            s.Edit([&](TViewEditor& e) { e.Motion(1500 + (step & 1), 900 + (step & 1), true); });
        });
    s.Edit([](TViewEditor& e) { e.Release(kEmptyX, kEmptyY); });
}

// The rectangle comes off and selects the few dozen elements inside it.
void BM_RubberBandRelease(benchmark::State& state, TGeneratorProfile profile) {
    TGestureScene& s = SceneFor(profile, int(state.range(0)));
    TimeGesture(
        state,
        [&] {
            s.Click(kEmptyX, kEmptyY);
            s.Edit([](TViewEditor& e) {
                e.Press(kEmptyX, 100, false);
                e.Motion(700, 600, true);
            });
        },
        [&] { s.Edit([](TViewEditor& e) { e.Release(700, 600); }); });
}

// Steps of a gate drag; with `first`, each one as the first step of a drag, which finds the
// links that move with the gate.
void DragSteps(benchmark::State& state, TGeneratorProfile profile, bool first) {
    TGestureScene& s = SceneFor(profile, int(state.range(0)));
    TGate& gate = *s.first;
    s.Click(kEmptyX, kEmptyY);
    s.Edit([&](TViewEditor& e) { e.Press(gate.m_x, gate.m_y, false); });
    const int x = gate.m_x;
    const int y = gate.m_y;
    int step = 0;
    TimeGesture(
        state,
        [&] {
            if (first) {
                s.circuit->KeptLinks().LetGo();
            }
        },
        [&] {
            ++step;
            s.Edit([&](TViewEditor& e) { e.Motion(x + (step & 1), y + (step & 1), true); });
        });
    s.Edit([&](TViewEditor& e) { e.Release(x, y); });
}

void BM_DragStep(benchmark::State& state, TGeneratorProfile profile) {
    DragSteps(state, profile, false);
}

void BM_FirstDragStep(benchmark::State& state, TGeneratorProfile profile) {
    DragSteps(state, profile, true);
}

// A free gate placed on empty space and clicked, then the Delete key.
void BM_DeleteOneElement(benchmark::State& state, TGeneratorProfile profile) {
    TGestureScene& s = SceneFor(profile, int(state.range(0)));
    TimeGesture(
        state,
        [&] {
            ArmPlacement(*s.circuit, AND);
            s.Click(kEmptyX, kEmptyY);
            s.Click(kEmptyX, kEmptyY);
        },
        [&] { s.Edit([](TViewEditor& e) { e.Delete(); }); });
}

// The same with the gate put in the middle of the gate list, as an undo puts a gate back:
// taking it out moves the half of the list behind it.
void BM_DeleteOneElementMidList(benchmark::State& state, TGeneratorProfile profile) {
    TGestureScene& s = SceneFor(profile, int(state.range(0)));
    TimeGesture(
        state,
        [&] {
            TCircuit::TPlaced<TGate> placed;
            auto gate = std::make_unique<TGate>(AND);
            gate->m_id = s.circuit->LargestGateId() + 1;
            gate->m_x = kEmptyX;
            gate->m_y = kEmptyY;
            placed.emplace_back(s.circuit->Gates().GetCount() / 2, std::move(gate));
            s.circuit->InsertGates(std::move(placed));
            s.Click(kEmptyX, kEmptyY);
        },
        [&] { s.Edit([](TViewEditor& e) { e.Delete(); }); });
}

// Step Over as the frame makes it: the choice, then the step drawn on the picture. Compile
// when every gate has been stepped, and the first step after it, are left out.
void BM_StepOver(benchmark::State& state, TGeneratorProfile profile) {
    TGestureScene& s = SceneFor(profile, int(state.range(0)));
    const auto step = [&] {
        const TStepOver over = ChooseStepOver(*s.circuit);
        drawing::StepAndRedraw(*s.circuit, s.surface, over);
        return over.choice.status == TStepStatus::Ready;
    };
    const auto compile = [&] {
        CompileCircuit(*s.circuit);
        drawing::RepaintAll(*s.circuit, s.surface, s.index);
        step();
    };
    compile();
    TimeGesture(
        state,
        [&] {
            if (s.circuit->GetStepCount() + 1 >= s.circuit->Gates().GetCount()) {
                compile();
            }
        },
        [&] { benchmark::DoNotOptimize(step()); });
}

// The first Step Over after a Compile.
void BM_FirstStepOver(benchmark::State& state, TGeneratorProfile profile) {
    TGestureScene& s = SceneFor(profile, int(state.range(0)));
    TimeGesture(
        state, [&] { CompileCircuit(*s.circuit); },
        [&] {
            const TStepOver over = ChooseStepOver(*s.circuit);
            drawing::StepAndRedraw(*s.circuit, s.surface, over);
        });
    drawing::RepaintAll(*s.circuit, s.surface, s.index);
}

void Register() {
    const struct {
        const char* label;
        TGeneratorProfile profile;
    } profiles[] = {{"ordered", TGeneratorProfile::Ordered},
                    {"shuffled", TGeneratorProfile::Shuffled}};
    const struct {
        const char* name;
        TProfileBenchmark bench;
    } gestures[] = {{"BM_Click", BM_Click},
                    {"BM_ShiftClick", BM_ShiftClick},
                    {"BM_RubberBandStep", BM_RubberBandStep},
                    {"BM_RubberBandRelease", BM_RubberBandRelease},
                    {"BM_DragStep", BM_DragStep},
                    {"BM_FirstDragStep", BM_FirstDragStep},
                    {"BM_DeleteOneElement", BM_DeleteOneElement},
                    {"BM_DeleteOneElementMidList", BM_DeleteOneElementMidList},
                    {"BM_StepOver", BM_StepOver},
                    {"BM_FirstStepOver", BM_FirstStepOver}};
    // Circuit by circuit, so that each is generated once.
    for (const int gates : {1000, 100000, 1000000}) {
        for (const auto& [label, profile] : profiles) {
            for (const auto& [name, bench] : gestures) {
                const std::string fullName = std::string(name) + "/" + label;
                benchmark::internal::Benchmark* registered =
                    benchmark::RegisterBenchmark(fullName.c_str(), bench, profile)
                        ->Args({gates})
                        ->UseManualTime()
                        ->Unit(benchmark::kMicrosecond);
                // Few runs of the first step: each needs a Compile first.
                if (bench == BM_FirstStepOver) {
                    registered->Iterations(gates >= 1000000 ? 3 : 10);
                }
                RepeatWithMinMax(registered, 5);
            }
        }
    }
}

const int kRegistered = (Register(), 0);

} // namespace
