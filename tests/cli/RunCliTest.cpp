// The voltrix-cli commands through their function: the samples, broken files, resave, the
// order of Step Over and the wording and order of the fault report.

#include "CircuitBuilder.h"
#include "CircuitFile.h"
#include "CliTestSupport.h"
#include "SampleRuns.h"
#include "TCircuit.h"
#include "TTempFolder.h"

#include <algorithm>
#include <cctype>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// The start of a circuit file's first line; the path the file was saved under follows it. That
// path differs between a sample and its copy, so the tests compare first lines apart from the
// rest.
const std::string kTitle = "Logical Circuit Configuration for file ";

// Elements with the identifiers a case needs, whatever their place in the lists.
TInput* AddInputWithId(TCircuit& circuit, int id, int value, int x, int y) {
    TInput* input = AddTestInput(circuit, value, x, y);
    // The identifier is set after the input has joined the circuit, so it need not match the
    // input's place in the list.
    input->m_id = id;
    return input;
}

TGate* AddGateWithId(TCircuit& circuit, int id, int kind, int x, int y) {
    TGate* gate = AddTestGate(circuit, kind, x, y);
    gate->m_id = id;
    return gate;
}

std::string Save(const TCircuit& circuit, const fs::path& path) {
    TFileError error;
    // A failed save marks the test as failed but does not stop it. The path is returned either
    // way, which lets callers pass the result straight to CallCli.
    if (SaveToFile(circuit, path.string(), &error) != 1) {
        ADD_FAILURE() << "cannot save " << path << ": " << error.Text();
    }
    return path.string();
}

std::string FirstLine(const std::string& text) {
    // Without a newline, find gives npos and substr returns the whole text.
    return text.substr(0, text.find('\n'));
}

std::string WithoutFirstLine(const std::string& text) {
    // Text without a newline counts as a first line alone, so nothing remains.
    const std::size_t end = text.find('\n');
    return end == std::string::npos ? std::string() : text.substr(end + 1);
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    // getline drops the newlines, and a newline at the very end adds no empty line. Empty text
    // gives an empty list.
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> SampleNames() {
    std::vector<std::string> names;
    for (const TSampleRun& run : SampleRuns()) {
        // SampleRuns has several entries for a sample, one for each command. Each name is kept
        // once, in the order of first appearance, because the names become test names below and
        // googletest rejects duplicates.
        if (std::find(names.begin(), names.end(), run.sample) == names.end()) {
            names.push_back(run.sample);
        }
    }
    return names;
}

// --- The samples --------------------------------------------------------------------------

class SampleRunTest : public testing::TestWithParam<TSampleRun> {};

TEST_P(SampleRunTest, GivesExactOutputAndStatus) {
    const TSampleRun& run = GetParam();
    // Output, errors and status are compared whole, so a change in wording or spacing of a
    // command's output must be followed by the expected runs.
    const TCliResult result = CallCli({run.command, SamplePath(run.sample).string()});
    EXPECT_EQ(result.out, run.out);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.status, run.status);
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleRunTest, testing::ValuesIn(SampleRuns()),
                         [](const testing::TestParamInfo<TSampleRun>& info) {
                             return SampleRunName(info.param);
                         });

TEST(Samples, EveryShippedCircuitHasExpectedRuns) {
    std::set<std::pair<std::string, std::string>> covered;
    for (const TSampleRun& run : SampleRuns()) {
        // The key is sample and command together, so a sample with only an expected check still
        // fails for run and step.
        covered.emplace(run.sample, run.command);
    }
    int shipped = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(VOLTRIX_SAMPLES_DIR)) {
        if (entry.path().extension() != ".vtx") {
            continue;
        }
        ++shipped;
        const std::string name = entry.path().filename().string();
        for (const char* command : {"check", "run", "step"}) {
            EXPECT_TRUE(covered.count({name, command})) << name << " has no expected " << command;
        }
    }
    // The loop proves that each shipped file has its runs; the equal count proves the reverse. If
    // SampleRuns named a seventh sample while six files were shipped, the loop would pass and this
    // line would fail.
    EXPECT_EQ(shipped, static_cast<int>(SampleNames().size()));
}

// The buffer circuit's file after its title line: one TRUE input, a NOT and a BUFFER in a row.
const std::string kBufferCircuitBody =
    "**********************************************************************\n"
    "\n"
    "Number of Input Values : 1\n"
    "****************************\n"
    "0  1  100  100  TRUE\n"
    "\n"
    "Number of Logical Gates : 2\n"
    "****************************\n"
    "0  1  1  200  100  NOT\n"
    "1  2  1  320  100  BUFFER\n"
    "\n"
    "Number of Input Links : 1\n"
    "****************************\n"
    "1  0  0  168  93\n"
    "\n"
    "Number of Gate Links : 1\n"
    "****************************\n"
    "1  0  1  232  93  288  93\n";

// The buffer sample is that circuit, byte for byte.
TEST(Samples, BufferSampleIsTheBufferCircuit) {
    EXPECT_EQ(ReadBytes(SamplePath("buffer.vtx")),
              "Logical Circuit Configuration for file samples/buffer.vtx\n" + kBufferCircuitBody);
}

class SampleFileTest : public testing::TestWithParam<std::string> {};

// Resaving gives the sample back byte for byte apart from the title, so the sample is what
// the writer writes; the title names a path inside the repository, not a machine's.
TEST_P(SampleFileTest, IsWhatTheWriterWrites) {
    const std::string sample = ReadBytes(SamplePath(GetParam()));
    EXPECT_EQ(FirstLine(sample), kTitle + "samples/" + GetParam());

    TTempFolder dir;
    const std::string out = (dir / GetParam()).string();
    const TCliResult result = CallCli({"resave", SamplePath(GetParam()).string(), out});
    // Stops here on failure, since the lines below read the file that resave should have written.
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
    const std::string resaved = ReadBytes(out);
    // The title carries the path exactly as it was given on the command line, which is why only
    // the lines after it can equal the sample's.
    EXPECT_EQ(FirstLine(resaved), kTitle + out);
    EXPECT_EQ(WithoutFirstLine(resaved), WithoutFirstLine(sample));
}

// Every element lies on the visible schematic, the inputs left of the gates, and no two
// pictures overlap.
TEST_P(SampleFileTest, IsLaidOutWithoutOverlaps) {
    TCircuit circuit;
    TFileError error;
    ASSERT_EQ(LoadFromFile(circuit, SamplePath(GetParam()).string(), &error), 1) << error.Text();

    struct Box {
        int left, top, right, bottom;
    };
    std::vector<Box> boxes;
    // The starting values lose to the first real element: the check below that no box starts left
    // of 0 keeps input centres positive, and 1 << 30 lies far beyond the coordinates of a
    // schematic.
    int rightmostInput = 0;
    int leftmostGate = 1 << 30;
    for (const TInput* input : circuit.Inputs()) {
        // An input takes a square of 24 around its centre, a gate one of 64. In the buffer circuit
        // the NOT at x 200 spans 168 to 232 and the BUFFER at 320 spans 288 to 352, which agrees
        // with the link ends 168, 232 and 288 in the file.
        boxes.push_back({input->m_x - 12, input->m_y - 12, input->m_x + 12, input->m_y + 12});
        rightmostInput = std::max(rightmostInput, input->m_x);
    }
    for (const TGate* gate : circuit.Gates()) {
        boxes.push_back({gate->m_x - 32, gate->m_y - 32, gate->m_x + 32, gate->m_y + 32});
        leftmostGate = std::min(leftmostGate, gate->m_x);
    }
    EXPECT_LT(rightmostInput, leftmostGate);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_GE(boxes[i].left, 0);
        EXPECT_GE(boxes[i].top, 0);
        for (std::size_t j = i + 1; j < boxes.size(); ++j) {
            // Two boxes are apart when one ends before the other begins, on either axis. Touching
            // edges are allowed: gates in one row at x 200 and 264 share the edge 232 and still
            // pass.
            const bool apart = boxes[i].right <= boxes[j].left || boxes[j].right <= boxes[i].left ||
                               boxes[i].bottom <= boxes[j].top || boxes[j].bottom <= boxes[i].top;
            EXPECT_TRUE(apart) << "elements " << i << " and " << j << " overlap";
        }
    }
}

// The resaved file reads back into the same circuit: it runs the same.
TEST_P(SampleFileTest, ResavedFileReadsBack) {
    TTempFolder dir;
    const std::string out = (dir / "copy.vtx").string();
    ASSERT_EQ(CallCli({"resave", SamplePath(GetParam()).string(), out}).status, 0);
    for (const char* command : {"check", "run", "step"}) {
        // The original's own output is the reference, so this test needs no expected text and
        // holds for any sample added later.
        const TCliResult original = CallCli({command, SamplePath(GetParam()).string()});
        const TCliResult copy = CallCli({command, out});
        EXPECT_EQ(copy.out, original.out) << command;
        EXPECT_EQ(copy.status, original.status) << command;
    }
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleFileTest, testing::ValuesIn(SampleNames()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             // Test names may hold only letters, digits and underscores, so
                             // half-adder.vtx becomes half_adder.
                             std::string name = info.param.substr(0, info.param.rfind('.'));
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// --- Files that cannot be read ------------------------------------------------------------

struct TBadFile {
    // Shown in failure messages and used as the test's name, so it must be unique and hold only
    // letters, digits and underscores.
    const char* name;
    // What to put at the path; nullptr for nothing at all.
    const char* text;
    // Puts a folder at the path instead of a file. SetUp looks at this first, so text is ignored
    // when it is true.
    bool directory;
};

// googletest finds this function by the argument's type; without it, a failure would print the
// struct as raw bytes.
void PrintTo(const TBadFile& file, std::ostream* os) {
    *os << file.name;
}

// The buffer circuit's file, to be broken in one place.
const std::string kGoodText = "Logical Circuit Configuration for file x.vtx\n" + kBufferCircuitBody;

// Replaces the first occurrence only, so the searched text must be long enough to hit the intended
// place. If it is not found, the expectation fails and the text comes back unbroken.
std::string Broken(const std::string& from, const std::string& to) {
    std::string text = kGoodText;
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// The cut falls after the NOT line, so the file announces two gates but ends after one. These
// strings are built from kGoodText, which must stay above them: globals of one source file are
// initialised from top to bottom.
const std::string kTruncated = kGoodText.substr(0, kGoodText.find("1  2  1  320"));
const std::string kBadKind = Broken("BUFFER", "BUFFR");
const std::string kBadValue = Broken("TRUE", "MAYBE");
const std::string kBadNumber = Broken("0  1  1  200", "0  1  1  2x0");
// The third number of an input link is the gate's place in the list, counted from 0. With two
// gates only 0 and 1 exist, so 5 points at nothing.
const std::string kLinkToNoGate = Broken("1  0  0  168  93", "1  0  5  168  93");

// The entries hold bare pointers into the strings above, so those must be globals defined before
// this table and must not change afterwards.
const TBadFile kBadFiles[] = {
    {"missing", nullptr, false},
    {"directory", nullptr, true},
    {"empty", "", false},
    {"not_a_circuit", "hello world\n", false},
    {"truncated", kTruncated.c_str(), false},
    {"unknown_kind_word", kBadKind.c_str(), false},
    {"unknown_value_word", kBadValue.c_str(), false},
    {"letters_in_a_number", kBadNumber.c_str(), false},
    {"link_to_a_missing_gate", kLinkToNoGate.c_str(), false},
};

// Puts one bad file at m_in and gives the commands a separate folder to write to. Keeping the
// input out of that folder lets a test show that nothing was written by finding it empty, whatever
// name a stray file might have.
class BadFileTest : public testing::TestWithParam<TBadFile> {
protected:
    void SetUp() override {
        fs::create_directory(m_dir / "out");
        if (GetParam().directory) {
            // The entry for a missing file takes neither branch, so nothing exists at m_in.
            fs::create_directory(m_in);
        } else if (GetParam().text) {
            WriteBytes(m_in, GetParam().text);
        }
    }

    // The reader's message names the file; nothing goes to standard output.
    void ExpectRefused(const TCliResult& result) const {
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find(m_in.string()), std::string::npos) << result.err;
        // back() on an empty string is undefined, so the helper must return first. The ASSERT
        // leaves only this helper; the calling test goes on.
        ASSERT_FALSE(result.err.empty());
        EXPECT_EQ(result.err.back(), '\n');
    }

    // Must stay the first member: members are initialised in the order of declaration, and both
    // paths below are built from it.
    TTempFolder m_dir;
    fs::path m_in = m_dir / "in.vtx";
    fs::path m_out = m_dir / "out" / "out.vtx";
};

TEST_P(BadFileTest, EveryReadingCommandRefusesIt) {
    for (const char* command : {"check", "run", "step"}) {
        SCOPED_TRACE(command);
        ExpectRefused(CallCli({command, m_in.string()}));
    }
    const fs::path png = m_dir / "out" / "out.png";
    // Without --run, so the refusal comes from reading the file and not from the circuit check.
    ExpectRefused(CallCli({"render", m_in.string(), "-o", png.string()}));
    EXPECT_TRUE(fs::is_empty(m_dir / "out"));
}

TEST_P(BadFileTest, ResaveCreatesNoOut) {
    ExpectRefused(CallCli({"resave", m_in.string(), m_out.string()}));
    EXPECT_TRUE(fs::is_empty(m_dir / "out"));
}

TEST_P(BadFileTest, ResaveLeavesAnExistingOutAsItWas) {
    // A complete circuit of another sample stands at the target, so a refused resave that emptied
    // or replaced it would show in the bytes.
    const std::string previous = ReadBytes(SamplePath("half-adder.vtx"));
    WriteBytes(m_out, previous);
    ExpectRefused(CallCli({"resave", m_in.string(), m_out.string()}));
    EXPECT_EQ(ReadBytes(m_out), previous);
    // Counts the entries of the folder: exactly one means no temporary or backup file was left
    // beside the old circuit.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir / "out"), fs::directory_iterator()), 1);
}

INSTANTIATE_TEST_SUITE_P(Files, BadFileTest, testing::ValuesIn(kBadFiles),
                         [](const testing::TestParamInfo<TBadFile>& info) {
                             return std::string(info.param.name);
                         });

// --- Resave -------------------------------------------------------------------------------

TEST(Resave, ReplacesAnExistingOut) {
    TTempFolder dir;
    const fs::path out = dir / "out.vtx";
    // The old content is not a circuit, so the resave has to replace the file without needing to
    // read it.
    WriteBytes(out, "an older circuit\n");
    const TCliResult result = CallCli({"resave", SamplePath("buffer.vtx").string(), out.string()});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(FirstLine(ReadBytes(out)), kTitle + out.string());
    // Running the result shows that the new file is usable: the input is TRUE, so the NOT gives
    // FALSE and the BUFFER passes FALSE on.
    EXPECT_EQ(CallCli({"run", out.string()}).out, "gate 1 NOT FALSE\ngate 2 BUFFER FALSE\n");
}

// Whatever stands in the way of the write, the user is told, and nothing is half written.
TEST(Resave, FailedWriteIsReported) {
    TTempFolder dir;
    fs::create_directory(dir / "taken.vtx");
    // Two obstacles: the folder to write into does not exist, or a folder already has the name of
    // the file.
    for (const fs::path& out : {dir / "no-such-folder" / "out.vtx", dir / "taken.vtx"}) {
        SCOPED_TRACE(out.string());
        const TCliResult result =
            CallCli({"resave", SamplePath("buffer.vtx").string(), out.string()});
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find(out.string()), std::string::npos) << result.err;
    }
    // A failed write must neither remove the folder in its way nor create the one that is absent.
    EXPECT_TRUE(fs::is_directory(dir / "taken.vtx"));
    EXPECT_FALSE(fs::exists(dir / "no-such-folder"));
}

// --- Check, run and step on circuits made for the case ------------------------------------

TEST(NoInputs, EveryCheckingCommandSaysSo) {
    TTempFolder dir;
    TCircuit empty;
    TCircuit gatesOnly;
    // These gates have no links at all, which would be faults of their own, but the missing inputs
    // must be the only thing reported.
    AddGateWithId(gatesOnly, 1, AND, 200, 100);
    AddGateWithId(gatesOnly, 2, NOT, 320, 100);
    const std::string paths[] = {Save(empty, dir / "empty.vtx"),
                                 Save(gatesOnly, dir / "gates.vtx")};
    for (const std::string& path : paths) {
        for (const char* command : {"check", "run", "step"}) {
            SCOPED_TRACE(path + " " + command);
            const TCliResult result = CallCli({command, path});
            EXPECT_EQ(result.out, "Circuit has no inputs\n");
            EXPECT_EQ(result.err, "");
            EXPECT_EQ(result.status, 1);
        }
    }
}

// G1 and G2 are fed by inputs, G3 by both of them. Step Over takes the last ready gate of the
// list that has not been shown, whatever the list order; G3 waits for both.
TEST(Step, TakesTheLastReadyGateOfTheList) {
    struct TOrder {
        const char* name;
        int positionOf[3]; // list position of G1, G2, G3
    };
    // The second order gives the list G3, G1, G2. In both lists G2 stands after G1, so G2 is the
    // last ready gate and goes first, then G1, and G3 only once both have values, even when it
    // heads the list.
    const TOrder orders[] = {{"signal order", {0, 1, 2}}, {"fed gate first", {1, 2, 0}}};
    for (const TOrder& order : orders) {
        SCOPED_TRACE(order.name);
        TCircuit circuit;
        const int kinds[] = {AND, OR, XOR};
        const int ys[] = {100, 260, 180};
        TGate* gates[3] = {};
        for (int position = 0; position < 3; ++position) {
            // Turns the table round, from list position to gate. For {1, 2, 0}, position 0 finds
            // index 2, so G3 is added first, then G1 and G2. Identifiers follow the gate and not
            // the position, which lets both orders share one expected output.
            const int g = static_cast<int>(
                std::find(order.positionOf, order.positionOf + 3, position) - order.positionOf);
            gates[g] = AddGateWithId(circuit, g + 1, kinds[g], g == 2 ? 360 : 200, ys[g]);
        }
        // The first two values feed G1, the last two G2: AND of TRUE and TRUE is TRUE, OR of FALSE
        // and TRUE is TRUE, and so the XOR of both is FALSE.
        const int values[] = {kTrue, kTrue, kFalse, kTrue};
        for (int i = 0; i < 4; ++i) {
            // The inputs land at y 70, 130, 230 and 290, so each pair is centred on its gate at
            // 100 or 260.
            TInput* input =
                AddInputWithId(circuit, i + 1, values[i], 80, 70 + 60 * i + (i / 2) * 40);
            AddTestLink(circuit, input, gates[i / 2]);
        }
        AddTestLink(circuit, gates[0], gates[2]);
        AddTestLink(circuit, gates[1], gates[2]);
        TTempFolder dir;
        const TCliResult result = CallCli({"step", Save(circuit, dir / "three.vtx")});
        EXPECT_EQ(result.out,
                  "step 1 gate 2 OR TRUE\nstep 2 gate 1 AND TRUE\nstep 3 gate 3 XOR FALSE\n");
        EXPECT_EQ(result.status, 0);
    }
}

// Orders strings by their lower-case letters. The characters are taken as unsigned char because
// tolower is undefined for negative values other than EOF.
bool CaseInsensitiveLess(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(
        a.begin(), a.end(), b.begin(), b.end(),
        [](unsigned char x, unsigned char y) { return std::tolower(x) < std::tolower(y); });
}

// The faults come out as the Compile Errors dialog's sorted list shows them: gates before
// inputs, gates by kind word and then identifier, inputs FALSE before TRUE. The circuit lists
// them in another order.
TEST(Check, ListsFaultsAsASortedListWould) {
    TCircuit circuit;
    // These four inputs get no link, so each is a fault itself. Their values and identifiers are
    // mixed so that the order of the list cannot pass for the sorted one.
    AddInputWithId(circuit, 1000, kTrue, 80, 100);
    AddInputWithId(circuit, 7, kFalse, 80, 160);
    AddInputWithId(circuit, 1, kTrue, 80, 220);
    AddInputWithId(circuit, 2, kFalse, 80, 280);
    struct TFaultyGate {
        int id;
        int kind;
        int inputs;
    };
    // Nine gates with the wrong number of inputs: none, one where the kind needs two, or two for
    // the BUFFER. With the four loose inputs above they make the 13 errors of the headline.
    const TFaultyGate faulty[] = {
        {7, OR, 1},  {12, NOT, 0}, {10, AND, 1}, {1000, BUFFER, 2}, {5, EQUIVALENCE, 0},
        {2, XOR, 1}, {4, NAND, 0}, {3, AND, 1},  {6, NOR, 1},
    };
    // The inputs that feed the faulty gates are all linked, so they must not appear in the report.
    // Identifiers from 2000 on keep them distinct from the four loose ones.
    int nextInputId = 2000;
    int y = 100;
    for (const TFaultyGate& entry : faulty) {
        TGate* gate = AddGateWithId(circuit, entry.id, entry.kind, 300, y);
        for (int i = 0; i < entry.inputs; ++i) {
            AddTestLink(circuit, AddInputWithId(circuit, nextInputId++, kTrue, 80, y + 30 * i),
                        gate);
        }
        y += 100;
    }
    TTempFolder dir;
    const TCliResult result = CallCli({"check", Save(circuit, dir / "faulty.vtx")});
    // Identifiers are padded to three digits, which makes text order agree with number order here:
    // 003 comes before 010, and 007 before 1000. TRUE carries an extra space to match the width of
    // FALSE.
    const std::vector<std::string> expected = {
        "The following 013 errors have been detected in the current logical circuit",
        "The logical gate AND with ID number 003 has only one input",
        "The logical gate AND with ID number 010 has only one input",
        "The logical gate BUFFER with ID number 1000",
        "The logical gate EQUIVALENCE with ID number 005 has no inputs",
        "The logical gate NAND with ID number 004 has no inputs",
        "The logical gate NOR with ID number 006 has only one input",
        "The logical gate NOT with ID number 012 has no inputs",
        "The logical gate OR with ID number 007 has only one input",
        "The logical gate XOR with ID number 002 has only one input",
        "The logical input FALSE with ID number 002 is not connected to a logical gate",
        "The logical input FALSE with ID number 007 is not connected to a logical gate",
        "The logical input TRUE  with ID number 001 is not connected to a logical gate",
        "The logical input TRUE  with ID number 1000 is not connected to a logical gate",
    };
    const std::vector<std::string> lines = Lines(result.out);
    EXPECT_EQ(lines, expected);
    // Holds the report to the sorting rule itself, so an expected list edited in the wrong order
    // fails too. The headline is skipped because it is not part of the sorted list.
    EXPECT_TRUE(std::is_sorted(lines.begin() + 1, lines.end(), CaseInsensitiveLess));
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "");
}

// --- The command line ---------------------------------------------------------------------

struct TCommandLine {
    // Becomes the test's name, so the same limits apply as for the bad files.
    const char* name;
    std::vector<std::string> args;
};

void PrintTo(const TCommandLine& line, std::ostream* os) {
    *os << line.name;
}

// Covers wrong commands, wrong numbers of arguments and wrong options. In render_without_out the
// number of arguments equals that of a valid call with -o, so counting them is not enough to
// refuse it.
const TCommandLine kUsageErrors[] = {
    {"nothing", {}},
    {"unknown_command", {"simulate", "a.vtx"}},
    {"unknown_option", {"--verbose"}},
    {"check_without_file", {"check"}},
    {"check_with_two_files", {"check", "a.vtx", "b.vtx"}},
    {"run_without_file", {"run"}},
    {"step_with_two_files", {"step", "a.vtx", "b.vtx"}},
    {"resave_with_one_file", {"resave", "a.vtx"}},
    {"resave_with_three_files", {"resave", "a.vtx", "b.vtx", "c.vtx"}},
    {"help_with_argument", {"--help", "check"}},
    {"version_with_argument", {"--version", "x"}},
    {"render_without_out", {"render", "a.vtx", "--run", "x"}},
    {"render_with_unknown_option", {"render", "a.vtx", "-o", "a.png", "--big"}},
    {"render_with_dangling_o", {"render", "a.vtx", "--run", "-o"}},
};

class UsageErrorTest : public testing::TestWithParam<TCommandLine> {};

// The usage goes to standard error; nothing is run.
TEST_P(UsageErrorTest, PrintsUsageOnStandardError) {
    const TCliResult result = CallCli(GetParam().args);
    // An unreadable file also gives status 2; the usage text checked below is what tells the two
    // cases apart.
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("Usage: voltrix-cli"), std::string::npos) << result.err;
}

INSTANTIATE_TEST_SUITE_P(CommandLine, UsageErrorTest, testing::ValuesIn(kUsageErrors),
                         [](const testing::TestParamInfo<TCommandLine>& info) {
                             return std::string(info.param.name);
                         });

TEST(CommandLine, HelpListsEveryCommandOnStandardOutput) {
    const TCliResult result = CallCli({"--help"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    // The usage text is the same opening as for a usage error, but here it was asked for, so it
    // goes to standard output with status 0.
    EXPECT_EQ(result.out.rfind("Usage: voltrix-cli", 0), 0u) << result.out;
    // The list is written by hand, so a new command is checked here only after its synopsis is
    // added.
    for (const char* synopsis :
         {"check FILE", "run FILE", "step FILE", "resave IN OUT", "--help", "--version"}) {
        EXPECT_NE(result.out.find(synopsis), std::string::npos) << synopsis;
    }
}

TEST(CommandLine, VersionIsTheProgramsVersion) {
    const TCliResult result = CallCli({"--version"});
    // The whole line is compared, so raising the program's version means changing this text as
    // well.
    EXPECT_EQ(result.out, "voltrix-cli 1.0.0.1\n");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.status, 0);
}

} // namespace
