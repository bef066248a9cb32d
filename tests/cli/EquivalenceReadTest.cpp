// How equiv reads and prepares large pairs: the order of evaluation made from the records
// against the evaluator's, the graph begun with one side against the graph made at once, and
// the command on files large enough to be read in two threads, with every report in its place.
#include "CliTestSupport.h"
#include "TTempFolder.h"

#include "CircuitBuilder.h"
#include "CircuitFile.h"
#include "CliCommon.h"
#include "CompileCheck.h"
#include "EquivCircuits.h"
#include "EquivPair.h"
#include "EquivalenceCheck.h"
#include "PageOrder.h"
#include "RandomCircuit.h"
#include "RunCli.h"
#include "TCircuit.h"
#include "TEvaluationOrder.h"
#include "TWordEvaluator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using TVerdict = TEquivalenceAnswer::TVerdict;

// Steps as "target kind operand operand ...", one a line.
template <class TGraph> std::string StepsText(const TGraph& graph) {
    std::string text;
    for (const TWordEvaluator::TStep& step : graph.Steps()) {
        text += std::to_string(step.target) + ' ' + std::to_string(step.kind);
        for (int k = 0; k < step.operandCount; ++k) {
            text += ' ' + std::to_string(graph.Operands(step)[k]);
        }
        text += '\n';
    }
    return text;
}

void ExpectSameOrder(const TCircuit& circuit) {
    const TWordEvaluator evaluator(circuit);
    const TEvaluationOrder order(circuit);
    ASSERT_EQ(order.InputCount(), evaluator.InputCount());
    ASSERT_EQ(order.GateCount(), evaluator.GateCount());
    EXPECT_EQ(StepsText(order), StepsText(evaluator));
    for (int g = 0; g < order.GateCount(); ++g) {
        EXPECT_EQ(order.IsKnown(g), evaluator.IsKnown(g)) << "gate " << g;
    }
    int p = 0;
    for (const TInput* input : circuit.Inputs()) {
        EXPECT_EQ(order.InputPosition(input), p++);
    }
    std::vector<const TGate*> sinks;
    for (int g = 0; g < order.GateCount(); ++g) {
        if (order.IsSink(g)) {
            sinks.push_back(circuit.Gates().GetAt(g));
        }
        EXPECT_EQ(order.GatePosition(circuit.Gates().GetAt(g)), g);
    }
    std::vector<const TGate*> expected = SinkGatesInPageOrder(circuit);
    std::sort(expected.begin(), expected.end(), [&](const TGate* x, const TGate* y) {
        return order.GatePosition(x) < order.GatePosition(y);
    });
    EXPECT_EQ(sinks, expected);
}

// A gate of more inputs than its fan-in table holds (input links first, then gate links, as
// the table takes them), beside one fed by a gate without inputs, which never gets a value.
std::unique_ptr<TCircuit> WideGates() {
    auto circuit = std::make_unique<TCircuit>();
    TGate* wide = AddTestGate(*circuit, AND);
    std::vector<TGate*> feeders;
    for (int i = 0; i < 30; ++i) {
        TGate* feeder = AddTestGate(*circuit, NOT);
        AddTestLink(*circuit, AddTestInput(*circuit, i % 2), feeder);
        feeders.push_back(feeder);
    }
    for (TGate* feeder : feeders) {
        AddTestLink(*circuit, feeder, wide);
    }
    for (int i = 0; i < 30; ++i) {
        AddTestLink(*circuit, AddTestInput(*circuit, 1), wide);
    }
    TGate* empty = AddTestGate(*circuit, OR);
    TGate* fed = AddTestGate(*circuit, BUFFER);
    AddTestLink(*circuit, empty, fed);
    return circuit;
}

// Records made one at a time (as the editor makes them) and side by side (as the reader
// makes them) are followed alike. The reader refuses a gate of too many inputs, so that
// circuit is only built.
TEST(EvaluationOrder, TakesTheEvaluatorsStepsInItsOrder) {
    const TTempFolder dir;
    std::mt19937 random(5); // NOLINT(cert-msc32-c,cert-msc51-cpp): the same circuits every run
    std::vector<std::unique_ptr<TCircuit>> circuits;
    for (const bool loops : {false, true}) {
        for (const int gates : {1, 7, 60, 400}) {
            auto circuit = std::make_unique<TCircuit>();
            BuildRandom(*circuit, random, gates, loops);
            circuits.push_back(std::move(circuit));
        }
    }
    circuits.push_back(ArrayMultiplier(5));
    for (std::size_t i = 0; i < circuits.size(); ++i) {
        SCOPED_TRACE(i);
        {
            SCOPED_TRACE("built");
            ExpectSameOrder(*circuits[i]);
        }
        const std::string path = (dir / "c.vtx").string();
        ASSERT_EQ(SaveToFile(*circuits[i], path), 1);
        TCircuit read;
        std::ostringstream err;
        ASSERT_TRUE(LoadForEvaluation(read, path, err)) << err.str();
        SCOPED_TRACE("read");
        ExpectSameOrder(read);
    }
    SCOPED_TRACE("wide gates");
    ExpectSameOrder(*WideGates());
}

// The side of a circuit by its evaluator or its order: the inputs in page order as the
// variables, the sinks in page order as the outputs.
template <class TSide, class TGraph>
TSide SideOf(TSide side, const TGraph& graph, const TCircuit& circuit) {
    for (const TInput* input : InputsInPageOrder(circuit)) {
        side.variables.push_back(graph.InputPosition(input));
    }
    for (const TGate* gate : SinkGatesInPageOrder(circuit)) {
        side.outputs.push_back(graph.GatePosition(gate));
    }
    return side;
}

TEquivalenceSide EvaluatorSide(TWordEvaluator& evaluator, const TCircuit& circuit) {
    return SideOf(TEquivalenceSide{&evaluator, {}, {}}, evaluator, circuit);
}

TOrderedSide OrderSide(const TEvaluationOrder& order, const TCircuit& circuit) {
    return SideOf(TOrderedSide{&circuit, &order, {}, {}}, order, circuit);
}

// The same verdict and the same assignment whichever way the sides are given: through the
// evaluators, through the orders, and through the orders with A's graph, B's or both begun
// apart (B's with its inputs in page order, also when B's variables are paired otherwise).
TEST(EquivalenceByOrder, AnswersAsTheEvaluatorsDo) {
    const std::unique_ptr<TCircuit> adder = RippleCarryAdder(8, TAdderStyle::XorAndOr);
    const std::unique_ptr<TCircuit> multiplier = ArrayMultiplier(6);
    struct TCase {
        const char* name;
        std::unique_ptr<TCircuit> a;
        std::unique_ptr<TCircuit> b;
    };
    TCase cases[] = {
        {"adder, NAND only", RippleCarryAdder(8, TAdderStyle::XorAndOr),
         RippleCarryAdder(8, TAdderStyle::NandOnly)},
        {"adder, one gate changed", RippleCarryAdder(8, TAdderStyle::XorAndOr),
         WithOneGateChanged(*adder, 17)},
        {"multiplier against itself", ArrayMultiplier(6), ArrayMultiplier(6)},
        {"multiplier rewritten", ArrayMultiplier(6), Rewritten(*multiplier, 8)},
        {"multiplier changed", Rewritten(*multiplier, 3), WithOneGateChanged(*multiplier, 60)},
        {"multiplier, one gate changed", ArrayMultiplier(6), WithOneGateChanged(*multiplier, 9)},
    };
    for (TCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(CompileCircuit(*c.a), TCompileOutcome::Passed);
        ASSERT_EQ(CompileCircuit(*c.b), TCompileOutcome::Passed);
        TWordEvaluator evaluatorA(*c.a);
        TWordEvaluator evaluatorB(*c.b);
        const TEvaluationOrder orderA(*c.a);
        const TEvaluationOrder orderB(*c.b);
        const TOrderedSide sideA = OrderSide(orderA, *c.a);
        const TOrderedSide pageB = OrderSide(orderB, *c.b);
        TOrderedSide reversedB = pageB; // NOLINT(misc-const-correctness): reversed below
        std::reverse(reversedB.variables.begin(), reversedB.variables.end());
        for (const TOrderedSide* pairing : {&pageB, static_cast<const TOrderedSide*>(&reversedB)}) {
            SCOPED_TRACE(pairing == &pageB ? "page order" : "reversed");
            const TOrderedSide& sideB = *pairing;
            TEquivalenceSide evaluatorSideB = EvaluatorSide(evaluatorB, *c.b);
            evaluatorSideB.variables = sideB.variables;
            for (const TEquivalenceMethod method :
                 {TEquivalenceMethod::Solver, TEquivalenceMethod::Rows,
                  TEquivalenceMethod::Automatic}) {
                SCOPED_TRACE(int(method));
                const TEquivalenceAnswer expected =
                    CheckEquivalence(EvaluatorSide(evaluatorA, *c.a), evaluatorSideB, 60, method);
                const TEquivalenceAnswer ordered = CheckEquivalence(sideA, sideB, 60, method);
                EXPECT_EQ(ordered.verdict, expected.verdict);
                EXPECT_EQ(ordered.assignment, expected.assignment);
                if (method == TEquivalenceMethod::Rows) {
                    continue;
                }
                const TStartedGraph startedB = StartGraph(orderB, pageB.variables);
                for (const bool withA : {false, true}) {
                    for (const bool withB : {false, true}) {
                        SCOPED_TRACE(std::string(withA ? "A begun " : "") +
                                     (withB ? "B begun" : ""));
                        TStartedGraph startedA = StartGraph(orderA, sideA.variables);
                        const TEquivalenceAnswer begun =
                            CheckEquivalence(sideA, sideB, 60, method, withA ? &startedA : nullptr,
                                             withB ? &startedB : nullptr);
                        EXPECT_EQ(begun.verdict, expected.verdict);
                        EXPECT_EQ(begun.assignment, expected.assignment);
                    }
                }
            }
        }
    }
}

// Files this large are read side by side in two threads.
class EquivLargeFilesTest : public testing::Test {
protected:
    void SetUp() override {
        m_circuit = ArrayMultiplier(24);
        m_a = Save("a.vtx", *m_circuit);
        // An input linked to nothing: a fault of the check.
        auto faulty = ArrayMultiplier(24);
        AddTestInput(*faulty, 1, 40, 40);
        m_faulty = Save("faulty.vtx", *faulty);
        m_missing = (m_dir / "missing.vtx").string();
    }

    std::string Save(const std::string& name, const TCircuit& circuit) {
        std::string path = (m_dir / name).string();
        EXPECT_EQ(SaveToFile(circuit, path), 1);
        EXPECT_GT(fs::file_size(path), 300'000U);
        return path;
    }

    TTempFolder m_dir;
    std::unique_ptr<TCircuit> m_circuit;
    std::string m_a;
    std::string m_faulty;
    std::string m_missing;
};

// The answer the evaluators' check gives, as the command shows it: "equivalent", or
// "differ" and the inputs line; B's first two variables swapped when `swapped`.
std::string ExpectedAnswer(const std::string& pathA, const std::string& pathB, bool swapped) {
    TCircuit a;
    TCircuit b;
    EXPECT_EQ(LoadFromFile(a, pathA), 1);
    EXPECT_EQ(LoadFromFile(b, pathB), 1);
    EXPECT_EQ(CompileCircuit(a), TCompileOutcome::Passed);
    EXPECT_EQ(CompileCircuit(b), TCompileOutcome::Passed);
    TWordEvaluator evaluatorA(a);
    TWordEvaluator evaluatorB(b);
    TEquivalenceSide sideB = EvaluatorSide(evaluatorB, b);
    if (swapped) {
        std::swap(sideB.variables[0], sideB.variables[1]);
    }
    const TEquivalenceAnswer answer = CheckEquivalence(EvaluatorSide(evaluatorA, a), sideB, 60);
    if (answer.verdict == TVerdict::Equivalent) {
        return "equivalent\n";
    }
    std::string text = "differ\ninputs:";
    const std::vector<const TInput*> variables = InputsInPageOrder(a);
    for (std::size_t i = 0; i < variables.size(); ++i) {
        text += " I" + std::to_string(variables[i]->m_id) + '=' +
                (answer.assignment[i] != 0 ? '1' : '0');
    }
    return text + "\nA: ";
}

// The same answers and assignments as the evaluators give, with a map that pairs B's inputs
// otherwise than page order too (B's graph is begun before the map is read).
TEST_F(EquivLargeFilesTest, AnswersAsForSmallFiles) {
    const std::string copy = Save("copy.vtx", *m_circuit);
    const std::string changed = Save("changed.vtx", *WithOneGateChanged(*m_circuit, 321));
    // The inputs are I1, I2, ... down the left edge: the first two swap places.
    const std::string map = (m_dir / "swap.map").string();
    {
        std::ofstream pairs(map);
        for (int i = 1; i <= m_circuit->Inputs().GetCount(); ++i) {
            const int partner = i == 1 ? 2 : i == 2 ? 1 : i;
            pairs << 'I' << i << " I" << partner << '\n';
        }
    }
    struct TCase {
        std::string b;
        bool swapped;
        int status;
    };
    const TCase cases[] = {
        {copy, false, kCliOk},
        {changed, false, kCliDiffer},
        {copy, true, kCliDiffer},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.b + (c.swapped ? " swapped" : ""));
        std::vector<std::string> args = {"equiv", m_a, c.b};
        if (c.swapped) {
            args.insert(args.end(), {"--map", map});
        }
        const TCliResult result = CallCli(args);
        EXPECT_EQ(result.status, c.status);
        const std::string expected = ExpectedAnswer(m_a, c.b, c.swapped);
        EXPECT_EQ(result.out.substr(0, expected.size()), expected);
        EXPECT_EQ(result.err, "");
    }
}

// Each side is read and checked whatever the other's fate, and the reports come as they
// would one side after the other: A's first, and a file that cannot be read before a fault.
TEST_F(EquivLargeFilesTest, ReportsAsOneSideAfterTheOther) {
    std::ostringstream faults;
    {
        TCircuit faulty;
        ASSERT_EQ(LoadFromFile(faulty, m_faulty), 1);
        EXPECT_FALSE(PassesCheck(faulty, faults));
    }
    TCircuit none;
    std::ostringstream missing;
    ASSERT_FALSE(LoadForEvaluation(none, m_missing, missing));
    struct TCase {
        std::string a;
        std::string b;
        int status;
        std::string out;
        std::string err;
    };
    const TCase cases[] = {
        {m_missing, m_a, kCliBadFileOrUsage, "", missing.str()},
        {m_a, m_missing, kCliBadFileOrUsage, "", missing.str()},
        {m_faulty, m_missing, kCliBadFileOrUsage, "", missing.str()},
        {m_faulty, m_a, kCliFaults, faults.str(), "voltrix-cli: " + m_faulty + " has faults\n"},
        {m_a, m_faulty, kCliFaults, faults.str(), "voltrix-cli: " + m_faulty + " has faults\n"},
        {m_faulty, m_faulty, kCliFaults, faults.str(),
         "voltrix-cli: " + m_faulty + " has faults\n"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.a + " " + c.b);
        const TCliResult result = CallCli({"equiv", c.a, c.b});
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(result.err, c.err);
    }
}

} // namespace
