// How long truth tables and equivalence checks take: 2^16 and 2^20 rows, from circuits of 100
// and 1,000 gates with 16 and 20 input elements. The circuits and their files are made once
// per size, outside the timed loops.
#include "CircuitFile.h"
#include "RunCli.h"
#include "TCircuit.h"
#include "TWordEvaluator.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <ostream>
#include <random>
#include <streambuf>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <unistd.h>

namespace {

// A valid circuit of `gates` gates over `variables` input elements: each input feeds a buffer,
// and every later gate takes two to four inputs (NOT and BUFFER one) from gates before it.
std::unique_ptr<TCircuit> TableCircuit(int gates, int variables) {
    std::mt19937 rng(20240611u + unsigned(gates));
    auto circuit = std::make_unique<TCircuit>();
    std::vector<TGate*> list;
    auto link = [&](TGate* source, TGate* target) {
        ++target->m_inputCount;
        circuit->AddGateLink(std::make_unique<TGateLink>(source, target));
    };
    for (int i = 0; i < gates; ++i) {
        const int kind = i < variables ? BUFFER : int(rng() % 8);
        TGate* gate = circuit->AddGate(std::make_unique<TGate>(kind));
        gate->m_x = 200 + 160 * (i / 20);
        gate->m_y = 100 + 100 * (i % 20);
        if (i < variables) {
            TInput* input = circuit->AddInput(std::make_unique<TInput>(kTrue));
            input->m_x = 100;
            input->m_y = gate->m_y;
            ++gate->m_inputCount;
            circuit->AddInputLink(std::make_unique<TInputLink>(input, gate));
        } else {
            const int arity = IsOneInputKind(kind) ? 1 : 2 + int(rng() % 3);
            for (int k = 0; k < arity; ++k) {
                link(list[rng() % list.size()], gate);
            }
        }
        list.push_back(gate);
    }
    circuit->LayoutLinkEnds();
    return circuit;
}

struct TFixture {
    std::unique_ptr<TCircuit> circuit;
    std::string path;

    TFixture() = default;
    TFixture(const TFixture&) = delete;
    TFixture& operator=(const TFixture&) = delete;
    ~TFixture() {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
};

// The circuit for the benchmark's gates and rows (2^variables).
TFixture& Fixture(const benchmark::State& state) {
    static std::map<std::pair<int, int>, TFixture> fixtures;
    const int gates = int(state.range(0));
    const int variables = int(state.range(1));
    TFixture& fixture = fixtures[{gates, variables}];
    if (!fixture.circuit) {
        fixture.circuit = TableCircuit(gates, variables);
        const auto name = "voltrix-table-bench-" + std::to_string(::getpid()) + "-" +
                          std::to_string(gates) + "-" + std::to_string(variables) + ".vtx";
        fixture.path = (std::filesystem::temp_directory_path() / name).string();
        SaveToFile(*fixture.circuit, fixture.path);
        fixture.circuit->CheckIntegrity();
    }
    return fixture;
}

// Standard output that goes nowhere, as a table piped to a program that only counts.
class TNullBuffer : public std::streambuf {
protected:
    std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
    int overflow(int c) override { return c; }
};

std::uint64_t Rows(const benchmark::State& state) {
    return std::uint64_t(1) << state.range(1);
}

void CountRows(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * std::int64_t(Rows(state)));
}

// Working out the order once.
void BM_EvaluationOrder(benchmark::State& state) {
    const TCircuit& circuit = *Fixture(state).circuit;
    for (auto _ : state) {
        TWordEvaluator evaluator(circuit);
        benchmark::DoNotOptimize(&evaluator);
    }
}

// Every row evaluated, 64 at a time, after the order is worked out.
void BM_EvaluateRows(benchmark::State& state) {
    TWordEvaluator evaluator(*Fixture(state).circuit);
    const int variables = evaluator.InputCount();
    std::vector<TWordEvaluator::TWord> words(std::size_t(variables), 0);
    for (auto _ : state) {
        for (std::uint64_t first = 0; first < Rows(state); first += 64) {
            for (int i = 0; i < variables; ++i) {
                words[std::size_t(i)] = RowWord(i, variables, first);
            }
            evaluator.Evaluate(words);
            benchmark::DoNotOptimize(evaluator.Value(evaluator.GateCount() - 1));
        }
    }
    CountRows(state);
}

// The command line timed as a whole, its output thrown away.
void TimeCommand(benchmark::State& state, const std::vector<std::string>& args) {
    TNullBuffer nowhere;
    std::ostream out(&nowhere);
    std::ostream err(&nowhere);
    for (auto _ : state) {
        benchmark::DoNotOptimize(RunCli(args, out, err));
    }
    CountRows(state);
}

// The whole command: read, check, work out the order, evaluate and print every row.
void BM_TableCommand(benchmark::State& state) {
    TimeCommand(state, {"table", Fixture(state).path});
}

// A circuit against itself: every row must be evaluated twice and compared.
void BM_EquivCommand(benchmark::State& state) {
    const std::string& path = Fixture(state).path;
    TimeCommand(state, {"equiv", path, path});
}

} // namespace

BENCHMARK(BM_EvaluationOrder)->ArgsProduct({{100, 1000}, {20}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EvaluateRows)->ArgsProduct({{100, 1000}, {16, 20}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableCommand)->ArgsProduct({{100, 1000}, {16, 20}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EquivCommand)->ArgsProduct({{100, 1000}, {16, 20}})->Unit(benchmark::kMillisecond);
