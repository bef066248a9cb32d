/*
 * Builds circuits from small netlists and checks them from several sides: gate kinds and link
 * counts, truth tables, element positions, written bytes and warnings. Cases go through Build,
 * which reads the text and builds the circuit, and then look at what the returned TBuilt holds.
 * Truth tables are the main yardstick: CircuitTable takes inputs and sink gates in page order
 * while NetlistTable follows the netlist's order, so equal strings speak for both the function and
 * the placement. The random netlists come from fixed seeds and are shaped so that their sink gates
 * are just their outputs.
 */
#include "NetlistCircuit.h"

#include "CircuitFile.h"
#include "CompileCheck.h"
#include "GateKind.h"
#include "NetlistTestSupport.h"
#include "PageOrder.h"
#include "TCircuit.h"
#include "TWordEvaluator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

namespace {

// Binary mode passes line ends on as they are stored. A file that cannot be opened gives an empty
// string and no error here, so only the later checks on the circuit can show it.
std::string Fixture(const std::string& name) {
    std::ifstream in(std::string(VOLTRIX_TEST_DATA) + "/netlists/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Keeps the netlist beside the circuit made from it, so that a test can compare the two. The
// unique_ptr keeps the circuit's address when a TBuilt is moved, and gives tests a circuit they
// can change even through a const TBuilt.
struct TBuilt {
    TNetlist netlist;
    std::unique_ptr<TCircuit> circuit = std::make_unique<TCircuit>();
    std::vector<TNetlistWarning> warnings;
    TNetlistFigures figures;
};

TBuilt Build(const std::string& format, const std::string& text,
             const std::vector<int>& values = {}) {
    TBuilt built;
    built.netlist = ReadNetlistText(format, text);
    // A failed build is recorded but does not stop the test here: the ASSERT macros need a
    // function returning void, and this one returns a value. The caller still gets whatever was
    // built.
    EXPECT_TRUE(
        BuildNetlistCircuit(built.netlist, values, *built.circuit, built.warnings, built.figures));
    return built;
}

std::string Written(const TCircuit& circuit) {
    std::ostringstream out;
    WriteCircuit(out, circuit, "netlist.vtx");
    return out.str();
}

// The kinds of the circuit's gates, sorted: "AND BUFFER BUFFER".
std::string Kinds(const TCircuit& circuit) {
    std::vector<std::string> words;
    for (const TGate* gate : circuit.Gates()) {
        words.push_back(GateKindWord(gate->m_kind));
    }
    std::sort(words.begin(), words.end());
    std::string text;
    for (const std::string& word : words) {
        text += (text.empty() ? "" : " ") + word;
    }
    return text;
}

// A random netlist: gates of every kind reading one to three other earlier signals, each
// input read, every signal no gate reads an output, and some that are read as well.
std::string RandomBench(std::mt19937& rng, int inputs, int gates) {
    // The order matters: indexes 0 to 5 are kinds given two or three sources, 6 and 7 are the
    // kinds that take one, and the picks below rely on that split.
    static const char* const kKinds[] = {"AND", "NAND", "OR", "NOR", "XOR", "XNOR", "NOT", "BUFF"};
    std::string text;
    std::vector<std::string> signals;
    std::map<std::string, int> reads;
    for (int i = 0; i < inputs; ++i) {
        signals.push_back("in" + std::to_string(i));
        text += "INPUT(" + signals.back() + ")\n";
    }
    std::string body;
    for (int g = 0; g < gates; ++g) {
        const int kind = int(rng() % 8);
        // The cap at the number of signals keeps the loop below finite, because it adds only
        // distinct sources: with one signal and a wish for three it would never end.
        const int count = std::min(kind >= 6 ? 1 : 2 + int(rng() % 2), int(signals.size()));
        std::vector<std::string> sources;
        // Each of the first gates takes the input of its own number, so every input is read as
        // long as gates is not less than inputs. An unread input would leave its BUFFER among the
        // sinks, and CircuitTable would no longer match NetlistTable.
        if (g < inputs) {
            sources.push_back(signals[std::size_t(g)]);
        }
        while (int(sources.size()) < count) {
            const std::string& source = signals[rng() % signals.size()];
            if (std::find(sources.begin(), sources.end(), source) == sources.end()) {
                sources.push_back(source);
            }
        }
        // One source calls for a one-input kind: kind 7 gives 6 + 1, BUFF, and a two-input kind
        // cut down to one source, such as 2, gives 6 + 0, NOT.
        body += "n" + std::to_string(g) + " = " +
                kKinds[sources.size() == 1 ? 6 + kind % 2 : kind] + "(";
        for (std::size_t k = 0; k < sources.size(); ++k) {
            ++reads[sources[k]];
            body += (k ? ", " : "") + sources[k];
        }
        body += ")\n";
        // The name joins the signals only after its own line is written, so a gate can read none
        // but earlier signals and the netlist has no loops.
        signals.push_back("n" + std::to_string(g));
    }
    for (int g = 0; g < gates; ++g) {
        const std::string name = "n" + std::to_string(g);
        // A gate that nothing reads has to be an output; otherwise it would be a sink that the
        // netlist does not list, and the two tables would differ. About one in ten of the gates
        // that are read becomes an output too.
        if (reads[name] == 0 || rng() % 10 == 0) {
            text += "OUTPUT(" + name + ")\n";
        }
    }
    // The OUTPUT lines depend on the final read counts, so the gate lines wait in body and are
    // joined on last.
    return text + body;
}

struct TBuildCase {
    const char* what;
    const char* format;
    const char* text;
    const char* kinds;
    int inputLinks;
    int gateLinks;
};

TEST(NetlistCircuit, BuildsGatesThatComputeTheNetlist) {
    // The counts can be traced by hand. In "an input read by two gates", a and b each have one
    // input link, a's to its BUFFER and b's to the AND; the BUFFER then links to the AND and the
    // NOT, which makes 2 and 2. In "a signal read twice by one gate", XOR(b, a, b) comes down to
    // a, and XNOR(a, a) to constant 1, built as a OR NOT a. So a's BUFFER feeds the AND, y's
    // BUFFER, the NOT and the OR, and the NOT feeds the OR: 5 gate links.
    const TBuildCase cases[] = {
        {"each kind, inputs read once", "bench",
         "INPUT(a)\nINPUT(b)\nINPUT(c)\nINPUT(d)\nINPUT(e)\nINPUT(f)\nINPUT(g)\nINPUT(h)\n"
         "INPUT(i)\nINPUT(j)\nINPUT(k)\nINPUT(l)\nINPUT(m)\nINPUT(n)\n"
         "OUTPUT(y1)\nOUTPUT(y2)\nOUTPUT(y3)\nOUTPUT(y4)\nOUTPUT(y5)\nOUTPUT(y6)\nOUTPUT(y7)\n"
         "OUTPUT(y8)\ny1 = AND(a, b)\ny2 = OR(c, d)\ny3 = NAND(e, f)\ny4 = NOR(g, h)\n"
         "y5 = XOR(i, j)\ny6 = XNOR(k, l)\ny7 = NOT(m)\ny8 = BUFF(n)\n",
         "AND BUFFER EQUIVALENCE NAND NOR NOT OR XOR", 14, 0},
        {"an input read by two gates feeds a BUFFER", "bench",
         "INPUT(a)\nINPUT(b)\nOUTPUT(x)\nOUTPUT(y)\nx = AND(a, b)\ny = NOT(a)\n", "AND BUFFER NOT",
         2, 2},
        {"an output that feeds a gate gets a BUFFER of its own", "bench",
         "INPUT(a)\nINPUT(b)\nOUTPUT(x)\nOUTPUT(y)\nx = AND(a, b)\ny = NOT(x)\n", "AND BUFFER NOT",
         2, 2},
        {"an input that is an output", "bench", "INPUT(a)\nOUTPUT(a)\n", "BUFFER", 1, 0},
        {"an output listed twice stands twice", "bench",
         "INPUT(a)\nINPUT(b)\nOUTPUT(x)\nOUTPUT(x)\nx = OR(a, b)\n", "BUFFER BUFFER OR", 2, 2},
        {"a signal read twice by one gate", "bench",
         "INPUT(a)\nINPUT(b)\nOUTPUT(x)\nOUTPUT(y)\nOUTPUT(z)\nx = AND(a, a, b)\n"
         "y = XOR(b, a, b)\nz = XNOR(a, a)\n",
         "AND BUFFER BUFFER NOT OR", 2, 5},
        {"one input on a two-input kind", "bench",
         "INPUT(a)\nINPUT(b)\nOUTPUT(x)\nOUTPUT(y)\nx = NAND(a)\ny = OR(b)\n", "BUFFER NOT", 2, 0},
        {"covers", "blif",
         ".model m\n.inputs a b c\n.outputs y z\n.names a b c y\n1-0 1\n-11 1\n"
         ".names a b z\n00 0\n.end\n",
         "AND AND BUFFER BUFFER BUFFER NOT OR OR", 3, 9},
        {"a constant reads the first input and its complement", "blif",
         ".inputs a b\n.outputs y k\n.names a b y\n11 1\n.names k\n1\n", "AND BUFFER NOT OR", 2, 4},
        {"constants without inputs are input elements", "blif",
         ".outputs k z\n.names k\n1\n.names z\n", "BUFFER BUFFER", 2, 0},
    };
    for (const TBuildCase& c : cases) {
        SCOPED_TRACE(c.what);
        const TBuilt built = Build(c.format, c.text);
        const TCircuit& circuit = *built.circuit;
        EXPECT_EQ(Kinds(circuit), c.kinds);
        EXPECT_EQ(circuit.InputLinks().GetCount(), c.inputLinks);
        EXPECT_EQ(circuit.GateLinks().GetCount(), c.gateLinks);
        // Without netlist inputs the tables cannot be compared: the two constants stand as input
        // elements, so CircuitTable would run through four rows where NetlistTable has one.
        if (!built.netlist.inputs.empty()) {
            EXPECT_EQ(CircuitTable(circuit), NetlistTable(built.netlist));
        }
    }
}

TEST(NetlistCircuit, WideGatesBecomeTreesOfFiftyInputsAtMost) {
    for (const char* kind : {"AND", "NAND", "OR", "NOR", "XOR", "XNOR"}) {
        SCOPED_TRACE(kind);
        std::string text = "OUTPUT(y)\ny = " + std::string(kind) + "(";
        for (int i = 0; i < 120; ++i) {
            // Each INPUT line goes in front of the text, so the inputs are declared from i119 down
            // to i0 while the gate reads them from i0 up.
            text = "INPUT(i" + std::to_string(i) + ")\n" + text + (i ? ", " : "") + "i" +
                   std::to_string(i);
        }
        const TBuilt built = Build("bench", text + ")\n");
        int widest = 0;
        for (const TGate* gate : built.circuit->Gates()) {
            widest = std::max(widest, gate->m_inputCount);
        }
        EXPECT_EQ(widest, 40); // 120 inputs in three groups
        // Three groups of 40 and one gate that joins them.
        EXPECT_EQ(built.circuit->Gates().GetCount(), 4);
        EXPECT_EQ(built.circuit->InputLinks().GetCount(), 120);
        // 64 random rows at once: the tree computes the gate.
        TCircuit& circuit = *built.circuit;
        ASSERT_EQ(CompileCircuit(circuit), TCompileOutcome::Passed);
        TWordEvaluator evaluator(circuit);
        std::mt19937_64 rng(120);
        std::vector<TWordEvaluator::TWord> words(120);
        const std::string k = kind;
        // The starting value must leave the fold unchanged: all ones for AND, zero for OR and XOR.
        TWordEvaluator::TWord expected = k == "AND" || k == "NAND" ? ~0ULL : 0;
        // Six random words ANDed leave a bit set one time in 64. An OR over 120 such inputs stays
        // 0 in about 15 percent of rows, some ten of the 64, whereas plain random words would make
        // it 1 practically every time. The complement does the same for AND.
        for (TWordEvaluator::TWord& word : words) {
            // Mostly ones for AND, mostly zeros for OR, so that both values occur.
            word = k == "AND" || k == "NAND" ? ~(rng() & rng() & rng() & rng() & rng() & rng())
                   : k == "OR" || k == "NOR" ? rng() & rng() & rng() & rng() & rng() & rng()
                                             : rng();
            expected = k == "AND" || k == "NAND" ? expected & word
                       : k == "OR" || k == "NOR" ? expected | word
                                                 : expected ^ word;
        }
        // The inverting kinds were folded as their plain counterparts, so a single complement at
        // the end completes them.
        if (k == "NAND" || k == "NOR" || k == "XNOR") {
            expected = ~expected;
        }
        // The words go in by evaluator position, with no mapping to input names. That is enough
        // because these kinds give the same result whichever input holds which word.
        evaluator.Evaluate(words);
        const TGate* output = SinkGatesInPageOrder(circuit).at(0);
        EXPECT_EQ(evaluator.Value(evaluator.GatePosition(output)), expected);
    }
}

// The five values are deliberately not all equal, so a shifted or reversed assignment shows.
// Inputs and gates are numbered separately, each from 1 without gaps.
TEST(NetlistCircuit, GivesInputsTheirValuesAndIdentifiersInTheNetlistsOrder) {
    const TBuilt built = Build("bench", Fixture("c17.bench"), {1, 0, 1, 1, 0});
    std::vector<int> values;
    int id = 0;
    for (const TInput* input : built.circuit->Inputs()) {
        values.push_back(input->m_value);
        EXPECT_EQ(input->m_id, ++id);
    }
    EXPECT_EQ(values, (std::vector<int>{1, 0, 1, 1, 0}));
    id = 0;
    for (const TGate* gate : built.circuit->Gates()) {
        EXPECT_EQ(gate->m_id, ++id);
    }
}

// Where the elements stand: columns by logic level, nothing overlapping, links left to right,
// inputs and outputs in the netlist's order, no link's line over a picture it does not end at.
void ExpectLaidOutByTheRules(const TBuilt& built) {
    const TCircuit& circuit = *built.circuit;
    // On failure this leaves only the present function; the calling test goes on with its next
    // case.
    ASSERT_EQ(CompileCircuit(*built.circuit), TCompileOutcome::Passed);
    // Gate centres start at x = 180 and stand 160 apart: 180 is column 1, 340 is column 2, 500 is
    // column 3. Inputs count as column 0 wherever they stand.
    const auto column = [](const TGate& element) {
        return element.IsInput() ? 0 : (element.m_x - 180) / 160 + 1;
    };
    std::vector<const TGate*> elements(circuit.Inputs().begin(), circuit.Inputs().end());
    elements.insert(elements.end(), circuit.Gates().begin(), circuit.Gates().end());
    // Half the side of an element's square: 24 across for an input, 64 for a gate.
    const auto half = [](const TGate* e) { return e->IsInput() ? 12 : 32; };
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const TGate* a = elements[i];
        EXPECT_GT(a->m_x - half(a), 0);
        EXPECT_GT(a->m_y - half(a), 0);
        if (!a->IsInput()) {
            EXPECT_EQ((a->m_x - 180) % 160, 0);
        }
        for (std::size_t j = i + 1; j < elements.size(); ++j) {
            const TGate* b = elements[j];
            // Squares are apart when their centres differ enough on one axis, and touching is
            // allowed: 64 between two gates, 44 between a gate and an input.
            const bool apart = std::abs(a->m_x - b->m_x) >= half(a) + half(b) ||
                               std::abs(a->m_y - b->m_y) >= half(a) + half(b);
            EXPECT_TRUE(apart) << "squares at " << a->m_x << "," << a->m_y << " and " << b->m_x
                               << "," << b->m_y;
        }
    }
    // For each gate, the rightmost column among its sources; feeds marks the gates that have an
    // outgoing link. Together they decide which column rule applies to a gate.
    std::map<const TGate*, int> latest;
    std::map<const TGate*, bool> feeds;
    for (const TInputLink* link : circuit.InputLinks()) {
        latest[link->m_target] = std::max(latest[link->m_target], 0);
    }
    for (const TGateLink* link : circuit.GateLinks()) {
        EXPECT_LT(link->m_source->m_x, link->m_target->m_x);
        latest[link->m_target] = std::max(latest[link->m_target], column(*link->m_source));
        feeds[link->m_source] = true;
    }
    int last = 0;
    for (const TGate* gate : circuit.Gates()) {
        last = std::max(last, column(*gate));
    }
    for (const TGate* gate : circuit.Gates()) {
        // A gate that feeds others stands one column past its latest source, so one reading only
        // inputs is in column 1. A gate that feeds nothing goes to the last column, however
        // shallow its logic is.
        if (feeds[gate]) {
            EXPECT_EQ(column(*gate), latest[gate] + 1) << "G" << gate->m_id;
        } else {
            EXPECT_EQ(column(*gate), last) << "G" << gate->m_id;
        }
    }
    const std::vector<const TInput*> inputs = InputsInPageOrder(circuit);
    EXPECT_TRUE(std::equal(inputs.begin(), inputs.end(), circuit.Inputs().begin()));
    EXPECT_EQ(CircuitTable(circuit), NetlistTable(built.netlist));
    // The horizontal stretch of each link, at its end's height, passes no other picture: an
    // input's square, or rows 6 to 60 of a gate's, where its shape and name are drawn.
    const auto crosses = [&](int fromX, int toX, int y, const TGate* source, const TGate* target) {
        for (const TGate* e : elements) {
            // For a gate centred at y = 100 the drawn rows run from 74 to 128, both included; for
            // an input at that height, from 89 to 111.
            const bool within = e->IsInput() ? std::abs(e->m_y - y) < 12
                                             : y >= e->m_y - 32 + 6 && y <= e->m_y - 32 + 60;
            if (e != source && e != target && e->m_x + half(e) > fromX && e->m_x - half(e) < toX &&
                within) {
                return true;
            }
        }
        return false;
    };
    for (const TGateLink* link : circuit.GateLinks()) {
        // Only the part after the turn, a tenth of the way along, runs at the end's height: a link
        // from x = 100 to x = 200 turns at 110. An input's link is checked from the input's right
        // edge instead.
        const int turn = link->m_startX + (link->m_endX - link->m_startX) / 10;
        EXPECT_FALSE(crosses(turn, link->m_endX, link->m_endY, link->m_source, link->m_target))
            << "G" << link->m_source->m_id << " to G" << link->m_target->m_id;
    }
    for (const TInputLink* link : circuit.InputLinks()) {
        EXPECT_FALSE(crosses(link->m_source->m_x + 12, link->m_endX, link->m_endY, link->m_source,
                             link->m_target))
            << "I" << link->m_source->m_id << " to G" << link->m_target->m_id;
    }
}

TEST(NetlistCircuit, LaysOutByTheRules) {
    {
        SCOPED_TRACE("c17");
        const TBuilt built = Build("bench", Fixture("c17.bench"));
        ExpectLaidOutByTheRules(built);
        EXPECT_EQ(built.figures.columns, 5);
    }
    {
        SCOPED_TRACE("adder4");
        const TBuilt built = Build("bench", Fixture("adder4.bench"));
        ExpectLaidOutByTheRules(built);
        // Inputs, their BUFFERs, then two levels per bit of the carry chain, then the outputs.
        EXPECT_EQ(built.figures.columns, 12);
    }
    // The twelve rounds grow from 3 inputs and 10 gates to 8 inputs and 175 gates, so gates stays
    // above inputs, as RandomBench needs. The trace prints the whole netlist when a round fails.
    std::mt19937 rng(20261221);
    for (int round = 0; round < 12; ++round) {
        const std::string text = RandomBench(rng, 3 + round % 6, 10 + 15 * round);
        SCOPED_TRACE(text);
        ExpectLaidOutByTheRules(Build("bench", text));
    }
}

TEST(NetlistCircuit, TheSameNetlistGivesTheSameBytes) {
    std::mt19937 rng(7);
    const std::string text = RandomBench(rng, 8, 200);
    // The temporary TBuilt lives until the end of the statement, long enough for Written to copy
    // the text out. The second build makes a new circuit, so an order that depended on addresses
    // could show up as different bytes.
    const std::string first = Written(*Build("bench", text).circuit);
    EXPECT_EQ(Written(*Build("bench", text).circuit), first);
    // Read back, the file is the same circuit.
    TCircuit back;
    ASSERT_EQ(ReadCircuit(first, back), 1);
    EXPECT_EQ(Written(back), first);
}

TEST(NetlistCircuit, LoopsAreBuiltAsTheyAreWithAWarning) {
    const TBuilt built = Build("bench", "INPUT(a)\nOUTPUT(y)\nx = NOR(a, y)\ny = NOT(x)\n"
                                        "s = AND(a, s)\nOUTPUT(s)\n");
    // Stops on an empty list, since the loop below would pass without checking a single message.
    ASSERT_FALSE(built.warnings.empty());
    for (const TNetlistWarning& warning : built.warnings) {
        EXPECT_NE(warning.message.find("warning: a loop of gates closes here"), std::string::npos)
            << warning.message;
    }
    // A gate reading its own output reads it through a BUFFER: no link joins a gate to itself.
    for (const TGateLink* link : built.circuit->GateLinks()) {
        EXPECT_NE(link->m_source, link->m_target);
    }
    // The input read twice, the loop onto itself, and the two outputs that feed gates.
    EXPECT_EQ(Kinds(*built.circuit), "AND BUFFER BUFFER BUFFER BUFFER NOR NOT");
    TCircuit& circuit = *built.circuit;
    EXPECT_EQ(CompileCircuit(circuit), TCompileOutcome::Passed);
    EXPECT_GT(circuit.Run(), 0); // the loops never get a value
}

// A gate that reads only itself reads no input: the circuit has gates and no input elements,
// which Compile declines to check, as it would for any such circuit drawn by hand.
TEST(NetlistCircuit, ALoopThatReadsNoInputIsBuiltWithoutInputs) {
    // The two BUFFERs expected below are the BUFF gate itself and the one through which it reads
    // its own output.
    TBuilt built = Build("bench", "c3 = BUFF(c3)\n");
    ASSERT_EQ(built.warnings.size(), 1U);
    EXPECT_NE(built.warnings[0].message.find("warning: a loop of gates closes here"),
              std::string::npos);
    EXPECT_EQ(built.circuit->Inputs().GetCount(), 0);
    EXPECT_EQ(Kinds(*built.circuit), "BUFFER BUFFER");
    EXPECT_EQ(CompileCircuit(*built.circuit), TCompileOutcome::NoInputs);
    TCircuit back;
    const std::string first = Written(*built.circuit);
    ASSERT_EQ(ReadCircuit(first, back), 1);
    EXPECT_EQ(Written(back), first);
}

TEST(NetlistCircuit, WarnsOfWhatFeedsNothing) {
    const TBuilt built = Build("bench", "INPUT(a)\nINPUT(b)\nINPUT(c)\nOUTPUT(y)\ny = NOT(a)\n"
                                        "d = AND(a, b)\n");
    ASSERT_EQ(built.warnings.size(), 2U);
    EXPECT_EQ(built.warnings[0].line, 3);
    EXPECT_EQ(built.warnings[0].message,
              "warning: input \"c\" is read by no gate; its BUFFER stands with the outputs");
    EXPECT_EQ(built.warnings[1].line, 6);
    EXPECT_EQ(built.warnings[1].message,
              "warning: \"d\" feeds no gate and is no output; it stands with the outputs");
    // The outputs first, in the netlist's order; then the rest.
    const std::vector<const TGate*> sinks = SinkGatesInPageOrder(*built.circuit);
    // The three sinks are y's NOT, the BUFFER of the unread input c, and the AND of d. Neither c
    // nor d is an output, so y has to come first.
    ASSERT_EQ(sinks.size(), 3U);
    EXPECT_EQ(sinks[0]->m_kind, NOT);
}

} // namespace
