// equiv on pairs whose answer is known: adders, multipliers and rewrites of them, De Morgan's
// laws, loops, outputs that pass an input through; every path (every row, the solver) on the
// same pairs, every assignment that tells two circuits apart run again through Run. Then the
// options and the map file.
#include "CliTestSupport.h"
#include "TTempFolder.h"

#include "CircuitBuilder.h"
#include "CircuitFile.h"
#include "CliCommon.h"
#include "EquivCircuits.h"
#include "EquivalenceCheck.h"
#include "MapFile.h"
#include "PageOrder.h"
#include "RunCli.h"
#include "TCircuit.h"
#include "TWordEvaluator.h"
#include "TruthCommands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using TMade = std::function<std::unique_ptr<TCircuit>()>;
using TVerdict = TEquivalenceAnswer::TVerdict;

// The outputs' values after Run with the inputs (in page order) set to the assignment: one
// character a sink gate in page order, 0, 1 or X.
std::string RunOutputs(TCircuit& circuit, const std::vector<char>& assignment) {
    const std::vector<const TInput*> inputs = InputsInPageOrder(circuit);
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const_cast<TInput*>(inputs[i])->m_value = assignment[i] != 0 ? kTrue : kFalse;
    }
    circuit.Reset();
    circuit.Run();
    std::string values;
    for (const TGate* gate : SinkGatesInPageOrder(circuit)) {
        values += gate->m_value == kTrue ? '1' : gate->m_value == kFalse ? '0' : 'X';
    }
    return values;
}

std::vector<char> RowAssignment(std::uint64_t row, std::size_t count) {
    std::vector<char> assignment(count);
    for (std::size_t i = 0; i < count; ++i) {
        assignment[i] = char((row >> (count - 1 - i)) & 1U);
    }
    return assignment;
}

// Whether Run gives the same outputs on every row: the answer without the evaluator.
bool SameOnEveryRow(TCircuit& a, TCircuit& b) {
    const std::size_t count = a.Inputs().GetCount();
    for (std::uint64_t row = 0; row < (std::uint64_t(1) << count); ++row) {
        if (RunOutputs(a, RowAssignment(row, count)) != RunOutputs(b, RowAssignment(row, count))) {
            return false;
        }
    }
    return true;
}

TEquivalenceAnswer Check(TCircuit& a, TCircuit& b, TEquivalenceMethod method) {
    TWordEvaluator evalA(a);
    TWordEvaluator evalB(b);
    const auto side = [](TWordEvaluator& evaluator, const TCircuit& circuit) {
        TEquivalenceSide s{&evaluator, {}, {}};
        for (const TInput* input : InputsInPageOrder(circuit)) {
            s.variables.push_back(evaluator.InputPosition(input));
        }
        for (const TGate* gate : SinkGatesInPageOrder(circuit)) {
            s.outputs.push_back(evaluator.GatePosition(gate));
        }
        return s;
    };
    return CheckEquivalence(side(evalA, a), side(evalB, b), 60, method);
}

// A and B with an answer known by construction.
struct TPair {
    const char* name;
    TMade a;
    TMade b;
    bool equivalent;
};

// Circuits of a few gates built by hand: (kind, operand numbers) in order, numbers below the
// input count being inputs, and the outputs by number.
struct TSmall {
    int inputs;
    std::vector<std::pair<int, std::vector<int>>> gates;
    std::vector<int> outputs;
    // Extra links made after the rest (source, target), which can close loops.
    std::vector<std::pair<int, int>> backLinks = {};
};

std::unique_ptr<TCircuit> Build(const TSmall& small) {
    TCircuitBuilder b(small.inputs);
    std::vector<TGate*> signals;
    for (int i = 0; i < small.inputs; ++i) {
        signals.push_back(b.Input(i));
    }
    for (const auto& [kind, operands] : small.gates) {
        std::vector<TGate*> from;
        for (const int k : operands) {
            from.push_back(signals[std::size_t(k)]);
        }
        signals.push_back(b.Gate(kind, from));
    }
    std::vector<TGate*> outputs;
    for (const int k : small.outputs) {
        outputs.push_back(signals[std::size_t(k)]);
    }
    auto circuit = b.Finish(outputs);
    for (const auto& [source, target] : small.backLinks) {
        AddTestLink(*circuit, signals[std::size_t(source)], signals[std::size_t(target)]);
    }
    return circuit;
}

TMade Small(TSmall small) {
    return [small] { return Build(small); };
}

TMade Adder(int bits, TAdderStyle style) {
    return [=] { return RippleCarryAdder(bits, style); };
}

TMade Multiplier(int bits) {
    return [=] { return ArrayMultiplier(bits); };
}

TMade RewrittenOf(TMade made, unsigned seed) {
    return [=] { return Rewritten(*made(), seed); };
}

TMade ChangedOf(TMade made, unsigned seed) {
    return [=] { return WithOneGateChanged(*made(), seed); };
}

const TMade kAdder8 = Adder(8, TAdderStyle::XorAndOr);
const TMade kMultiplier4 = Multiplier(4);
const TMade kMultiplier6 = Multiplier(6);

// Two inputs, a loop of an OR and a buffer fed by input 0 (gates 2 and 3), an XOR behind it
// (never known) and an AND of the inputs; `last` in place of the AND.
TSmall Looped(int last, int loopOutput) {
    return TSmall{
        2, {{OR, {0}}, {BUFFER, {2}}, {XOR, {3, 1}}, {last, {0, 1}}}, {loopOutput, 5}, {{3, 2}}};
}

std::vector<int> FirstNumbers(int count) {
    std::vector<int> numbers;
    for (int i = 0; i < count; ++i) {
        numbers.push_back(i);
    }
    return numbers;
}

// The AND of 40 inputs against FALSE, built as the AND of the 40 and the last one's negation:
// they differ on one row of 2^40, which no random row finds.
TSmall WideAnd(bool withNegation) {
    std::vector<int> operands = FirstNumbers(40);
    if (!withNegation) {
        return TSmall{40, {{AND, operands}}, {40}};
    }
    operands.push_back(40);
    return TSmall{40, {{NOT, {39}}, {AND, operands}}, {41}};
}

const TPair kPairs[] = {
    {"one row in 2^40", Small(WideAnd(false)), Small(WideAnd(true)), false},
    {"adders, NAND only", Adder(4, TAdderStyle::XorAndOr), Adder(4, TAdderStyle::NandOnly), true},
    {"16-bit adders", Adder(16, TAdderStyle::XorAndOr), Adder(16, TAdderStyle::NandOnly), true},
    {"adder rewritten", kAdder8, RewrittenOf(kAdder8, 3), true},
    {"adder, one gate changed", kAdder8, ChangedOf(kAdder8, 11), false},
    {"adder, another gate changed", kAdder8, ChangedOf(kAdder8, 30), false},
    {"multipliers rewritten", kMultiplier4, RewrittenOf(kMultiplier4, 1), true},
    {"multiplier, one gate changed", kMultiplier4, ChangedOf(kMultiplier4, 5), false},
    {"6-bit multipliers", kMultiplier6, RewrittenOf(kMultiplier6, 2), true},
    {"6-bit multiplier changed", RewrittenOf(kMultiplier6, 4), ChangedOf(kMultiplier6, 40), false},
    // NAND(a, b) = OR(NOT a, NOT b); NOR(a, b, c) = AND(NOT a, NOT b, NOT c).
    {"De Morgan", Small({3, {{NAND, {0, 1}}, {NOR, {0, 1, 2}}}, {3, 4}}),
     Small({3, {{NOT, {0}}, {NOT, {1}}, {NOT, {2}}, {OR, {3, 4}}, {AND, {3, 4, 5}}}, {6, 7}}),
     true},
    // ... but NOR(a, b, c) is not AND(NOT a, NOT c).
    {"De Morgan gone wrong", Small({3, {{NAND, {0, 1}}, {NOR, {0, 1, 2}}}, {3, 4}}),
     Small({3, {{NOT, {0}}, {NOT, {1}}, {NOT, {2}}, {OR, {3, 4}}, {AND, {3, 5}}}, {6, 7}}), false},
    // Three inputs to one EQUIVALENCE: the negated parity, as a chain of two.
    {"wide equivalence", Small({3, {{EQUIVALENCE, {0, 1, 2}}}, {3}}),
     Small({3, {{XOR, {0, 1}}, {EQUIVALENCE, {3, 2}}}, {4}}), true},
    {"loops on both", Small(Looped(AND, 4)), Small(Looped(AND, 4)), true},
    {"loops, outputs differ", Small(Looped(AND, 4)), Small(Looped(NAND, 4)), false},
    {"a loop on one side only", Small(Looped(AND, 4)),
     Small({2, {{AND, {0, 1}}, {OR, {0, 1}}}, {3, 2}}), false},
    {"inputs passed through", Small({3, {{AND, {1, 2}}}, {0, 3}}),
     Small({3, {{NOT, {0}}, {NOT, {3}}, {NOT, {1}}, {NOT, {2}}, {NOR, {5, 6}}}, {4, 7}}), true},
    {"an input passed through negated", Small({3, {{AND, {1, 2}}}, {0, 3}}),
     Small({3, {{NOT, {0}}, {AND, {1, 2}}}, {3, 4}}), false},
};

class EquivPairTest : public testing::TestWithParam<TPair> {
protected:
    TTempFolder m_dir;
};

// The command's answer, its assignment run again here, and both ways of deciding agree with
// the answer known; on few inputs Run on every row agrees too.
TEST_P(EquivPairTest, GivesTheKnownAnswer) {
    const TPair& pair = GetParam();
    const std::string pathA = (m_dir / "a.vtx").string();
    const std::string pathB = (m_dir / "b.vtx").string();
    ASSERT_EQ(SaveToFile(*pair.a(), pathA), 1);
    ASSERT_EQ(SaveToFile(*pair.b(), pathB), 1);
    TCircuit a;
    TCircuit b;
    ASSERT_EQ(LoadFromFile(a, pathA), 1);
    ASSERT_EQ(LoadFromFile(b, pathB), 1);
    const std::size_t count = a.Inputs().GetCount();
    if (count <= 10) {
        EXPECT_EQ(SameOnEveryRow(a, b), pair.equivalent);
    }

    const TCliResult result = CallCli({"equiv", pathA, pathB});
    EXPECT_EQ(result.err, "");
    if (pair.equivalent) {
        EXPECT_EQ(result.status, kCliOk);
        EXPECT_EQ(result.out, "equivalent\n");
    } else {
        EXPECT_EQ(result.status, kCliDiffer);
        // "inputs: I1=0 ...", then A's and B's outputs as Run gives them.
        std::istringstream lines(result.out);
        std::string line;
        std::getline(lines, line);
        EXPECT_EQ(line, "differ");
        std::getline(lines, line);
        std::istringstream words(line);
        std::string word;
        words >> word;
        EXPECT_EQ(word, "inputs:");
        std::vector<char> assignment;
        while (words >> word) {
            assignment.push_back(char(word.back() == '1'));
        }
        ASSERT_EQ(assignment.size(), count);
        const std::string outA = RunOutputs(a, assignment);
        const std::string outB = RunOutputs(b, assignment);
        EXPECT_NE(outA, outB);
        for (const auto& [label, values] : {std::pair{"A:", outA}, std::pair{"B:", outB}}) {
            std::getline(lines, line);
            std::string shown;
            std::istringstream named(line);
            named >> word;
            EXPECT_EQ(word, label);
            while (named >> word) {
                shown += word.back();
            }
            EXPECT_EQ(shown, values);
        }
    }

    std::vector<TEquivalenceMethod> methods = {TEquivalenceMethod::Solver};
    if (count <= 20) {
        methods.push_back(TEquivalenceMethod::Rows);
    }
    for (const TEquivalenceMethod method : methods) {
        SCOPED_TRACE(method == TEquivalenceMethod::Rows ? "rows" : "solver");
        const TEquivalenceAnswer answer = Check(a, b, method);
        EXPECT_EQ(answer.verdict, pair.equivalent ? TVerdict::Equivalent : TVerdict::Differ);
        if (answer.verdict == TVerdict::Differ) {
            EXPECT_NE(RunOutputs(a, answer.assignment), RunOutputs(b, answer.assignment));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Pairs, EquivPairTest, testing::ValuesIn(kPairs),
                         [](const testing::TestParamInfo<TPair>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c) {
                                 if (std::isalnum(static_cast<unsigned char>(*c))) {
                                     name += *c;
                                 }
                             }
                             return name;
                         });

// A random circuit of two- to four-input gates of every kind over a few inputs, every gate
// that feeds none an output.
std::unique_ptr<TCircuit> RandomCircuit(std::mt19937& random) {
    const int inputs = 4 + int(random() % 7);
    TCircuitBuilder b(inputs);
    std::vector<TGate*> signals;
    std::vector<char> used;
    for (int i = 0; i < inputs; ++i) {
        signals.push_back(b.Input(i));
        used.push_back(0);
    }
    const int gates = 10 + int(random() % 30);
    for (int g = 0; g < gates; ++g) {
        const int kind = int(random() % 8);
        const int arity = kind == NOT || kind == BUFFER ? 1 : 2 + int(random() % 3);
        std::vector<TGate*> operands;
        for (int k = 0; k < arity; ++k) {
            const std::size_t from = random() % signals.size();
            operands.push_back(signals[from]);
            used[from] = 1;
        }
        signals.push_back(b.Gate(kind, operands));
        used.push_back(0);
    }
    std::vector<TGate*> outputs;
    for (std::size_t i = std::size_t(inputs); i < signals.size(); ++i) {
        if (used[i] == 0) {
            outputs.push_back(signals[i]);
        }
    }
    return b.Finish(outputs);
}

// The solver's answer is every row's, on rewrites and one-gate changes of random circuits.
TEST(EquivRandomTest, SolverAgreesWithEveryRow) {
    std::mt19937 random(7);
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        const auto a = RandomCircuit(random);
        const auto b = round % 2 == 0 ? Rewritten(*a, unsigned(round))
                                      : WithOneGateChanged(*a, unsigned(random()));
        const TEquivalenceAnswer rows = Check(*a, *b, TEquivalenceMethod::Rows);
        const TEquivalenceAnswer solver = Check(*a, *b, TEquivalenceMethod::Solver);
        EXPECT_EQ(solver.verdict, rows.verdict);
        if (round % 2 == 0) {
            EXPECT_EQ(rows.verdict, TVerdict::Equivalent);
        }
        if (solver.verdict == TVerdict::Differ) {
            EXPECT_NE(RunOutputs(*a, solver.assignment), RunOutputs(*b, solver.assignment));
        }
    }
}

class EquivCommandTest : public testing::Test {
protected:
    std::string Saved(const std::string& name, const TCircuit& circuit) {
        const std::string path = (m_dir / name).string();
        EXPECT_EQ(SaveToFile(circuit, path), 1);
        return path;
    }

    TTempFolder m_dir;
};

// A pair the solver cannot finish in the time given is undecided, exit 5.
TEST_F(EquivCommandTest, SaysWhenTimeRunsOut) {
    const std::string a = Saved("a.vtx", *RippleCarryAdder(16, TAdderStyle::XorAndOr));
    const std::string b = Saved("b.vtx", *RippleCarryAdder(16, TAdderStyle::NandOnly));
    const TCliResult result = CallCli({"equiv", a, b, "--timeout", "0.000001"});
    EXPECT_EQ(result.status, kCliUndecided);
    EXPECT_EQ(result.out, "undecided after 0.000001 s\n");
    // --max-inputs is taken and has no effect: 33 inputs are answered all the same.
    const TCliResult ignored = CallCli({"equiv", a, b, "--max-inputs", "3", "--timeout", "30"});
    EXPECT_EQ(ignored.status, kCliOk);
    EXPECT_EQ(ignored.out, "equivalent\n");
}

TEST_F(EquivCommandTest, RefusesWrongOptions) {
    const std::string adder = SamplePath("full-adder.vtx").string();
    const std::string map = (m_dir / "pairs.map").string();
    std::ofstream(map) << "I1 I1\nI2 I2\nI3 I3\n";
    const struct {
        std::vector<std::string> args;
        const char* reason;
    } cases[] = {
        {{"equiv", adder, adder, "--map", ""}, "--map needs a file"},
        {{"equiv", adder, adder, "--map"}, "--map needs a file"},
        {{"equiv", adder, adder, "--map", map, "--map", map}, "equiv: --map given twice"},
        {{"equiv", adder, adder, "--timeout", "1", "--timeout", "2"},
         "equiv: --timeout given twice"},
        {{"equiv", adder, adder, "--max-inputs", "4", "--max-inputs", "4"},
         "equiv: --max-inputs given twice"},
        {{"equiv", adder, adder, "--timeout", "0"},
         "equiv: --timeout takes a number of seconds above 0"},
        {{"equiv", adder, adder, "--timeout", "-1"},
         "equiv: --timeout takes a number of seconds above 0"},
        {{"equiv", adder, adder, "--timeout", "soon"},
         "equiv: --timeout takes a number of seconds above 0"},
        {{"equiv", adder, adder, "--timeout"},
         "equiv: --timeout takes a number of seconds above 0"},
        {{"table", adder, "--outputs", "all", "--outputs", "all"}, "table: --outputs given twice"},
        {{"table", adder, "--max-inputs", "5", "--max-inputs", "6"},
         "table: --max-inputs given twice"},
        {{"table", adder, "--timeout", "5"}, "table: unexpected \"--timeout\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        const TCliResult result = CallCli(c.args);
        EXPECT_EQ(result.status, kCliBadFileOrUsage);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err.substr(0, result.err.find('\n')),
                  std::string("voltrix-cli: ") + c.reason);
    }
    EXPECT_EQ(CallCli({"equiv", adder, adder, "--map", map, "--timeout", "2.5"}).out,
              "equivalent\n");
}

// A table that would take more than a minute says how many rows and about how long, before
// its first row; a short one says nothing.
TEST_F(EquivCommandTest, WarnsOfLongTables) {
    const std::string wide = Saved("wide.vtx", *RippleCarryAdder(20, TAdderStyle::XorAndOr));
    std::ostream nowhere(nullptr); // fails at the first row, so the table stops there
    std::ostringstream err;
    EXPECT_EQ(Table({wide, "--max-inputs", "41"}, nowhere, err), kCliBadFileOrUsage);
    EXPECT_EQ(err.str().rfind("voltrix-cli: table: 2^41 rows, about ", 0), 0U) << err.str();
    EXPECT_NE(err.str().find(" to print them all\n"), std::string::npos) << err.str();
    std::ostringstream quiet;
    std::ostringstream out;
    EXPECT_EQ(Table({SamplePath("full-adder.vtx").string()}, out, quiet), kCliOk);
    EXPECT_EQ(quiet.str(), "");
    // The program shows the warning as it is given, once, and stops at a full disk.
    const TCliResult full =
        RunProgram({"table", wide, "--max-inputs", "41"}, m_dir.Path(), "/dev/full");
    EXPECT_EQ(full.status, kCliBadFileOrUsage);
    EXPECT_EQ(full.err.rfind("voltrix-cli: table: 2^41 rows, about ", 0), 0U) << full.err;
    EXPECT_EQ(full.err.find("2^41", 30), std::string::npos) << full.err;
}

// The map reader takes lines as they come and stops at the first wrong one.
TEST(MapReaderTest, StopsAtTheFirstWrongLine) {
    int taken = 0;
    const TMapTake take = [&](const TMapPair& pair) -> std::string {
        ++taken;
        return pair.a == "I9" ? "no I9" : "";
    };
    const struct {
        std::string text;
        std::int64_t line; // of the fault; 0 for none
        int taken;
    } cases[] = {
        {"I1 I2\n\n \t\nG3 G4", 0, 2},
        {"I1 I2\r\nG3\tG4\r\n", 0, 2},
        {"I1 I2\nI9 I1\nI2 I3\nbad\n", 2, 2},
        {"I1 I2\nI1\nI9 I1\n", 2, 1},
        {"I1 G2\n", 1, 0},
        {"I12345678901 I1\n", 1, 0},
        {"I1 I2 I3\n", 1, 0},
        {"X1 X2\n", 1, 0},
        {"I1 I\n", 1, 0},
        {std::string(1000, '\0'), 1, 0},
        {std::string(3'000'000, '\n') + "I1\n", 3'000'001, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        taken = 0;
        TMapReader reader("m.map", take);
        // A byte at a time and all at once read alike.
        bool fed = true;
        if (c.text.size() < 100) {
            for (const char byte : c.text) {
                fed = reader.Feed(&byte, 1) && fed;
            }
        } else {
            fed = reader.Feed(c.text.data(), c.text.size());
        }
        const bool read = fed && reader.Finish();
        EXPECT_EQ(read, c.line == 0);
        EXPECT_EQ(reader.Error().line, c.line);
        EXPECT_EQ(taken, c.taken);
    }
}

// A fault on line 2 of a large map, or a huge sparse file, is told at once.
TEST(MapReaderTest, ReadsNoFurtherThanTheFault) {
    TTempFolder dir;
    const std::string large = (dir / "large.map").string();
    {
        std::ofstream file(large);
        file << "I1 I1\nI1 I2\n";
        for (int i = 0; i < 200'000; ++i) {
            file << "I7 I8\n";
        }
    }
    const std::string sparse = (dir / "sparse.map").string();
    std::ofstream(sparse).close();
    fs::resize_file(sparse, std::uintmax_t(64) << 30);
    const std::string adder = SamplePath("full-adder.vtx").string();
    const TCliResult twice = CallCli({"equiv", adder, adder, "--map", large});
    EXPECT_EQ(twice.status, kCliBadFileOrUsage);
    EXPECT_EQ(twice.err, large + ", line 2: the first name is paired twice (I1 I2)\n");
    const TCliResult zeros = CallCli({"equiv", adder, adder, "--map", sparse});
    EXPECT_EQ(zeros.status, kCliBadFileOrUsage);
    EXPECT_EQ(zeros.err.rfind(sparse + ", line 1: expected a name of A", 0), 0U) << zeros.err;
    TFileError error;
    EXPECT_FALSE(ReadMapFile(
        dir.Path().string(), [](const TMapPair&) { return ""; }, error));
    EXPECT_EQ(error.line, 0);
}

} // namespace
