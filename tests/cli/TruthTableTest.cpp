/*
 * Tests the `table` command, which prints a circuit's truth table, and the `equiv` command, which
 * looks for an input row on which two circuits differ. Expected tables are computed with plain
 * arithmetic from the row number, so they do not rely on the program's own evaluation.
 * Counterexamples from `equiv` are replayed by loading both circuits and running them, and the
 * values found must match the printed ones. Calls are made in-process, except for one test that
 * runs the program with its output going to a file.
 */
#include "CliTestSupport.h"
#include "TTempFolder.h"

#include "CircuitBuilder.h"
#include "CircuitFile.h"
#include "RunCli.h"
#include "TCircuit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string DataPath(const std::string& name) {
    return (fs::path(VOLTRIX_TEST_DATA) / name).string();
}

// The circuits in tests/data beside the shipped samples.
std::string CircuitPath(const std::string& name) {
    // A shipped sample wins over a file of the same name in the test data.
    return fs::exists(SamplePath(name)) ? SamplePath(name).string() : DataPath(name);
}

// Input 0 is the leftmost column and the highest bit of the row number. Row 6 of three inputs
// reads 1 1 0: Bit(6, 3, 0) is 6 >> 2, so 1, and Bit(6, 3, 2) is the lowest bit, 0.
int Bit(std::uint64_t row, int count, int index) {
    return int((row >> (count - 1 - index)) & 1u);
}

// A circuit of known function: its file, the table's header, and each row's outputs from
// the row number.
struct TTableCase {
    const char* file;
    // Arguments added after the circuit's path.
    std::vector<std::string> options;
    std::string header;
    // Must equal the number of names before the header's bar, because it sets both the columns and
    // the 2^inputs rows of the expected text.
    int inputs;
    // One character for each name after the bar, in the same order; 'X' stands for a gate that
    // never gets a value.
    std::function<std::vector<char>(std::uint64_t row)> outputs;
    int status;
};

char Digit(int value) {
    return value != 0 ? '1' : '0';
}

// Inputs of the 4-bit adder in reading order: carry in, then A0 B0 A1 B1 ... A3 B3; outputs
// the four sum bits and the carry out.
std::vector<char> AdderRow(std::uint64_t row) {
    // Row 12 is 000001100 in nine bits, so indexes 5 and 6 are set, which are A2 and B2. Then a =
    // 4, b = 4 and the sum is 8, giving 0 0 0 1 0: only the sum bit of weight 8 is set.
    int a = 0;
    int b = 0;
    for (int i = 0; i < 4; ++i) {
        a |= Bit(row, 9, 1 + 2 * i) << i;
        b |= Bit(row, 9, 2 + 2 * i) << i;
    }
    const int sum = a + b + Bit(row, 9, 0);
    std::vector<char> out;
    // Five digits, lowest first. The largest sum is 15 + 15 + 1 = 31, which just fits, and its
    // fifth bit is the carry out.
    for (int i = 0; i <= 4; ++i) {
        out.push_back(Digit((sum >> i) & 1));
    }
    return out;
}

const std::vector<TTableCase>& TableCases() {
    // nand3 and or-of-nots3 have the same function here, as do nor and and-of-nots; the test of
    // equivalent pairs below builds on that. The loop circuit is listed twice because unknown
    // gates change the status only when they are among the printed outputs: by default just G4 is
    // shown and the status is kCliOk.
    static const std::vector<TTableCase> cases = {
        {"half-adder.vtx",
         {},
         "I1 I2 | G3 G4",
         2,
         [](std::uint64_t r) {
             const int a = Bit(r, 2, 0);
             const int b = Bit(r, 2, 1);
             return std::vector<char>{Digit(a ^ b), Digit(a & b)};
         },
         kCliOk},
        {"full-adder.vtx",
         {},
         "I1 I2 I3 | G6 G8",
         3,
         [](std::uint64_t r) {
             // The count of ones is the two-bit result: three ones make 3, so sum 1 and carry 1,
             // while two ones make 2, so sum 0 and carry 1.
             const int sum = Bit(r, 3, 0) + Bit(r, 3, 1) + Bit(r, 3, 2);
             return std::vector<char>{Digit(sum & 1), Digit(sum >> 1)};
         },
         kCliOk},
        {"adder4.vtx", {}, "I1 I2 I3 I4 I5 I6 I7 I8 I9 | G6 G13 G20 G27 G29", 9, AdderRow, kCliOk},
        // D0, D1, then the select input below them.
        {"mux.vtx",
         {},
         "I1 I2 I3 | G5",
         3,
         [](std::uint64_t r) {
             // I3 at 1 passes I2 on, at 0 it passes I1.
             return std::vector<char>{Digit(Bit(r, 3, 2) ? Bit(r, 3, 1) : Bit(r, 3, 0))};
         },
         kCliOk},
        {"nand3.vtx",
         {},
         "I1 I2 I3 | G1",
         3,
         [](std::uint64_t r) { return std::vector<char>{Digit(r != 7)}; },
         kCliOk},
        {"or-of-nots3.vtx",
         {},
         "I1 I2 I3 | G4",
         3,
         [](std::uint64_t r) { return std::vector<char>{Digit(r != 7)}; },
         kCliOk},
        {"nor.vtx",
         {},
         "I1 I2 | G1",
         2,
         [](std::uint64_t r) { return std::vector<char>{Digit(r == 0)}; },
         kCliOk},
        {"and-of-nots.vtx",
         {},
         "I1 I2 | G3",
         2,
         [](std::uint64_t r) { return std::vector<char>{Digit(r == 0)}; },
         kCliOk},
        // Three gates on a loop never get a value; the output behind the loop's inverter does.
        {"loop.vtx",
         {},
         "I1 I2 | G4",
         2,
         [](std::uint64_t r) { return std::vector<char>{Digit(Bit(r, 2, 1) == 0)}; },
         kCliOk},
        {"loop.vtx",
         {"--outputs", "all"},
         "I1 I2 | G1 G2 G3 G4",
         2,
         [](std::uint64_t r) {
             // G4 inverts I2 and depends on nothing else, so it has a value in every row even
             // though the other three gates have none.
             return std::vector<char>{'X', 'X', 'X', Digit(Bit(r, 2, 1) == 0)};
         },
         kCliUnknownGates},
    };
    return cases;
}

// Builds the exact text, with rows in counting order from all zeros to all ones. A space follows
// each input and precedes each output, so no line ends in a space: the half adder's last row is "1
// 1 | 0 1".
std::string ExpectedTable(const TTableCase& c) {
    std::string text = c.header + '\n';
    // The shift is done in 64 bits, so a case must have fewer than 64 inputs. Nine give 512 rows.
    for (std::uint64_t row = 0; row < (std::uint64_t(1) << c.inputs); ++row) {
        for (int i = 0; i < c.inputs; ++i) {
            text += Digit(Bit(row, c.inputs, i));
            text += ' ';
        }
        text += '|';
        for (const char value : c.outputs(row)) {
            text += ' ';
            text += value;
        }
        text += '\n';
    }
    return text;
}

TEST(Table, PrintsTheFunctionOfKnownCircuits) {
    for (const TTableCase& c : TableCases()) {
        SCOPED_TRACE(c.file);
        std::vector<std::string> args{"table", CircuitPath(c.file)};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const TCliResult result = CallCli(args);
        EXPECT_EQ(result.out, ExpectedTable(c));
        // Standard error stays empty even when gates are unknown; only the status tells of them.
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.status, c.status);
    }
}

// Every gate in reading order, whatever feeds what.
TEST(Table, AllOutputsListsEveryGateInReadingOrder) {
    const TCliResult result = CallCli({"table", SamplePath("full-adder.vtx"), "--outputs", "all"});
    EXPECT_EQ(result.status, kCliOk);
    // Only the header line is compared. Its order follows the gates' places on the page rather
    // than their numbers, so G4 and G6 come before G2.
    EXPECT_EQ(result.out.substr(0, result.out.find('\n')), "I1 I2 I3 | G1 G4 G6 G2 G5 G8 G3 G7");
}

TEST(Table, ChecksFirst) {
    const TCliResult check = CallCli({"check", SamplePath("faults.vtx")});
    // A circuit with faults gets no table, just the report that `check` prints.
    const TCliResult table = CallCli({"table", SamplePath("faults.vtx")});
    EXPECT_EQ(table.status, kCliFaults);
    EXPECT_EQ(table.out, check.out);
}

// The limit on inputs and its option; the 4-bit adder has nine inputs.
TEST(Table, RefusesMoreInputsThanTheLimit) {
    const std::string adder = DataPath("adder4.vtx");
    // A limit one below the adder's nine inputs. The empty output shows that the refusal comes
    // before any row is printed.
    const TCliResult refused = CallCli({"table", adder, "--max-inputs", "8"});
    EXPECT_EQ(refused.status, kCliFaults);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, adder + ": 9 inputs make 2^9 rows, more than the 8 inputs a table may "
                                   "have; raise the limit with --max-inputs N\n");
    // The limit is inclusive: nine inputs pass with a limit of nine.
    const TCliResult allowed = CallCli({"table", adder, "--max-inputs", "9"});
    EXPECT_EQ(allowed.status, kCliOk);

    // Twenty-five inputs, one AND each pair: past the limit a table starts.
    TTempFolder dir;
    TCircuit wide;
    // All twenty-five inputs feed this single gate. A table that was not refused would have 2^25 =
    // 33,554,432 rows.
    TGate* gate = AddTestGate(wide, AND);
    for (int i = 0; i < 25; ++i) {
        AddTestLink(wide, AddTestInput(wide, kTrue, 100, 100 + 30 * i), gate);
    }
    const std::string path = (dir / "wide.vtx").string();
    ASSERT_EQ(SaveToFile(wide, path), 1);
    // No option is given, so this tests the default limit, which must be below 25.
    const TCliResult wideResult = CallCli({"table", path});
    EXPECT_EQ(wideResult.status, kCliFaults);
    EXPECT_NE(wideResult.err.find("25 inputs"), std::string::npos) << wideResult.err;
}

TEST(Table, WrongCommandLinesAreUsageErrors) {
    const std::string adder = DataPath("adder4.vtx");
    // 0 and 64 are numbers but not accepted as limits. The third line from the end lacks the
    // option's value, the next uses an option that belongs to `equiv`, and the last has a word too
    // many.
    const std::vector<std::vector<std::string>> lines = {
        {"table", adder, "--outputs", "some"},
        {"table", adder, "--max-inputs", "0"},
        {"table", adder, "--max-inputs", "64"},
        {"table", adder, "--max-inputs", "x"},
        {"table", adder, "--max-inputs"},
        {"table", adder, "--map", "m"},
        {"table", "missing.vtx", "--outputs", "all", "--max-inputs", "3", "extra"},
    };
    for (const std::vector<std::string>& line : lines) {
        SCOPED_TRACE(line.back());
        const TCliResult result = CallCli(line);
        EXPECT_EQ(result.status, kCliBadFileOrUsage);
        EXPECT_EQ(result.out, "");
    }
    // The command line is well formed here, but an unreadable circuit gives the same status as
    // wrong usage.
    EXPECT_EQ(CallCli({"table", "missing.vtx"}).status, kCliBadFileOrUsage);
}

// Rows go out as they are made: through the program into a file, byte for byte as in-process.
TEST(Table, StreamsThroughTheProgram) {
    TTempFolder dir;
    const std::string outPath = (dir / "table.txt").string();
    const std::vector<std::string> args{"table", DataPath("adder4.vtx")};
    const TCliResult program = RunProgram(args, dir.Path(), outPath);
    EXPECT_EQ(program.status, kCliOk) << program.err;
    // The in-process output is the reference. Its content is checked against arithmetic in the
    // test of known circuits above.
    EXPECT_EQ(ReadBytes(outPath), CallCli(args).out);
}

// --- equiv --------------------------------------------------------------------------------

struct TEquivCase {
    // File names, looked up among the samples first and then in the test data.
    const char* a;
    const char* b;
};

// Each circuit pair has the same function but, apart from the last two, different gates. A circuit
// paired with itself must pass too, even with a loop inside it.
TEST(Equiv, FindsEquivalentPairs) {
    const TEquivCase cases[] = {
        {"mux.vtx", "mux-nand.vtx"},      // AND-OR against NAND-NAND
        {"nand3.vtx", "or-of-nots3.vtx"}, // De Morgan with three inputs
        {"nor.vtx", "and-of-nots.vtx"},   // and with two
        {"full-adder.vtx", "full-adder.vtx"}, {"loop.vtx", "loop.vtx"}, // the loop feeds no output
    };
    for (const TEquivCase& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " " + c.b);
        const TCliResult result = CallCli({"equiv", CircuitPath(c.a), CircuitPath(c.b)});
        EXPECT_EQ(result.out, "equivalent\n");
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.status, kCliOk);
    }
}

// The values Run gives the circuit's gates with the named inputs set as given.
std::map<std::string, int> RunWith(const std::string& path,
                                   const std::map<std::string, int>& inputs) {
    TCircuit circuit;
    // EXPECT rather than ASSERT, because ASSERT can only be used in a function that returns void.
    EXPECT_EQ(LoadFromFile(circuit, path), 1);
    for (TInput* input : circuit.Inputs()) {
        // at() throws if the circuit has an input that the map does not name, so the assignment
        // must cover them all.
        input->m_value = inputs.at("I" + std::to_string(input->m_id));
    }
    circuit.CheckIntegrity();
    circuit.Run();
    // Every gate is returned, not just the outputs, so a caller can look up whichever names were
    // printed.
    std::map<std::string, int> values;
    for (const TGate* gate : circuit.Gates()) {
        values["G" + std::to_string(gate->m_id)] = gate->m_value;
    }
    return values;
}

// "NAME=V NAME=V" after the line's label.
std::map<std::string, int> Assignments(const std::string& line, const std::string& label) {
    // Searching backwards from position 0 can match only at the very start, so this tests that the
    // line begins with the label and a space.
    EXPECT_EQ(line.rfind(label + ' ', 0), 0u) << line;
    std::istringstream words(line.substr(label.size()));
    std::map<std::string, int> values;
    std::string word;
    while (words >> word) {
        const std::size_t equals = word.find('=');
        // "I3=1" gives I3 the value kTrue and "I3=0" gives it kFalse. Anything else after the
        // equals sign, such as X, becomes kUnknown.
        values[word.substr(0, equals)] = word.substr(equals + 1) == "1"   ? kTrue
                                         : word.substr(equals + 1) == "0" ? kFalse
                                                                          : kUnknown;
    }
    return values;
}

// The counterexample is a real one: both circuits run on it give the printed outputs, and
// those differ.
void ExpectRealCounterexample(const std::string& a, const std::string& b, const std::string& out) {
    // Expects four lines in a fixed order: the verdict, the inputs, then the outputs of each
    // circuit. A missing line is read as empty and fails the label check in Assignments.
    std::istringstream lines(out);
    std::string differ;
    std::string inputs;
    std::string lineA;
    std::string lineB;
    std::getline(lines, differ);
    std::getline(lines, inputs);
    std::getline(lines, lineA);
    std::getline(lines, lineB);
    EXPECT_EQ(differ, "differ");
    const std::map<std::string, int> assignment = Assignments(inputs, "inputs:");
    const std::map<std::string, int> shownA = Assignments(lineA, "A:");
    const std::map<std::string, int> shownB = Assignments(lineB, "B:");
    // Page order pairs inputs of the same name in these circuits.
    const std::map<std::string, int> valuesA = RunWith(a, assignment);
    const std::map<std::string, int> valuesB = RunWith(b, assignment);
    for (const auto& [name, value] : shownA) {
        EXPECT_EQ(valuesA.at(name), value) << name;
    }
    for (const auto& [name, value] : shownB) {
        EXPECT_EQ(valuesB.at(name), value) << name;
    }
    // Maps compare names along with values, so this shows a real difference only when both
    // circuits' outputs have the same names, as they do for the two adders and for the single-gate
    // circuits.
    EXPECT_NE(shownA, shownB);
}

TEST(Equiv, TellsACorrectAndAWrongAdderApart) {
    // The row shown is number 12 in counting order, with A2 = B2 = 1. 4 + 4 is 8, so the right
    // adder sets G27, the sum bit of weight 8. No earlier row has both A2 and B2 set.
    const std::string a = DataPath("adder4.vtx");
    const std::string b = DataPath("adder4-wrong.vtx");
    const TCliResult result = CallCli({"equiv", a, b});
    EXPECT_EQ(result.status, kCliDiffer);
    // The wrong adder ANDs the carry terms of bit 2: the first row where exactly one is set.
    EXPECT_EQ(result.out, "differ\n"
                          "inputs: I1=0 I2=0 I3=0 I4=0 I5=0 I6=1 I7=1 I8=0 I9=0\n"
                          "A: G6=0 G13=0 G20=0 G27=1 G29=0\n"
                          "B: G6=0 G13=0 G20=0 G27=0 G29=0\n");
    ExpectRealCounterexample(a, b, result.out);
}

// Two-input circuits that differ in exactly one row, whichever row it is: OR and XOR differ in
// the last, NAND and XOR in the first, and so on.
TEST(Equiv, FindsTheOneRowThatDiffers) {
    struct TPair {
        int kindA;
        int kindB;
        const char* row;
    };
    // `row` is the first difference in counting order. AND and NOR differ at 1 1 as well, but 0 0
    // comes first: AND gives 0 there and NOR gives 1.
    const TPair pairs[] = {
        {OR, XOR, "I1=1 I2=1"},
        {NAND, XOR, "I1=0 I2=0"},
        {AND, NOR, "I1=0 I2=0"},
        {EQUIVALENCE, NOR, "I1=1 I2=1"},
    };
    TTempFolder dir;
    for (const TPair& pair : pairs) {
        std::vector<std::string> paths;
        for (const int kind : {pair.kindA, pair.kindB}) {
            TCircuit circuit;
            TGate* gate = AddTestGate(circuit, kind);
            AddTestLink(circuit, AddTestInput(circuit, kTrue, 100, 100), gate);
            AddTestLink(circuit, AddTestInput(circuit, kTrue, 100, 200), gate);
            // The size of the list is 0 and then 1, so the two circuits are saved as 0.vtx and
            // 1.vtx, and each pair writes over the files of the pair before.
            paths.push_back((dir / (std::to_string(paths.size()) + ".vtx")).string());
            ASSERT_EQ(SaveToFile(circuit, paths.back()), 1);
        }
        SCOPED_TRACE(pair.row);
        const TCliResult result = CallCli({"equiv", paths[0], paths[1]});
        EXPECT_EQ(result.status, kCliDiffer);
        // "differ\n" is seven characters long, so searching from index 7 finds the end of the
        // second line. The cut keeps the verdict and the inputs, and the output lines are left to
        // the replay below.
        EXPECT_EQ(result.out.substr(0, result.out.find('\n', 7) + 1),
                  std::string("differ\ninputs: ") + pair.row + '\n');
        ExpectRealCounterexample(paths[0], paths[1], result.out);
    }
}

TEST(Equiv, ExplainsADifferentNumberOfInputsOrOutputs) {
    const std::string full = SamplePath("full-adder.vtx");
    const std::string half = SamplePath("half-adder.vtx");
    const std::string nor = DataPath("nor.vtx");
    // These two have two outputs each, so only their inputs differ in number. The next pair has
    // two inputs each and differs in outputs.
    EXPECT_EQ(CallCli({"equiv", full, half}).out,
              "differ: " + full + " has 3 inputs, " + half + " has 2\n");
    const TCliResult outputs = CallCli({"equiv", half, nor});
    EXPECT_EQ(outputs.out, "differ: " + half + " has 2 outputs, " + nor + " has 1\n");
    EXPECT_EQ(outputs.status, kCliDiffer);
}

TEST(Equiv, ChecksBothCircuits) {
    const std::string faults = SamplePath("faults.vtx");
    const std::string full = SamplePath("full-adder.vtx");
    const std::string check = CallCli({"check", faults}).out;
    // The faulty circuit is tried in both positions and must give the same result. The report on
    // standard output names no file, so standard error has to say which circuit it is about.
    for (const auto& args : {std::vector<std::string>{"equiv", faults, full},
                             std::vector<std::string>{"equiv", full, faults}}) {
        const TCliResult result = CallCli(args);
        EXPECT_EQ(result.status, kCliFaults);
        EXPECT_EQ(result.out, check);
        EXPECT_EQ(result.err, "voltrix-cli: " + faults + " has faults\n");
    }
    EXPECT_EQ(CallCli({"equiv", full, "missing.vtx"}).status, kCliBadFileOrUsage);
    EXPECT_EQ(CallCli({"equiv", "missing.vtx", full}).status, kCliBadFileOrUsage);
}

// Both sides are the same circuit, so any difference that is found comes from the pairing in the
// map alone.
class EquivMapTest : public testing::Test {
protected:
    // equiv mux.vtx mux.vtx with the map text.
    TCliResult WithMap(const std::string& text) {
        const std::string map = (m_dir / "pairs.map").string();
        // The stream is a temporary that is destroyed at the end of this statement, so the text is
        // flushed and the file closed before the command reads it.
        std::ofstream(map) << text;
        return CallCli({"equiv", m_mux, m_mux, "--map", map});
    }

    TTempFolder m_dir;
    // Initialized with the object, so every test can build its expected messages from the same
    // path.
    const std::string m_mux = DataPath("mux.vtx");
};

// Swapping the data inputs changes the function; swapping them back through the names too.
TEST_F(EquivMapTest, PairsByName) {
    // A blank line in the map is skipped, and pairing G5 with itself asks for the comparison that
    // would be made without any gates in the map.
    EXPECT_EQ(WithMap("I1 I1\nI2 I2\n\nI3 I3\nG5 G5\n").out, "equivalent\n");
    // A's I1 feeds B's I2 and the other way round. With I1=0 I2=1 I3=0 both circuits pass on their
    // own first input: A gives 0, while B's first input is A's I2, so B gives 1. The printed
    // inputs go by A's names.
    const TCliResult swapped = WithMap("I1 I2\nI2 I1\nI3 I3\n");
    EXPECT_EQ(swapped.status, kCliDiffer);
    EXPECT_EQ(swapped.out, "differ\ninputs: I1=0 I2=1 I3=0\nA: G5=0\nB: G5=1\n");
    // Gates named in the map are compared instead of the outputs: D0's AND against D1's.
    const TCliResult inner = WithMap("I1 I1\nI2 I2\nI3 I3\nG3 G4\n");
    EXPECT_EQ(inner.out, "differ\ninputs: I1=0 I2=1 I3=1\nA: G3=0\nB: G4=1\n");
}

TEST_F(EquivMapTest, RefusesAWrongMap) {
    // The same path that WithMap writes to, since the messages begin with it.
    const std::string map = (m_dir / "pairs.map").string();
    // Most faults belong to a line and name it. An input left without a pair shows only once the
    // whole map is read, so that message gives the input and its circuit instead. An input paired
    // with a gate is refused in the same words as a line that lacks a name.
    const struct {
        const char* text;
        std::string err;
    } cases[] = {
        {"I1 I1\nI2\n", map + ", line 2: expected a name of A and a name of B, both I (input) or "
                              "both G (gate), such as \"I3 I1\" or \"G7 G12\"\n"},
        {"I1 G1\n", map +
                        ", line 1: expected a name of A and a name of B, both I (input) or both G "
                        "(gate), such as \"I3 I1\" or \"G7 G12\"\n"},
        {"I1 I1 I2\n", map +
                           ", line 1: expected a name of A and a name of B, both I (input) or both "
                           "G (gate), such as \"I3 I1\" or \"G7 G12\"\n"},
        {"I9 I1\n", map + ", line 1: the first name is not in A (I9 I1)\n"},
        {"I1 I9\n", map + ", line 1: the second name is not in B (I1 I9)\n"},
        {"I1 I1\nI1 I2\n", map + ", line 2: the first name is paired twice (I1 I2)\n"},
        {"I1 I1\nI2 I1\n", map + ", line 2: the second name is paired twice (I2 I1)\n"},
        {"I1 I1\nI2 I2\n", map + ": input I3 of " + m_mux + " is not paired\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const TCliResult result = WithMap(c.text);
        EXPECT_EQ(result.status, kCliBadFileOrUsage);
        EXPECT_EQ(result.err, c.err);
        EXPECT_EQ(result.out, "");
    }
    // A map that does not exist gives the same status as one with a fault.
    const TCliResult missing =
        CallCli({"equiv", m_mux, m_mux, "--map", (m_dir / "none.map").string()});
    EXPECT_EQ(missing.status, kCliBadFileOrUsage);
}

} // namespace
