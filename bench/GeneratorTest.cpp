/*
 * Checks the circuit generator in two ways: by calling GenerateCircuit directly, and by running
 * the vtxgen program through the shell. The parameterised tests put each seed, size and profile
 * through the same checks of shape, placement, running and round trip. Single tests then look at
 * what only one larger circuit can show, such as the spread of kinds, the list order and the
 * proportions of each profile. Circuits are mostly compared as the text that Text writes, while
 * Fingerprint reduces one to a number that can be pinned in the source. The program tests write
 * into a folder of their own, which is made before each test and removed after it.
 */
#include "CircuitGenerator.h"

#include "CircuitFile.h"
#include "ElementGeometry.h"
#include "TCircuit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// The path passed to the writer is fixed, because the title line names it. Two circuits therefore
// differ in text only where they differ themselves, even when one was loaded from another path.
std::string Text(const TCircuit& circuit) {
    std::ostringstream out;
    WriteCircuit(out, circuit, "generated.vtx");
    return out.str();
}

// One parameter of the suite; leaving out the third value gives the ordered profile, so TSize{4,
// 100} is seed 4 with 100 gates, ordered.
struct TSize {
    unsigned seed;
    int gates;
    TGeneratorProfile profile = TGeneratorProfile::Ordered;
};

// GoogleTest finds this function by its name and argument type, so it has to stay in the namespace
// of TSize. Without it a failing parameter would be printed as raw bytes.
void PrintTo(const TSize& size, std::ostream* out) {
    *out << "seed " << size.seed << ", " << size.gates << " gates"
         << (size.profile == TGeneratorProfile::Shuffled ? ", shuffled" : "");
}

constexpr auto kShuffled = TGeneratorProfile::Shuffled;

std::unique_ptr<TCircuit> Generate(const TSize& size) {
    return GenerateCircuit(size.seed, size.gates, size.profile);
}

class GeneratedCircuit : public testing::TestWithParam<TSize> {};

// Identifiers 1..n, each once, in whatever order.
template <class T> bool IdsAreOneToCount(const TList<T>& list) {
    std::vector<int> ids;
    for (const T* record : list) {
        ids.push_back(record->m_id);
    }
    std::sort(ids.begin(), ids.end());
    // After sorting, position i must hold i + 1. Identifiers 2, 1, 3 pass; 1, 1, 3 fail at i = 1,
    // so a duplicate is caught as well as a gap. An empty list passes.
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (ids[i] != int(i) + 1) {
            return false;
        }
    }
    return true;
}

// Stricter than IdsAreOneToCount: nothing is sorted, so the identifiers must already run 1, 2, 3
// along the list, and 1, 3, 2 fails at the second link.
template <class T> bool LinkIdsFollowPositions(const TList<T>& list) {
    int expected = 1;
    for (const T* link : list) {
        if (link->m_id != expected++) {
            return false;
        }
    }
    return true;
}

TEST_P(GeneratedCircuit, HasTheShapeOfAHandDrawnCircuit) {
    const auto circuit = Generate(GetParam());
    ASSERT_EQ(circuit->Gates().GetCount(), GetParam().gates);
    EXPECT_TRUE(IdsAreOneToCount(circuit->Gates()));
    EXPECT_TRUE(IdsAreOneToCount(circuit->Inputs()));
    EXPECT_TRUE(LinkIdsFollowPositions(circuit->InputLinks()));
    EXPECT_TRUE(LinkIdsFollowPositions(circuit->GateLinks()));

    // Links are counted here from the link lists, independently of the count stored in each gate.
    // Reading a missing key with [] gives 0, so an element without links is compared as zero
    // further down.
    std::map<const TGate*, int> linksInto;
    std::map<const TInput*, int> linksFrom;
    for (const TInputLink* link : circuit->InputLinks()) {
        ++linksInto[link->m_target];
        ++linksFrom[link->m_source];
        // Every link, here and among the gate links, must run from left to right. That also rules
        // out a loop of gates, since x would have to grow all the way round it.
        EXPECT_LT(link->m_source->m_x, link->m_target->m_x) << "input link " << link->m_id;
        EXPECT_NE(link->m_endX, 0);
        EXPECT_NE(link->m_endY, 0);
    }
    std::set<std::pair<int, int>> gatePairs;
    for (const TGateLink* link : circuit->GateLinks()) {
        ++linksInto[link->m_target];
        EXPECT_LT(link->m_source->m_x, link->m_target->m_x) << "gate link " << link->m_id;
        // emplace reports false when the pair is already in the set, so a second link between the
        // same two gates fails. Input links need no such check, because each input may have only
        // one link.
        EXPECT_TRUE(gatePairs.emplace(link->m_source->m_id, link->m_target->m_id).second)
            << "doubled gate link " << link->m_id;
        EXPECT_NE(link->m_startX, 0);
        EXPECT_NE(link->m_startY, 0);
        EXPECT_NE(link->m_endX, 0);
        EXPECT_NE(link->m_endY, 0);
    }
    for (const TInput* input : circuit->Inputs()) {
        // Exactly one link leaves each input: an unused input counts 0 and a shared one 2 or more,
        // and both fail.
        EXPECT_EQ(linksFrom[input], 1) << "input " << input->m_id;
        EXPECT_TRUE(input->m_value == kTrue || input->m_value == kFalse);
        EXPECT_NE(input->m_x, 0);
        EXPECT_NE(input->m_y, 0);
    }
    for (const TGate* gate : circuit->Gates()) {
        // ASSERT ends the test here, so the input limits below are not applied to a kind that is
        // not a gate kind.
        ASSERT_TRUE(IsGateKind(gate->m_kind)) << "gate " << gate->m_id;
        EXPECT_EQ(gate->m_inputCount, linksInto[gate]) << "gate " << gate->m_id;
        if (IsOneInputKind(gate->m_kind)) {
            EXPECT_EQ(gate->m_inputCount, 1) << "gate " << gate->m_id;
        } else {
            EXPECT_GE(gate->m_inputCount, 2) << "gate " << gate->m_id;
            EXPECT_LE(gate->m_inputCount, 8) << "gate " << gate->m_id;
        }
        EXPECT_NE(gate->m_x, 0);
        EXPECT_NE(gate->m_y, 0);
    }
}

// No two pictures overlap: every element's square is clear of every other one's.
TEST_P(GeneratedCircuit, PlacesNoElementOverAnother) {
    const auto circuit = Generate(GetParam());
    struct TBox {
        int x, y, half;
    };
    std::vector<TBox> boxes;
    for (const TInput* input : circuit->Inputs()) {
        boxes.push_back({input->m_x, input->m_y, kInputHalfSide});
    }
    for (const TGate* gate : circuit->Gates()) {
        boxes.push_back({gate->m_x, gate->m_y, kGateHalfSide});
    }
    // Sorting by x lets the inner loop stop early: once one box is 2 * kGateHalfSide to the right,
    // all later ones are at least as far. This holds only while no element has a larger half side
    // than a gate.
    std::sort(boxes.begin(), boxes.end(), [](const TBox& a, const TBox& b) { return a.x < b.x; });
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        for (std::size_t j = i + 1; j < boxes.size() && boxes[j].x - boxes[i].x < 2 * kGateHalfSide;
             ++j) {
            const int reach = boxes[i].half + boxes[j].half;
            // Squares overlap only if their centres are nearer than the reach on both axes. With
            // half sides 10 and 20 the reach is 30: centres 29 apart in x and level in y overlap,
            // while 30 apart they merely touch and pass.
            const bool overlap = std::abs(boxes[i].x - boxes[j].x) < reach &&
                                 std::abs(boxes[i].y - boxes[j].y) < reach;
            EXPECT_FALSE(overlap) << "(" << boxes[i].x << ", " << boxes[i].y << ") and ("
                                  << boxes[j].x << ", " << boxes[j].y << ")";
        }
    }
}

TEST_P(GeneratedCircuit, ChecksCleanAndRunsToAValueForEveryGate) {
    const auto circuit = Generate(GetParam());
    circuit->CheckIntegrity();
    EXPECT_EQ(circuit->GetHasErrors(), 0);
    EXPECT_EQ(circuit->GetErrorCount(), 0);
    EXPECT_EQ(circuit->Run(), 0);
    // Each gate's value is checked as well as Run's result, so a gate left without true or false
    // is named in the failure.
    for (const TGate* gate : circuit->Gates()) {
        EXPECT_TRUE(gate->m_value == kTrue || gate->m_value == kFalse) << "gate " << gate->m_id;
    }
}

TEST_P(GeneratedCircuit, ReadsBackToTheSameText) {
    const auto circuit = Generate(GetParam());
    const std::string text = Text(*circuit);
    TCircuit copy;
    ASSERT_EQ(ReadCircuit(text, copy), 1);
    // EXPECT_TRUE around the comparison keeps a failure from printing both whole texts, as
    // EXPECT_EQ would.
    EXPECT_TRUE(Text(copy) == text) << "the text read back writes differently";
}

TEST_P(GeneratedCircuit, IsTheSameForTheSameSeed) {
    // The two circuits are generated one after the other in one process, so anything carried over
    // from the first call that alters the second shows up here.
    EXPECT_TRUE(Text(*Generate(GetParam())) == Text(*Generate(GetParam())));
}

// The same seven seed and size pairs run in both profiles. They include a circuit without gates,
// where the loops over gates have nothing to check, and 4294967295, the largest seed that fits 32
// bits.
INSTANTIATE_TEST_SUITE_P(Sizes, GeneratedCircuit,
                         testing::Values(TSize{1, 0}, TSize{1, 1}, TSize{2, 2}, TSize{3, 7},
                                         TSize{4, 100}, TSize{5, 2500}, TSize{4294967295u, 999},
                                         TSize{1, 0, kShuffled}, TSize{1, 1, kShuffled},
                                         TSize{2, 2, kShuffled}, TSize{3, 7, kShuffled},
                                         TSize{4, 100, kShuffled}, TSize{5, 2500, kShuffled},
                                         TSize{4294967295u, 999, kShuffled}),
                         [](const testing::TestParamInfo<TSize>& info) {
                             // Test names must be unique and made of letters, digits and
                             // underscores. The suffix keeps seed4_gates100 apart from
                             // seed4_gates100_shuffled.
                             return "seed" + std::to_string(info.param.seed) + "_gates" +
                                    std::to_string(info.param.gates) +
                                    (info.param.profile == kShuffled ? "_shuffled" : "");
                         });

// The shape test would also pass if every gate were of one kind or had at most two inputs; this
// one rules that out on one fixed circuit.
TEST(GenerateCircuit, UsesEveryKindAndSomeWideGates) {
    const auto circuit = GenerateCircuit(11, 3000);
    std::set<int> kinds;
    int widest = 0;
    for (const TGate* gate : circuit->Gates()) {
        kinds.insert(gate->m_kind);
        widest = std::max(widest, gate->m_inputCount);
    }
    EXPECT_EQ(kinds.size(), 8u);
    EXPECT_GE(widest, 6);
}

// Some gates stand in the list before a gate that feeds them, so Run needs more than one pass.
TEST(GenerateCircuit, ListsGatesPartlyOutOfSignalOrder) {
    const auto circuit = GenerateCircuit(12, 1000);
    std::map<const TGate*, int> positionOf;
    for (const TGate* gate : circuit->Gates()) {
        // The size is read before the insertion, so the first gate gets position 0, the next 1,
        // and so on.
        positionOf.emplace(gate, int(positionOf.size()));
    }
    int backwards = 0;
    for (const TGateLink* link : circuit->GateLinks()) {
        backwards += positionOf[link->m_target] < positionOf[link->m_source] ? 1 : 0;
    }
    EXPECT_GT(backwards, 0);
    // Most links must still run forwards. The division is a whole-number one: with 2303 gate links
    // the bound is 575, so at most 574 may run backwards.
    EXPECT_LT(backwards, circuit->GateLinks().GetCount() / 4);
}

TEST(GenerateCircuit, DependsOnTheSeed) {
    EXPECT_TRUE(Text(*GenerateCircuit(1, 200)) != Text(*GenerateCircuit(2, 200)));
}

// A fingerprint of every field the generator sets, pinned: it moves only when the generator's
// arithmetic changes, and a different value on another machine means that something
// implementation-defined has crept into the generation.
std::uint64_t Fingerprint(const TCircuit& circuit) {
    std::uint64_t hash = 1469598103934665603u;
    // The cast turns a negative value into a defined 32-bit one, so -1 goes in as 4294967295, and
    // the unsigned product wraps the same way everywhere. Multiplying after each step makes the
    // order of the values count, so reordering the loops or fields below changes the result.
    const auto mix = [&](int v) { hash = (hash ^ std::uint32_t(v)) * 1099511628211u; };
    for (const TInput* input : circuit.Inputs()) {
        for (int v : {input->m_id, input->m_x, input->m_y, input->m_value}) {
            mix(v);
        }
    }
    for (const TGate* gate : circuit.Gates()) {
        for (int v : {gate->m_id, gate->m_kind, gate->m_inputCount, gate->m_x, gate->m_y}) {
            mix(v);
        }
    }
    // Links go in by identifier, their own and those of their two ends, since pointer values would
    // differ from run to run.
    for (const TInputLink* link : circuit.InputLinks()) {
        for (int v : {link->m_id, link->m_source->m_id, link->m_target->m_id}) {
            mix(v);
        }
    }
    for (const TGateLink* link : circuit.GateLinks()) {
        for (int v : {link->m_id, link->m_source->m_id, link->m_target->m_id}) {
            mix(v);
        }
    }
    return hash;
}

// An intended change to the generation, or to what Fingerprint mixes and in which order, needs
// these numbers taken anew.
TEST(GenerateCircuit, GivesTheSameCircuitOnEveryMachine) {
    EXPECT_EQ(Fingerprint(*GenerateCircuit(42, 300)), 12330486077491597890u);
    EXPECT_EQ(Fingerprint(*GenerateCircuit(42, 300, kShuffled)), 16956007049408211348u);
}

struct TProfileShape {
    double inputsPerGate;
    // Input links and gate links together, divided by the number of gates.
    double linksPerGate;
    double inputLinksOutOfOrder; // share of neighbours in the list whose targets run backwards
    double gateLinksOutOfOrder;
};

// Gate identifiers follow the signal order, so links listed in gate order never step back.
template <class T> double ShareSteppingBack(const TList<T>& links) {
    int back = 0;
    int previous = 0;
    for (const T* link : links) {
        // Identifiers start at 1, so the first link never counts against the starting 0. Targets
        // 1, 3, 2, 2, 4 step back once among four pairs of neighbours, a share of 0.25; equal
        // targets are no step back.
        back += link->m_target->m_id < previous ? 1 : 0;
        previous = link->m_target->m_id;
    }
    // Fewer than two links have no neighbours, and a single link would otherwise divide by zero.
    return links.GetCount() < 2 ? 0.0 : double(back) / (links.GetCount() - 1);
}

TProfileShape ShapeOf(const TCircuit& circuit) {
    // Held as a double so that the divisions below keep their fractions. The circuit must have at
    // least one gate.
    const double gates = circuit.Gates().GetCount();
    return {circuit.Inputs().GetCount() / gates,
            (circuit.InputLinks().GetCount() + circuit.GateLinks().GetCount()) / gates,
            ShareSteppingBack(circuit.InputLinks()), ShareSteppingBack(circuit.GateLinks())};
}

TEST(GenerateCircuit, OrderedProfileHasHalfAnInputPerGateAndLinksInGateOrder) {
    const TProfileShape shape = ShapeOf(*GenerateCircuit(21, 20000));
    EXPECT_NEAR(shape.inputsPerGate, 0.5, 0.1);
    EXPECT_NEAR(shape.linksPerGate, 2.3, 0.1);
    // Compared exactly, with no tolerance: a single step back in the list fails.
    EXPECT_EQ(shape.inputLinksOutOfOrder, 0.0);
    EXPECT_EQ(shape.gateLinksOutOfOrder, 0.0);
}

TEST(GenerateCircuit, ShuffledProfileHasAnInputAndTwoPointSixLinksPerGateInRandomOrder) {
    const TProfileShape shape = ShapeOf(*GenerateCircuit(21, 20000, kShuffled));
    EXPECT_NEAR(shape.inputsPerGate, 1.0, 0.05);
    EXPECT_NEAR(shape.linksPerGate, 2.6, 0.1);
    // In a random order a neighbour's target is as likely to be lower as higher, hence about one
    // half.
    EXPECT_NEAR(shape.inputLinksOutOfOrder, 0.5, 0.05);
    EXPECT_NEAR(shape.gateLinksOutOfOrder, 0.5, 0.05);
}

// The vtxgen program, run as a user runs it.
class Vtxgen : public testing::Test {
protected:
    // The process number in the folder's name keeps test processes running at the same time out of
    // each other's files. Tests within one process reuse the name, which works because TearDown
    // removes the folder after each.
    void SetUp() override {
        m_dir =
            std::filesystem::temp_directory_path() / ("vtxgen-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    // The program's exit status.
    static int Run(const std::string& arguments) {
        // The program's path is quoted in case it contains spaces, and its error output is dropped
        // so that expected refusals do not clutter the test log.
        const std::string command =
            std::string("\"") + VTXGEN_PATH + "\" " + arguments + " 2>/dev/null";
        const int status = std::system(command.c_str());
        // std::system returns a wait status, not the exit code, so it has to be unpacked. Anything
        // but a normal exit becomes -1, which no test expects.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string PathOf(const char* name) const { return (m_dir / name).string(); }

    // The path of the file in the test's folder, quoted for the shell.
    std::string Quoted(const char* name) const {
        std::string quoted = "\"";
        quoted += PathOf(name);
        quoted += '"';
        return quoted;
    }

    // Read in binary so that the comparison is byte for byte. A file that cannot be opened gives
    // an empty string, which is why the caller also checks that the contents are not empty.
    static std::string Contents(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::filesystem::path m_dir;
};

TEST_F(Vtxgen, WritesACircuitThatChecksAndRunsClean) {
    ASSERT_EQ(Run("7 1500 " + Quoted("a.vtx")), 0);
    TCircuit circuit;
    TFileError error;
    // The plain path is used here, since no shell is involved; Quoted is only for arguments passed
    // to Run.
    ASSERT_EQ(LoadFromFile(circuit, PathOf("a.vtx"), &error), 1) << error.Text();
    EXPECT_EQ(circuit.Gates().GetCount(), 1500);
    circuit.CheckIntegrity();
    EXPECT_EQ(circuit.GetHasErrors(), 0);
    EXPECT_EQ(circuit.GetErrorCount(), 0);
    EXPECT_EQ(circuit.Run(), 0);
}

TEST_F(Vtxgen, WritesTheSameBytesForTheSameSeed) {
    // The title line names the path, so both runs write the same path.
    ASSERT_EQ(Run("99 800 " + Quoted("same.vtx")), 0);
    // Kept in memory before the second run, which writes over the same file.
    const std::string first = Contents(PathOf("same.vtx"));
    ASSERT_EQ(Run("99 800 " + Quoted("same.vtx")), 0);
    EXPECT_FALSE(first.empty());
    EXPECT_TRUE(Contents(PathOf("same.vtx")) == first) << "the two files differ";
}

TEST_F(Vtxgen, WritesTheProfileNamedLast) {
    const struct {
        const char* argument;
        TGeneratorProfile profile;
    } cases[] = {{"", TGeneratorProfile::Ordered},
                 {" ordered", TGeneratorProfile::Ordered},
                 {" shuffled", kShuffled}};
    for (const auto& c : cases) {
        ASSERT_EQ(Run("5 300 " + Quoted("p.vtx") + c.argument), 0) << c.argument;
        TCircuit circuit;
        ASSERT_EQ(LoadFromFile(circuit, PathOf("p.vtx")), 1) << c.argument;
        // Ties the program to the library: the loaded file must give the same text as a circuit
        // generated here with the same seed, size and profile.
        EXPECT_TRUE(Text(circuit) == Text(*GenerateCircuit(5, 300, c.profile))) << c.argument;
    }
}

TEST_F(Vtxgen, RefusesBadArgumentsWithStatusTwo) {
    const std::string out = Quoted("bad.vtx");
    const std::string cases[] = {
        "",                                    // nothing
        "1 10",                                // no output path
        "1 10 " + out + " extra",              // no such profile
        "1 10 " + out + " Shuffled",           // profiles are named in lower case
        "1 10 " + out + " shuffled extra",     // too much
        "x 10 " + out,                         // seed not a number
        "1 ten " + out,                        // size not a number
        "-1 10 " + out,                        // negative seed
        "1 -10 " + out,                        // negative size
        "1 10x " + out,                        // trailing garbage
        "4294967296 10 " + out,                // seed too large
        "1 99999999999 " + out,                // size too large
        "1 10 " + Quoted("missing/dir/c.vtx"), // cannot write there
    };
    for (const std::string& arguments : cases) {
        // Status 2 in particular is expected, because a shell that cannot find the program also
        // returns a non-zero status, 127.
        EXPECT_EQ(Run(arguments), 2) << "vtxgen " << arguments;
    }
    // Checked once after all cases, as every case that names an output in the test's folder itself
    // uses bad.vtx: a refused call must not leave a file behind.
    EXPECT_FALSE(std::filesystem::exists(PathOf("bad.vtx")));
}

} // namespace
