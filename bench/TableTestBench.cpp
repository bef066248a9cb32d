// How long checking a circuit against its truth table takes, beside printing that table: a
// ripple-carry adder of two 8-bit and two 10-bit numbers (16 and 20 inputs, 2^16 and 2^20
// rows), its table as `table` prints it and the same rows shuffled. The circuits and the
// table files are made once per size, outside the timed loops.
#include "CircuitFile.h"
#include "RunCli.h"
#include "TCircuit.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <random>
#include <sstream>
#include <streambuf>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <unistd.h>

namespace {

// Adds the gates of an adder of two `bits`-bit numbers, bit after bit in columns, each input
// element feeding a buffer because every operand bit goes to two gates.
void BuildAdder(TCircuit& circuit, int bits) {
    auto gateAt = [&](int kind, int x, int y) {
        TGate* gate = circuit.AddGate(std::make_unique<TGate>(kind));
        gate->m_x = x;
        gate->m_y = y;
        return gate;
    };
    auto link = [&](TGate* source, TGate* target) {
        ++target->m_inputCount;
        circuit.AddGateLink(std::make_unique<TGateLink>(source, target));
    };
    auto operand = [&](int x, int y) {
        TInput* input = circuit.AddInput(std::make_unique<TInput>(kFalse));
        input->m_x = x;
        input->m_y = y;
        TGate* buffer = gateAt(BUFFER, x + 100, y);
        ++buffer->m_inputCount;
        circuit.AddInputLink(std::make_unique<TInputLink>(input, buffer));
        return buffer;
    };
    // Two signals' XOR, with their AND below it.
    auto halfAdder = [&](TGate* p, TGate* q, int x, int y) {
        TGate* sum = gateAt(XOR, x, y);
        TGate* carry = gateAt(AND, x, y + 100);
        for (TGate* source : {p, q}) {
            link(source, sum);
            link(source, carry);
        }
        return std::pair{sum, carry};
    };
    TGate* carry = nullptr;
    for (int bit = 0; bit < bits; ++bit) {
        const int x = 100 + 500 * bit;
        const auto [half, both] = halfAdder(operand(x, 100), operand(x, 300), x + 200, 100);
        if (!carry) {
            carry = both;
            continue;
        }
        const auto [sum, carried] = halfAdder(half, carry, x + 300, 300);
        (void)sum; // an output
        TGate* next = gateAt(OR, x + 400, 500);
        link(both, next);
        link(carried, next);
        carry = next;
    }
    circuit.LayoutLinkEnds();
}

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The header kept first, the rows in random order.
std::string Shuffled(const std::string& table) {
    std::istringstream lines(table);
    std::string header;
    std::getline(lines, header);
    std::vector<std::string> rows;
    for (std::string row; std::getline(lines, row);) {
        rows.push_back(row);
    }
    std::shuffle(rows.begin(), rows.end(), std::mt19937(20261221u));
    std::string text = header + '\n';
    for (const std::string& row : rows) {
        text += row + '\n';
    }
    return text;
}

// A folder of the benchmark's own for its files, removed with them at the end.
class TScratchFolder {
public:
    TScratchFolder()
        : m_path(std::filesystem::temp_directory_path() /
                 ("voltrix-table-test-bench-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(m_path);
    }
    ~TScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    std::string operator/(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

// An adder's file with its table as printed and shuffled.
struct TFixture {
    std::string circuitPath;
    std::string tablePath;
    std::string shuffledPath;
};

// The adder of the benchmark's inputs (its argument, two for each bit).
const TFixture& Fixture(const benchmark::State& state) {
    static const TScratchFolder folder;
    static std::map<int, TFixture> fixtures;
    const int inputs = int(state.range(0));
    TFixture& fixture = fixtures[inputs];
    if (fixture.circuitPath.empty()) {
        const std::string stem = folder / ("adder-" + std::to_string(inputs));
        fixture.circuitPath = stem + ".vtx";
        fixture.tablePath = stem + ".txt";
        fixture.shuffledPath = stem + "-shuffled.txt";
        TCircuit circuit;
        BuildAdder(circuit, inputs / 2);
        SaveToFile(circuit, fixture.circuitPath);
        std::ostringstream table;
        std::ostringstream ignored;
        RunCli({"table", fixture.circuitPath}, table, ignored);
        WriteText(fixture.tablePath, table.str());
        WriteText(fixture.shuffledPath, Shuffled(table.str()));
    }
    return fixture;
}

// Standard output that goes nowhere.
class TNullBuffer : public std::streambuf {
protected:
    std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
    int overflow(int c) override { return c; }
};

// The command line timed as a whole, from reading its files on; it must give `status`.
void TimeCommand(benchmark::State& state, const std::vector<std::string>& args, int status) {
    TNullBuffer nowhere;
    std::ostream out(&nowhere);
    std::ostream err(&nowhere);
    for (auto _ : state) {
        if (RunCli(args, out, err) != status) {
            state.SkipWithError("the command did not do what it should");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * (std::int64_t(1) << state.range(0)));
}

// The peer: printing the table that the checks read.
void BM_PrintTable(benchmark::State& state) {
    TimeCommand(state, {"table", Fixture(state).circuitPath}, kCliOk);
}

void BM_CheckTable(benchmark::State& state) {
    const TFixture& fixture = Fixture(state);
    TimeCommand(state, {"test", fixture.circuitPath, fixture.tablePath}, kCliOk);
}

void BM_CheckShuffledTable(benchmark::State& state) {
    const TFixture& fixture = Fixture(state);
    TimeCommand(state, {"test", fixture.circuitPath, fixture.shuffledPath}, kCliOk);
}

} // namespace

BENCHMARK(BM_PrintTable)->Arg(16)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckTable)->Arg(16)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckShuffledTable)->Arg(16)->Arg(20)->Unit(benchmark::kMillisecond);
