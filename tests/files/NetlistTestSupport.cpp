/*
 * Works out truth tables in two independent ways, straight from a netlist and through the
 * evaluator from a circuit, in one common format so that tests can compare the strings. Rows count
 * up in binary with the first input as the highest bit, and each row has one character per output:
 * 0, 1, or X for a value that is never settled. Both tables double in length with each input.
 */
#include "NetlistTestSupport.h"

#include "NetlistReader.h"
#include "PageOrder.h"
#include "TCircuit.h"
#include "TWordEvaluator.h"

#include <gtest/gtest.h>

namespace {

// Returns false and leaves result alone while any input is still unknown (-1), even if a known 0
// would already settle an AND. Otherwise the count of ones decides; constants have no inputs and
// settle at once.
bool Evaluate(TNetKind kind, const std::vector<int>& inputs, const std::vector<int>& value,
              int& result) {
    int ones = 0;
    for (const int signal : inputs) {
        if (value[std::size_t(signal)] < 0) {
            return false;
        }
        ones += value[std::size_t(signal)];
    }
    const int n = int(inputs.size());
    switch (kind) {
    case TNetKind::And:
        result = ones == n;
        break;
    case TNetKind::Nand:
        result = ones != n;
        break;
    case TNetKind::Or:
        result = ones > 0;
        break;
    case TNetKind::Nor:
        result = ones == 0;
        break;
    case TNetKind::Xor:
        result = ones % 2;
        break;
    case TNetKind::Xnor:
        result = 1 - ones % 2;
        break;
    case TNetKind::Not:
        result = 1 - ones;
        break;
    case TNetKind::Buffer:
        result = ones;
        break;
    case TNetKind::Const0:
        result = 0;
        break;
    case TNetKind::Const1:
        result = 1;
        break;
    }
    return true;
}

} // namespace

std::string NetlistTable(const TNetlist& netlist) {
    std::string table;
    const std::size_t inputs = netlist.inputs.size();
    for (std::uint64_t row = 0; row < (std::uint64_t(1) << inputs); ++row) {
        std::vector<int> value(netlist.names.size(), -1);
        for (std::size_t i = 0; i < inputs; ++i) {
            // With three inputs, row 4 is 100: the first input is shifted down by 2 and gives 1.
            value[std::size_t(netlist.inputs[i])] = int((row >> (inputs - 1 - i)) & 1U);
        }
        // Gates may stand in any order, so the sweeps repeat until one changes nothing. A signal
        // is set once at most, which bounds the sweeps; signals in a loop stay at -1.
        for (bool changed = true; changed;) {
            changed = false;
            for (const TNetGate& gate : netlist.gates) {
                int result = 0;
                if (value[std::size_t(gate.output)] < 0 &&
                    Evaluate(gate.kind, gate.inputs, value, result)) {
                    value[std::size_t(gate.output)] = result;
                    changed = true;
                }
            }
        }
        for (const int output : netlist.outputs) {
            const int v = value[std::size_t(output)];
            table += v < 0 ? 'X' : char('0' + v);
        }
    }
    return table;
}

std::string CircuitTable(const TCircuit& circuit) {
    TWordEvaluator evaluator(circuit);
    const std::vector<const TInput*> inputs = InputsInPageOrder(circuit);
    const std::vector<const TGate*> outputs = SinkGatesInPageOrder(circuit);
    std::vector<TWordEvaluator::TWord> words(std::size_t(evaluator.InputCount()), 0);
    const std::size_t n = inputs.size();
    const std::uint64_t rows = std::uint64_t(1) << n;
    std::string table;
    for (std::uint64_t first = 0; first < rows; first += 64) {
        for (std::size_t i = 0; i < n; ++i) {
            TWordEvaluator::TWord word = 0;
            for (std::uint64_t k = 0; k < 64 && first + k < rows; ++k) {
                // Bit k stands for row first + k. With three inputs the first input's word is
                // 0xF0, being 1 in rows 4 to 7.
                word |= (((first + k) >> (n - 1 - i)) & 1U) << k;
            }
            // Page order gives the input its bit in the row number; the evaluator's own position
            // says where its word goes.
            words[std::size_t(evaluator.InputPosition(inputs[i]))] = word;
        }
        evaluator.Evaluate(words);
        // Rows outside, outputs inside, the same order as in NetlistTable.
        for (std::uint64_t k = 0; k < 64 && first + k < rows; ++k) {
            for (const TGate* gate : outputs) {
                const int g = evaluator.GatePosition(gate);
                table += !evaluator.IsKnown(g) ? 'X' : char('0' + ((evaluator.Value(g) >> k) & 1U));
            }
        }
    }
    return table;
}

TNetlist ReadNetlistText(const std::string& format, const std::string& text) {
    TNetlist netlist;
    TNetlistProblem problem;
    const bool read =
        format == "blif" ? ReadBlif(text, netlist, problem) : ReadBench(text, netlist, problem);
    // Records a failure without stopping, and whatever was read is still returned. Any format
    // other than "blif" is read as BENCH.
    EXPECT_TRUE(read) << "line " << problem.line << ": " << problem.message << "\n" << text;
    return netlist;
}
