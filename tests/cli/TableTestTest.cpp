/*
 * Tests the `test` command, which checks a circuit against a truth table file and gives one of
 * three results: a pass, the first row that differs, or a fault in the table itself. Most tests go
 * through the fixture, which writes the table text to a temporary file and calls the command line
 * in-process. The last test runs the program itself, with a table that the program wrote. The full
 * adder's small table serves the cases on format and wording, while the 4-bit adder and a 70-input
 * circuit take rows and inputs past 64.
 */
#include "CliTestSupport.h"
#include "TTempFolder.h"

#include "CircuitBuilder.h"
#include "CircuitFile.h"
#include "RunCli.h"
#include "TCircuit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// In a table that starts with this header, row k of the body stands on line k + 2. The line
// numbers in the expected faults depend on that.
const std::string kFullAdderHeader = "I1 I2 I3 | G6 G8\n";

// The full adder's rows (sum, then carry), one a line.
const std::vector<std::string>& FullAdderRows() {
    // A row's index is its inputs read as a binary number, the first input being the highest bit:
    // rows[6] is "1 1 0 | 0 1". The cases below pick rows by this index.
    static const std::vector<std::string> rows = {
        "0 0 0 | 0 0\n", "0 0 1 | 1 0\n", "0 1 0 | 1 0\n", "0 1 1 | 0 1\n",
        "1 0 0 | 1 0\n", "1 0 1 | 0 1\n", "1 1 0 | 0 1\n", "1 1 1 | 1 1\n",
    };
    return rows;
}

std::string FullAdderTable() {
    std::string text = kFullAdderHeader;
    for (const std::string& row : FullAdderRows()) {
        text += row;
    }
    return text;
}

std::string DataPath(const std::string& name) {
    return (fs::path(VOLTRIX_TEST_DATA) / name).string();
}

// The lines of a text, each with its line end.
std::vector<std::string> Lines(const std::string& text) {
    // getline drops the line end, so it is put back. A last line without one gains it, and an
    // empty text gives no lines.
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line + '\n');
    }
    return lines;
}

// Each TEST_F gets a new fixture object and so its own directory. Within one test every call of
// Test writes to the same table.txt, so only the latest table is there.
class TableTestTest : public testing::Test {
protected:
    // voltrix-cli test CIRCUIT TABLE with the table's text written to a file.
    TCliResult Test(const std::string& circuit, const std::string& table) {
        WriteBytes(TablePath(), table);
        return CallCli({"test", circuit, TablePath()});
    }
    std::string TablePath() const { return (m_dir / "table.txt").string(); }

    TTempFolder m_dir;
};

// `what` only labels a failure. `out` is the whole of standard output, compared exactly.
struct TCheckCase {
    const char* what;
    std::string circuit;
    std::string table;
    int status;
    std::string out;
};

// Columns are matched by name and rows by their inputs, so order, gaps and repeats must not
// matter. A row that differs gives four lines: the verdict, the inputs, the row as the table has
// it (a "-" stays a "-") and the circuit's own values.
TEST_F(TableTestTest, PassesOrShowsTheFirstRowThatDiffers) {
    const std::string fullAdder = SamplePath("full-adder.vtx").string();
    const std::string loop = SamplePath("loop.vtx").string();
    const std::vector<std::string>& rows = FullAdderRows();
    std::vector<std::string> shuffled = rows;
    // The fixed seed makes a failure repeatable. Standard libraries may shuffle differently from
    // the same seed, so nothing here may depend on the order that results.
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
    std::string shuffledTable = kFullAdderHeader;
    for (const std::string& row : shuffled) {
        shuffledTable += row;
    }
    const std::string pass = "pass\n";
    // In "the first wrong row of the file" both rows are wrong. 1 1 1 is the last in counting
    // order but stands on the earlier line, so it is the one shown. In the loop circuit gates 1 to
    // 3 never get a value and gate 4 is NOT I2: the row "1 0 | 1 0" under "G4 G2" matches on G4
    // and fails on G2, where the circuit gives X.
    const std::vector<TCheckCase> cases = {
        {"the whole table", fullAdder, FullAdderTable(), kCliOk, pass},
        {"shuffled rows", fullAdder, shuffledTable, kCliOk, pass},
        {"a subset", fullAdder, kFullAdderHeader + rows[6] + rows[1], kCliOk, pass},
        {"one row", fullAdder, kFullAdderHeader + rows[3], kCliOk, pass},
        {"comments, blank lines, tabs and CRLF", fullAdder,
         "# the full adder\n\nI1 I2 I3 | G6 G8\r\n  # sum, carry\n0\t0 1|1 0\r\n\n   \n"
         "1 0 0 | 1 0\r\n"
         "1 1 1 |1 1",
         kCliOk, pass},
        {"don't cares", fullAdder, kFullAdderHeader + "0 1 1 | - 1\n1 1 1 | - -\n", kCliOk, pass},
        {"a row twice, once with a don't care", fullAdder,
         kFullAdderHeader + rows[5] + "1 0 1 | - 1\n" + rows[5], kCliOk, pass},
        {"columns in another order", fullAdder, "I3 I1 I2 | G8 G6\n1 0 0 | 0 1\n1 1 1 | 1 1\n",
         kCliOk, pass},
        {"a gate that feeds others", fullAdder, "I1 I2 I3 | G1 G4\n0 1 1 | 0 1\n1 1 0 | 1 0\n",
         kCliOk, pass},
        {"X for the gates on a loop", loop, "I1 I2 | G1 G2 G3 G4\n0 0 | X X X 1\n1 1 | X - X 0\n",
         kCliOk, pass},

        {"a wrong sum", fullAdder, kFullAdderHeader + rows[0] + "0 1 0 | 0 0\n" + rows[7],
         kCliDiffer, "fail\ninputs: I1=0 I2=1 I3=0\nexpected: G6=0 G8=0\ngot: G6=1 G8=0\n"},
        {"the first wrong row of the file, not of the count", fullAdder,
         kFullAdderHeader + "1 1 1 | 1 0\n0 0 0 | 1 0\n", kCliDiffer,
         "fail\ninputs: I1=1 I2=1 I3=1\nexpected: G6=1 G8=0\ngot: G6=1 G8=1\n"},
        {"a wrong value beside a don't care", fullAdder, kFullAdderHeader + "1 1 0 | - 0\n",
         kCliDiffer, "fail\ninputs: I1=1 I2=1 I3=0\nexpected: G6=- G8=0\ngot: G6=0 G8=1\n"},
        {"X where the gate gets a value", fullAdder, kFullAdderHeader + "0 0 0 | 0 X\n", kCliDiffer,
         "fail\ninputs: I1=0 I2=0 I3=0\nexpected: G6=0 G8=X\ngot: G6=0 G8=0\n"},
        {"a value where the gate never gets one", loop, "I1 I2 | G4 G2\n0 1 | 0 X\n1 0 | 1 0\n",
         kCliDiffer, "fail\ninputs: I1=1 I2=0\nexpected: G4=1 G2=0\ngot: G4=1 G2=X\n"},
        {"in the header's order", fullAdder, "I3 I2 I1 | G8 G6\n0 0 1 | 1 1\n", kCliDiffer,
         "fail\ninputs: I3=0 I2=0 I1=1\nexpected: G8=1 G6=1\ngot: G8=0 G6=1\n"},
    };
    for (const TCheckCase& c : cases) {
        SCOPED_TRACE(c.what);
        const TCliResult result = Test(c.circuit, c.table);
        EXPECT_EQ(result.out, c.out);
        // A row that differs is a result, not an error: it goes to standard output and leaves
        // standard error empty, just as a pass does.
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.status, c.status);
    }
}

// N counts from 1 and includes comment lines and blank lines. The test puts the table's path in
// front.
struct TFaultCase {
    std::string table;
    std::string fault; // "line N: reason"
};

// The circuit is a good one throughout, so each refusal comes from the table. The comparison is
// with the whole of standard error, so just one fault may be reported.
TEST_F(TableTestTest, NamesTheLineOfEveryFaultOfTheTable) {
    const std::string& h = kFullAdderHeader;
    const std::vector<std::string>& rows = FullAdderRows();
    const std::vector<TFaultCase> cases = {
        {"", "line 1: the table has no header, such as \"I1 I2 | G3\""},
        {"# only\n\n# comments\n", "line 3: the table has no header, such as \"I1 I2 | G3\""},
        {"# no rows\n" + h + "\n", "line 2: the table has no rows after its header"},
        {"I1 I2 I3 G6 G8\n", "line 1: the header has no bar between the inputs and the "
                             "outputs, as in \"I1 I2 | G3\""},
        {"I1 I2 | I3 | G6\n", "line 1: the header has more than one bar"},
        {"\nI1 I2 I9 | G6\n", "line 2: the circuit has no input \"I9\""},
        {"I1 I2 I3 | G6 G99\n", "line 1: the circuit has no gate \"G99\""},
        {"I1 I2 I3 | sum\n", "line 1: the circuit has no gate \"sum\""},
        {"I1 G6 I2 I3 | G8\n", "line 1: G6 is a gate; the names before the bar are inputs"},
        {"I1 I2 | I3 G6\n", "line 1: I3 is an input; the names after the bar are gates"},
        {"I1 I2 I3 I2 | G6\n", "line 1: \"I2\" is named twice"},
        {"I1 I2 I3 | G6 G6\n", "line 1: \"G6\" is named twice"},
        {"I1 I3 | G6 G8\n", "line 1: the header leaves out input I2"},
        {"I1 I2 I3 |\n", "line 1: the header names no outputs after the bar"},
        {h + rows[0] + "0 0 1   1 0\n", "line 3: the row has no bar between the inputs and the "
                                        "outputs"},
        {h + "0 0 | 1 | 0\n", "line 2: the row has more than one bar"},
        {h + "0 0 | 1 0\n", "line 2: the row has 2 input values where the header names 3 inputs"},
        {h + "0 0 0 1 | 1 0\n",
         "line 2: the row has 4 input values where the header names 3 inputs"},
        {h + "0 0 0 | 0\n", "line 2: the row has 1 output value where the header names 2 outputs"},
        {h + "0 0 0 | 0 0 0\n",
         "line 2: the row has 3 output values where the header names 2 outputs"},
        {h + "0 X 0 | 0 0\n", "line 2: I2 is \"X\"; an input's value is 0 or 1"},
        {h + "0 0 2 | 0 0\n", "line 2: I3 is \"2\"; an input's value is 0 or 1"},
        {h + "000 | 0 0\n", "line 2: the row has 1 input value where the header names 3 inputs"},
        // As long as a row laid out as printed, but not blank between the values.
        {h + "0,0,1 | 1 0\n", "line 2: the row has 1 input value where the header names 3 inputs"},
        {h + "0 0 1 |11 0\n",
         "line 2: G6 is \"11\"; an output is 0, 1, X (never gets a value) or - (does not matter)"},
        {h + "0 0 0 | 0 x\n",
         "line 2: G8 is \"x\"; an output is 0, 1, X (never gets a value) or - (does not matter)"},
        {h + "0 0 0 | -- 0\n",
         "line 2: G6 is \"--\"; an output is 0, 1, X (never gets a value) or - (does not matter)"},
        {h + "0 0 0 | \x1b[31m 0\n", "line 2: G6 is \"\\x1B[31m\"; an output is 0, 1, X (never "
                                     "gets a value) or - (does not matter)"},
        {h + rows[3] + rows[1] + "# again\n0 1 1 | 0 0\n",
         "line 5: the inputs of line 2 again, with G8=0 where that line has G8=1"},
        {h + "0 1 1 | - 1\n" + rows[2] + "0 1 1 | 1 -\n" + "0 1 1 | 0 1\n",
         "line 5: the inputs of line 4 again, with G6=0 where that line has G6=1"},
        // The first fault of the file, whichever kind it is.
        {h + rows[1] + "0 0 1 | 0 0\n" + "0 0 | 0 0\n",
         "line 3: the inputs of line 2 again, with G6=0 where that line has G6=1"},
        {h + rows[1] + "0 0 | 0 0\n" + "0 0 1 | 0 0\n",
         "line 3: the row has 2 input values where the header names 3 inputs"},
    };
    for (const TFaultCase& c : cases) {
        SCOPED_TRACE(c.table);
        const TCliResult result = Test(SamplePath("full-adder.vtx").string(), c.table);
        EXPECT_EQ(result.err, TablePath() + ", " + c.fault + '\n');
        // No verdict may be printed for a table with a fault, not even when an earlier row already
        // differs from the circuit.
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.status, kCliBadFileOrUsage);
    }
}

// The 4-bit adder's 512 rows make eight words: each wrong row is found, in whichever word it
// lands, and the one on the earliest line is shown.
TEST_F(TableTestTest, FindsTheEarliestWrongLineInAnyWord) {
    const std::string adder = DataPath("adder4.vtx");
    // The right answers come from the `table` command, so this test finds wrong rows only relative
    // to that command's output.
    std::vector<std::string> lines = Lines(CallCli({"table", adder}).out);
    // One header line and 2^9 = 512 rows for nine inputs. The iterator arithmetic and the fixed
    // positions up to 511 below need them all.
    ASSERT_EQ(lines.size(), 513u);
    const std::string header = lines.front();
    std::vector<std::string> rows(lines.begin() + 1, lines.end());
    // Shuffling separates a row's line from its place in counting order, so finding the earliest
    // line cannot be mistaken for finding the lowest input combination.
    std::shuffle(rows.begin(), rows.end(), std::mt19937(11));
    const auto tableOf = [&](const std::vector<std::string>& body) {
        std::string text = header;
        for (const std::string& row : body) {
            text += row;
        }
        return text;
    };
    const TCliResult right = Test(adder, tableOf(rows));
    EXPECT_EQ(right.out, "pass\n");
    EXPECT_EQ(right.status, kCliOk);

    // The carry out is the row's last character before its line end.
    const auto flipCarry = [](std::string row) {
        // A row ends in the carry digit and the line end, so the carry is at size - 2: index 28 of
        // 30 characters.
        char& carry = row[row.size() - 2];
        carry = carry == '0' ? '1' : '0';
        return row;
    };
    // 0 and 511 are the two ends, 63 and 64 lie on either side of the first 64-row boundary, and
    // 300 is in the fifth group of 64 (4 * 64 + 44).
    for (const std::size_t wrong :
         {std::size_t(0), std::size_t(63), std::size_t(64), std::size_t(300), std::size_t(511)}) {
        SCOPED_TRACE(wrong);
        // Only the copy is changed. `rows` keeps the circuit's true values, from which the "got"
        // line is built below.
        std::vector<std::string> body = rows;
        body[wrong] = flipCarry(body[wrong]);
        // 70 is more than 64, so the second wrong row always falls in a later group: 300 goes with
        // 370. From 511 there is no such row (581 is past the end), and the one wrong row stands
        // alone.
        if (wrong + 70 < body.size()) {
            body[wrong + 70] = flipCarry(body[wrong + 70]); // a later one, in a later word
        }
        const TCliResult result = Test(adder, tableOf(body));
        EXPECT_EQ(result.status, kCliDiffer);
        const std::vector<std::string> shown = Lines(result.out);
        // An ASSERT, because shown[1] to shown[3] are read below.
        ASSERT_EQ(shown.size(), 4u);
        // "0 1 0 ... | 0 1 1 0 1" against "inputs: I1=0 I2=1 ..." and the two output lines.
        std::string inputs = "inputs:";
        std::string expected = "expected:";
        std::string got = "got:";
        const std::vector<std::string> outputs = {"G6", "G13", "G20", "G27", "G29"};
        // Nine inputs of two characters each fill indexes 0 to 17, so input i is at 2 * i. The bar
        // is at 18 and a space at 19, which puts output c at 20 + 2 * c, the carry at 28.
        for (int i = 0; i < 9; ++i) {
            inputs += " I" + std::to_string(i + 1) + '=' + body[wrong][std::size_t(2 * i)];
        }
        for (std::size_t c = 0; c < outputs.size(); ++c) {
            expected += ' ' + outputs[c] + '=' + body[wrong][20 + 2 * c];
            got += ' ' + outputs[c] + '=' + rows[wrong][20 + 2 * c];
        }
        EXPECT_EQ(shown[1], inputs + '\n');
        EXPECT_EQ(shown[2], expected + '\n');
        EXPECT_EQ(shown[3], got + '\n');
    }
}

// Seventy inputs, each through a buffer: a row's inputs take two words, and rows that differ
// only past the first 64 inputs are different rows.
TEST_F(TableTestTest, RowsOfMoreThan64Inputs) {
    // 70 is 64 + 6, so the last six inputs spill into a second 64-bit word.
    constexpr int kInputs = 70;
    TCircuit circuit;
    std::string header;
    std::string outputs;
    for (int i = 0; i < kInputs; ++i) {
        // The header names follow the order of creation: the first pair is I1 and G1, the last I70
        // and G70.
        TGate* buffer = AddTestGate(circuit, BUFFER, 300, 100 + 100 * i);
        AddTestLink(circuit, AddTestInput(circuit, kTrue, 100, 100 + 100 * i), buffer);
        header += "I" + std::to_string(i + 1) + ' ';
        outputs += " G" + std::to_string(i + 1);
    }
    const std::string path = (m_dir / "buffers.vtx").string();
    ASSERT_EQ(SaveToFile(circuit, path), 1);
    header += '|' + outputs + '\n';
    // Every value the same but input (and output) `one`.
    const auto row = [&](int one, char output) {
        std::string inputs;
        std::string values;
        for (int i = 0; i < kInputs; ++i) {
            inputs += i == one ? "1 " : "0 ";
            values += ' ';
            values += i == one ? output : '0';
        }
        return inputs + '|' + values + '\n';
    };
    // Rows 66 and 67 are all zeros in their first 64 inputs. Were only those compared, the two
    // would pass for the same inputs with different outputs, and the table would be refused. Row 2
    // differs within the first 64.
    EXPECT_EQ(Test(path, header + row(66, '1') + row(67, '1') + row(2, '1')).out, "pass\n");
    const TCliResult wrong = Test(path, header + row(66, '1') + row(67, '0'));
    EXPECT_EQ(wrong.status, kCliDiffer);
    // Input 67 counted from 0 is I68. The names on both sides of it show that the values past 64
    // are printed under the right names.
    EXPECT_NE(wrong.out.find(" I68=1 I69=0"), std::string::npos) << wrong.out;
    EXPECT_NE(wrong.out.find("expected: G1=0"), std::string::npos) << wrong.out;
    // This is from the "got" line: the buffer gives G68=1 where the table has 0.
    EXPECT_NE(wrong.out.find(" G68=1 G69=0"), std::string::npos) << wrong.out;
    // The same inputs with two different outputs make a fault of the table. It is reported as
    // such, although the second row would also differ from the circuit.
    const TCliResult twice = Test(path, header + row(67, '1') + row(67, '0'));
    EXPECT_EQ(twice.status, kCliBadFileOrUsage);
    EXPECT_EQ(twice.err, TablePath() + ", line 3: the inputs of line 2 again, with G68=0 where "
                                       "that line has G68=1\n");
}

TEST_F(TableTestTest, ChecksTheCircuitAndReadsBothFiles) {
    const std::string faults = SamplePath("faults.vtx").string();
    const TCliResult result = Test(faults, "I1 | G1\n1 | 1\n");
    // A circuit with faults is not compared at all: the output is the same report that `check`
    // gives.
    EXPECT_EQ(result.status, kCliFaults);
    EXPECT_EQ(result.out, CallCli({"check", faults}).out);

    const std::string fullAdder = SamplePath("full-adder.vtx").string();
    WriteBytes(TablePath(), FullAdderTable());
    // Nothing creates this file, and the directory is fresh, so the path is sure not to exist.
    const std::string missing = (m_dir / "missing.txt").string();
    const TCliResult noTable = CallCli({"test", fullAdder, missing});
    EXPECT_EQ(noTable.status, kCliBadFileOrUsage);
    EXPECT_NE(noTable.err.find(missing), std::string::npos) << noTable.err;
    EXPECT_EQ(CallCli({"test", missing, TablePath()}).status, kCliBadFileOrUsage);
    // A directory is a case of its own: on Linux it can be opened for reading like a file, and
    // only the read fails.
    EXPECT_EQ(CallCli({"test", fullAdder, m_dir.Path().string()}).status, kCliBadFileOrUsage);
    // Too few and too many arguments give the same status as a file that cannot be read.
    EXPECT_EQ(CallCli({"test", fullAdder}).status, kCliBadFileOrUsage);
    EXPECT_EQ(CallCli({"test", fullAdder, TablePath(), "extra"}).status, kCliBadFileOrUsage);
}

// What a teacher does: the table of a reference circuit saved by the program, and a
// submission checked against it.
TEST_F(TableTestTest, ATableThatTheProgramWroteChecksThroughTheProgram) {
    const std::string tablePath = (m_dir / "adder.txt").string();
    // The third argument sends the program's standard output to that file, which the next two runs
    // read as their table.
    const TCliResult table = RunProgram({"table", DataPath("adder4.vtx")}, m_dir.Path(), tablePath);
    ASSERT_EQ(table.status, kCliOk);
    const TCliResult right = RunProgram({"test", DataPath("adder4.vtx"), tablePath}, m_dir.Path());
    EXPECT_EQ(right.out, "pass\n");
    EXPECT_EQ(right.status, kCliOk);
    const TCliResult wrong =
        RunProgram({"test", DataPath("adder4-wrong.vtx"), tablePath}, m_dir.Path());
    EXPECT_EQ(wrong.status, kCliDiffer);
    // Only the verdict is compared here; the tests above cover the wording of the rest.
    EXPECT_EQ(wrong.out.substr(0, 5), "fail\n");
}

} // namespace
