// How long import takes on generated netlists of 1,000 to 100,000 gates: reading the text,
// building and laying out the circuit, and the whole command with the .vtx file written.
#include "CircuitFile.h"
#include "FileIo.h"
#include "NetlistCircuit.h"
#include "NetlistGenerator.h"
#include "NetlistReader.h"
#include "RunCli.h"
#include "TCircuit.h"
#include "TFileError.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <sstream>

#include <unistd.h>

namespace {

constexpr unsigned kSeed = 20261221;

const std::string& Text(int gates) {
    // Kept for the whole process, so each size is generated once. A map's entries do not move when
    // others are added, so references handed out earlier stay valid.
    static std::map<int, std::string> texts;
    std::string& text = texts[gates];
    if (text.empty()) {
        text = GenerateBenchNetlist(kSeed, gates);
    }
    return text;
}

std::string ScratchPath(const std::string& name) {
    // The process id keeps two runs at the same time from sharing files.
    return (std::filesystem::temp_directory_path() /
            ("voltrix-netlist-bench-" + std::to_string(getpid()) + "-" + name))
        .string();
}

void ReadNetlist(benchmark::State& state) {
    // Taken before the loop, so generating the text is not timed.
    const std::string& text = Text(int(state.range(0)));
    for (auto _ : state) {
        // A new netlist for each pass, so no pass adds to the last one's result; making and
        // destroying it is part of the time.
        TNetlist netlist;
        TNetlistProblem problem;
        benchmark::DoNotOptimize(ReadBench(text, netlist, problem));
    }
}

void BuildAndLayOut(benchmark::State& state) {
    TNetlist netlist;
    TNetlistProblem problem;
    ReadBench(Text(int(state.range(0))), netlist, problem);
    // Declared outside the loop so that the counters below can show the last pass's figures.
    TNetlistFigures figures;
    for (auto _ : state) {
        TCircuit circuit;
        std::vector<TNetlistWarning> warnings;
        benchmark::DoNotOptimize(BuildNetlistCircuit(netlist, {}, circuit, warnings, figures));
    }
    state.counters["crossings"] = double(figures.crossings);
    state.counters["columns"] = figures.columns;
    state.counters["width"] = figures.width;
    state.counters["height"] = figures.height;
}

// voltrix-cli import NETLIST -o OUT.vtx as a whole, from the file to the file.
void ImportCommand(benchmark::State& state) {
    const int gates = int(state.range(0));
    const std::string in = ScratchPath(std::to_string(gates) + ".bench");
    const std::string out = ScratchPath(std::to_string(gates) + ".vtx");
    TFileError error;
    // The input file is written before the loop and stays out of the timing.
    if (ReplaceFile(in, Text(gates), &error) != 1) {
        state.SkipWithError(error.Text().c_str());
        return;
    }
    for (auto _ : state) {
        std::ostringstream messages;
        std::ostringstream errors;
        if (RunCli({"import", in, "-o", out}, messages, errors) != 0) {
            state.SkipWithError(errors.str().c_str());
            // Leaves the loop rather than the function, so the scratch files are still removed.
            // Removing an output that was never written is no error.
            break;
        }
    }
    std::filesystem::remove(in);
    std::filesystem::remove(out);
}

BENCHMARK(ReadNetlist)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BuildAndLayOut)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(ImportCommand)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
