// How long the circuit operations take on large generated circuits of both profiles, named
// .../ordered/GATES and .../shuffled/GATES. Every circuit and text is generated once per
// profile and size, outside the timed loops.
#include "BenchProfiles.h"
#include "CircuitFile.h"
#include "CircuitGenerator.h"
#include "TCircuit.h"
#include "TFlatCircuit.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <unistd.h>

namespace {

// Times reading, writing, checking, running and stepping on both the pointer-linked TCircuit and
// the TFlatCircuit. The benchmarks draw their circuit, text or file from one shared cache,
// Fixture, which FixturePath extends with a file on disk; BM_Generate alone bypasses it. Several
// benchmarks change the cached TCircuit in place, so each must bring it into the state it needs
// and may assume nothing about what ran before. Registration happens in the initializer of
// kRegistered, and a benchmark whose result is wrong reports an error instead of a time.
constexpr unsigned kSeed = 20240611;

// One generated circuit per profile and size, with its file text and a file holding it.
struct TFixture {
    // Null until Fixture has generated the circuit; that null is the mark of an entry not yet
    // built.
    std::unique_ptr<TCircuit> circuit;
    std::string text;
    // Empty while no file has been saved; a non-empty path makes the destructor remove the file.
    std::string path;

    // The deleted copy constructor below suppresses the implicit default one, which the map's
    // operator[] needs to create an entry.
    TFixture() = default;
    // The fixture owns its file: with two holders of one path, the first to go would delete the
    // file under the other.
    TFixture(const TFixture&) = delete;
    TFixture& operator=(const TFixture&) = delete;
    ~TFixture() {
        if (!path.empty()) {
            // The overload with an error code does not throw; an exception leaving a destructor
            // would end the program.
            std::error_code ignored;
            std::filesystem::remove(path, ignored);
        }
    }
};

// The map is static, so entries live until the program exits normally and their files go then.
// References to map elements stay valid when other entries are added, so callers may keep them.
// Nothing locks the map, so calls must come from one thread at a time.
TFixture& Fixture(TGeneratorProfile profile, int gates) {
    static std::map<std::pair<TGeneratorProfile, int>, TFixture> fixtures;
    TFixture& fixture = fixtures[{profile, gates}];
    if (!fixture.circuit) {
        fixture.circuit = GenerateCircuit(kSeed, gates, profile);
        std::ostringstream out;
        // The text is taken right after generation, before a benchmark can change the circuit.
        WriteCircuit(out, *fixture.circuit, "bench.vtx");
        fixture.text = out.str();
    }
    return fixture;
}

// The fixture's file, written on first use.
const std::string& FixturePath(TGeneratorProfile profile, int gates) {
    TFixture& fixture = Fixture(profile, gates);
    if (fixture.path.empty()) {
        // The process id keeps simultaneous runs apart, the profile and size keep fixtures apart:
        // process 4321, Shuffled (1) and 10000 gates give a name ending in -4321-1-10000.vtx.
        const auto name = "voltrix-bench-" + std::to_string(::getpid()) + "-" +
                          std::to_string(int(profile)) + "-" + std::to_string(gates) + ".vtx";
        fixture.path = (std::filesystem::temp_directory_path() / name).string();
        if (!SaveToFile(*fixture.circuit, fixture.path)) {
            // An empty path tells the caller that saving failed, and lets the next call try again.
            fixture.path.clear();
        }
    }
    return fixture.path;
}

int Gates(const benchmark::State& state) {
    return int(state.range(0));
}

// Call it after the timed loop, when the iteration count is final. The total covers all rounds: 50
// iterations on 10,000 gates count 500,000 items, from which the library derives items per second.
void CountGates(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Generate(benchmark::State& state, TGeneratorProfile profile) {
    for (auto _ : state) {
        // The circuit dies at the end of each round, so its destruction is timed along with its
        // generation.
        auto circuit = GenerateCircuit(kSeed, Gates(state), profile);
        benchmark::DoNotOptimize(circuit.get());
    }
    CountGates(state);
}

void BM_ReadCircuit(benchmark::State& state, TGeneratorProfile profile) {
    const std::string& text = Fixture(profile, Gates(state)).text;
    for (auto _ : state) {
        // A new circuit each round keeps one reading from adding to the last; constructing and
        // destroying it is part of the time.
        TCircuit circuit;
        if (!ReadCircuit(text, circuit)) {
            state.SkipWithError("the generated text did not read back");
            // SkipWithError does not leave the loop by itself, so the break is needed.
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(text.size()));
    CountGates(state);
}

void BM_LoadFromFile(benchmark::State& state, TGeneratorProfile profile) {
    const std::string& path = FixturePath(profile, Gates(state));
    if (path.empty()) {
        state.SkipWithError("could not write the temporary circuit file");
        return;
    }
    for (auto _ : state) {
        TCircuit circuit;
        if (!LoadFromFile(circuit, path)) {
            state.SkipWithError("the generated file did not read back");
            break;
        }
    }
    CountGates(state);
}

void BM_WriteCircuit(benchmark::State& state, TGeneratorProfile profile) {
    const TCircuit& circuit = *Fixture(profile, Gates(state)).circuit;
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::ostringstream out;
        WriteCircuit(out, circuit, "bench.vtx");
        // view() gives the length without the copy of the text that str() would make.
        bytes = out.view().size();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(bytes));
    CountGates(state);
}

void BM_CheckIntegrity(benchmark::State& state, TGeneratorProfile profile) {
    TCircuit& circuit = *Fixture(profile, Gates(state)).circuit;
    for (auto _ : state) {
        circuit.CheckIntegrity();
        if (circuit.GetHasErrors()) {
            state.SkipWithError("the generated circuit has faults");
            break;
        }
    }
    CountGates(state);
}

void BM_ResetRun(benchmark::State& state, TGeneratorProfile profile) {
    TCircuit& circuit = *Fixture(profile, Gates(state)).circuit;
    for (auto _ : state) {
        // Without the Reset, later rounds would run on a circuit that already holds its values.
        circuit.Reset();
        if (circuit.Run() != 0) {
            state.SkipWithError("Run left gates without a value");
            break;
        }
    }
    CountGates(state);
}

void BM_LayoutLinkEnds(benchmark::State& state, TGeneratorProfile profile) {
    TCircuit& circuit = *Fixture(profile, Gates(state)).circuit;
    for (auto _ : state) {
        benchmark::DoNotOptimize(circuit.LayoutLinkEnds());
    }
    CountGates(state);
}

// Step Over to the end: each step scans the whole gate list, so a sequence is quadratic by
// design and is measured only on the smaller circuits.
// A whole Step Over sequence, as `voltrix-cli step` walks it.
void BM_StepAll(benchmark::State& state, TGeneratorProfile profile) {
    TCircuit& circuit = *Fixture(profile, Gates(state)).circuit;
    for (auto _ : state) {
        // Starts the sequence over for each round, since the last one stepped every gate; this
        // check is part of the time.
        circuit.CheckIntegrity();
        int steps = 0;
        circuit.StepAll([&](TGate&) { ++steps; });
        if (steps != Gates(state)) {
            state.SkipWithError("Step Over stopped before every gate was stepped");
            break;
        }
    }
    CountGates(state);
}

// One Step Over command: the choice scans the gate list, the evaluation the gate links.
void BM_SingleStep(benchmark::State& state, TGeneratorProfile profile) {
    TCircuit& circuit = *Fixture(profile, Gates(state)).circuit;
    circuit.CheckIntegrity();
    for (auto _ : state) {
        TStepChoice choice = circuit.ChooseStep();
        if (choice.status != TStepStatus::Ready) {
            // The sequence has run out, about once in as many steps as there are gates. Restarting
            // it is kept out of the time, but both calls of ChooseStep count.
            state.PauseTiming();
            circuit.CheckIntegrity();
            state.ResumeTiming();
            choice = circuit.ChooseStep();
        }
        circuit.CompleteStep(*choice.gate);
    }
}

// What opening a circuit and running it costs: read, check, run.
void BM_ReadCheckRun(benchmark::State& state, TGeneratorProfile profile) {
    const std::string& text = Fixture(profile, Gates(state)).text;
    for (auto _ : state) {
        TCircuit circuit;
        ReadCircuit(text, circuit);
        circuit.CheckIntegrity();
        // Run is reached only when the check found no errors.
        if (circuit.GetHasErrors() || circuit.Run() != 0) {
            state.SkipWithError("the circuit read back did not check and run cleanly");
            break;
        }
    }
    CountGates(state);
}

// The commands that never draw: the flat form read from the text, checked and run, as
// `voltrix-cli run` does it; from 10,000 to 1,000,000 gates, so that the cost per gate
// (items per second) can be compared across the sizes.
void BM_ReadFlatCircuit(benchmark::State& state, TGeneratorProfile profile) {
    const std::string& text = Fixture(profile, Gates(state)).text;
    for (auto _ : state) {
        TFlatCircuit circuit;
        if (!ReadFlatCircuit(text, circuit)) {
            state.SkipWithError("the generated text did not read back");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(text.size()));
    CountGates(state);
}

void BM_LoadFlatCheckRun(benchmark::State& state, TGeneratorProfile profile) {
    const std::string& path = FixturePath(profile, Gates(state));
    if (path.empty()) {
        state.SkipWithError("the fixture file could not be written");
        return;
    }
    for (auto _ : state) {
        TFlatCircuit circuit;
        std::vector<std::string> faults;
        std::vector<std::uint8_t> values;
        // The order matters: || stops at the first failure, so only a loaded circuit is checked
        // and only one that passed is run.
        if (!LoadFlatFromFile(path, circuit) ||
            CheckFlatCircuit(circuit, faults) != TCompileOutcome::Passed ||
            RunFlatCircuit(circuit, values) != 0) {
            state.SkipWithError("the circuit read back did not check and run cleanly");
            break;
        }
    }
    CountGates(state);
}

void BM_FlatStepAll(benchmark::State& state, TGeneratorProfile profile) {
    TFlatCircuit circuit;
    if (!ReadFlatCircuit(Fixture(profile, Gates(state)).text, circuit)) {
        state.SkipWithError("the generated text did not read back");
        return;
    }
    for (auto _ : state) {
        int steps = 0;
        // Nothing resets the circuit between rounds, so each call must begin from the first step
        // again; the count below verifies that.
        StepFlatCircuit(circuit, [&](int, int) { ++steps; });
        if (steps != Gates(state)) {
            state.SkipWithError("Step Over stopped before every gate was stepped");
            break;
        }
    }
    CountGates(state);
}

// Separate from RegisterForBothProfiles because the sizes go up to 1,000,000 gates and wall-clock
// time is measured: CPU time of the main thread would miss work done on other threads.
void RegisterFlat(const char* name, TProfileBenchmark bench) {
    for (const auto& [label, profile] : {std::pair{"ordered", TGeneratorProfile::Ordered},
                                         std::pair{"shuffled", TGeneratorProfile::Shuffled}}) {
        benchmark::RegisterBenchmark((std::string(name) + "/" + label).c_str(), bench, profile)
            ->Arg(10000)
            ->Arg(100000)
            ->Arg(1000000)
            ->UseRealTime() // the reading of a large file runs on more threads than this one
            ->Unit(benchmark::kMillisecond);
    }
}

// The lambda runs during static initialization, before main, so the benchmarks are known by the
// time the library looks for them. Its value serves only to give the initializer a variable. A new
// benchmark has to be added here to run at all.
[[maybe_unused]] const bool kRegistered = [] {
    RegisterForBothProfiles("BM_Generate", BM_Generate, benchmark::kMillisecond);
    RegisterForBothProfiles("BM_ReadCircuit", BM_ReadCircuit, benchmark::kMillisecond);
    RegisterForBothProfiles("BM_LoadFromFile", BM_LoadFromFile, benchmark::kMillisecond);
    RegisterForBothProfiles("BM_WriteCircuit", BM_WriteCircuit, benchmark::kMillisecond);
    RegisterForBothProfiles("BM_CheckIntegrity", BM_CheckIntegrity, benchmark::kMillisecond);
    RegisterForBothProfiles("BM_ResetRun", BM_ResetRun, benchmark::kMillisecond);
    RegisterForBothProfiles("BM_LayoutLinkEnds", BM_LayoutLinkEnds, benchmark::kMillisecond);
    RegisterForBothProfiles("BM_ReadCheckRun", BM_ReadCheckRun, benchmark::kMillisecond);
    RegisterForBothProfiles("BM_StepAll", BM_StepAll, benchmark::kMillisecond);
    // One iteration is a single step rather than a whole pass, hence the finer unit.
    RegisterForBothProfiles("BM_SingleStep", BM_SingleStep, benchmark::kMicrosecond);
    RegisterFlat("BM_ReadFlatCircuit", BM_ReadFlatCircuit);
    RegisterFlat("BM_LoadFlatCheckRun", BM_LoadFlatCheckRun);
    RegisterFlat("BM_FlatStepAll", BM_FlatStepAll);
    return true;
}();

} // namespace
