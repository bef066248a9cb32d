// voltrix-cli import and export: their faults, round trips through both directions checked
// with equiv, and the Verilog compiled and simulated by iverilog against run, and read by yosys.

#include "CircuitBuilder.h"
#include "CircuitFile.h"
#include "CliTestSupport.h"
#include "RunCli.h"
#include "TCircuit.h"
#include "TTempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Gives a string rather than a path because the result goes straight into CallCli's argument
// lists.
std::string NetlistFixture(const std::string& name) {
    return (fs::path(VOLTRIX_TEST_DATA) / "netlists" / name).string();
}

// The stream is a temporary, destroyed at the end of its statement, so the file is flushed and
// closed before the path is returned and a command can read it at once. Binary mode keeps the
// bytes as given.
std::string Write(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
}

// A file that cannot be opened reads as an empty string, so a missing result shows up as a failed
// comparison in the caller.
std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// One netlist that import must refuse. The name is also the file's name in the temporary folder,
// and its extension tells which format the text is in.
struct TImportFault {
    const char* name;
    const char* text;
    // Begins right after the colon: a fault on a line starts with the line number, a fault of the
    // whole netlist with a space.
    const char* reason; // after "PATH:"
};

TEST(Import, RefusesFaultyNetlistsWithFileAndLineAndWritesNothing) {
    const TImportFault cases[] = {
        {"kind.bench", "INPUT(a)\nOUTPUT(y)\ny = MUX(a, a)\n", "3: unknown gate kind \"MUX\""},
        {"undefined.bench", "INPUT(a)\nOUTPUT(y)\ny = AND(a, b)\n",
         "3: \"b\" is used and never defined"},
        {"twice.bench", "INPUT(a)\nOUTPUT(y)\ny = NOT(a)\ny = NOT(a)\n",
         "4: \"y\" is defined twice (first on line 3)"},
        {"malformed.bench", "INPUT(a)\nOUTPUT(y\n",
         "2: expected INPUT(name), OUTPUT(name) or name = KIND(inputs)"},
        {"dff.bench", "INPUT(a)\nOUTPUT(q)\nq = DFF(a)\n", "3: DFF is not combinational"},
        {"latch.blif", ".model m\n.inputs a\n.outputs q\n.latch a q re clk 0\n.end\n",
         "4: .latch is not combinational"},
        {"subckt.blif", ".model m\n.inputs a\n.outputs q\n.subckt inv a=a q=q\n.end\n",
         "4: .subckt is not combinational"},
        {"mixed.blif", ".inputs a b\n.outputs y\n.names a b y\n11 1\n00 0\n",
         "5: a cover mixes on-set rows (output 1) and off-set rows (output 0)"},
        {"empty.bench", "# nothing\n", " the netlist has no inputs and no gates"},
    };
    TTempFolder folder;
    for (const TImportFault& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Write(folder / c.name, c.text);
        const std::string out = (folder / "out.vtx").string();
        const TCliResult result = CallCli({"import", path, "-o", out});
        EXPECT_EQ(result.status, kCliFaults);
        // Compared whole, so the message must be the only one: neither a second fault nor the
        // usage text may follow it.
        EXPECT_EQ(result.err, path + ":" + c.reason + "\n");
        EXPECT_EQ(result.out, "");
        EXPECT_FALSE(fs::exists(out));
    }
}

TEST(Import, WrongCommandLinesAndUnreadableFilesAreStatusTwo) {
    TTempFolder folder;
    const std::string c17 = NetlistFixture("c17.bench");
    const std::string out = (folder / "c17.vtx").string();
    // In order: no -o, -o without a value, an output that is not .vtx, an input of no netlist
    // format, a value other than 0 or 1, --inputs without a value, and an unknown option. The file
    // c17.v is never created, yet the answer must be the usage text and not a failed read.
    const std::vector<std::vector<std::string>> lines = {
        {"import", c17},
        {"import", c17, "-o"},
        {"import", c17, "-o", (folder / "c17.txt").string()},
        {"import", (folder / "c17.v").string(), "-o", out},
        {"import", c17, "-o", out, "--inputs", "01x10"},
        {"import", c17, "-o", out, "--inputs"},
        {"import", c17, "-o", out, "--colour", "red"},
    };
    for (const auto& line : lines) {
        const TCliResult result = CallCli(line);
        EXPECT_EQ(result.status, kCliBadFileOrUsage) << line.back();
        EXPECT_NE(result.err.find("Usage:"), std::string::npos) << result.err;
    }
    // Four values are well formed in themselves; that they are too few shows only against the
    // netlist's five inputs. The message therefore names the file, and the exact comparison leaves
    // no room for the usage text.
    const TCliResult count = CallCli({"import", c17, "-o", out, "--inputs", "0101"});
    EXPECT_EQ(count.status, kCliBadFileOrUsage);
    EXPECT_EQ(count.err, c17 + ": --inputs gives 4 values for 5 inputs\n");
    const std::string missing = (folder / "missing.bench").string();
    const TCliResult unread = CallCli({"import", missing, "-o", out});
    EXPECT_EQ(unread.status, kCliBadFileOrUsage);
    // rfind with position 0 tests for a prefix: the message must start with the path, and the rest
    // of it is left open.
    EXPECT_EQ(unread.err.rfind(missing, 0), 0U) << unread.err;
    // Covers all the refused commands above that name this output.
    EXPECT_FALSE(fs::exists(out));
}

TEST(Import, LaysOutC17WithItsFunctionInTheNetlistsOrder) {
    TTempFolder folder;
    const std::string out = (folder / "c17.vtx").string();
    const TCliResult result =
        CallCli({"import", NetlistFixture("c17.bench"), "-o", out, "--inputs", "10110"});
    ASSERT_EQ(result.status, kCliOk) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out.rfind(out + ": 5 inputs, 7 gates in 5 columns, ", 0), 0U) << result.out;
    // c17: G22 = NAND(NAND(G1, G3), NAND(G2, NAND(G3, G6))), G23 = NAND(that inner NAND,
    // NAND(NAND(G3, G6), G7)), inputs G1 G2 G3 G6 G7.
    std::string expected = "I1 I2 I3 I4 I5 | G6 G7\n";
    // Rows count upwards with the first input as the highest bit. Row 22 is 10110: G1=1, G2=0,
    // G3=1, G6=1, G7=0, so g10=0, g11=0, g16=1, g19=1, then g22=1 and g23=0, and the line reads "1
    // 0 1 1 0 | 1 0".
    for (int row = 0; row < 32; ++row) {
        const auto bit = [&](int i) { return (row >> (4 - i)) & 1; };
        const int g1 = bit(0), g2 = bit(1), g3 = bit(2), g6 = bit(3), g7 = bit(4);
        const int g10 = !(g1 && g3), g11 = !(g3 && g6), g16 = !(g2 && g11), g19 = !(g11 && g7);
        const int g22 = !(g10 && g16), g23 = !(g16 && g19);
        for (int i = 0; i < 5; ++i) {
            expected += std::to_string(bit(i)) + ' ';
        }
        expected += "| " + std::to_string(g22) + ' ' + std::to_string(g23) + '\n';
    }
    EXPECT_EQ(CallCli({"table", out}).out, expected);
    // The values given stand in the file; the BLIF form of c17 is the same circuit.
    EXPECT_NE(Read(out).find("0  1  40  "), std::string::npos);
    const std::string blif = (folder / "c17b.vtx").string();
    ASSERT_EQ(CallCli({"import", NetlistFixture("c17.blif"), "-o", blif}).status, kCliOk);
    EXPECT_EQ(CallCli({"equiv", out, blif}).out, "equivalent\n");
}

TEST(Import, TheAdderTableListsInputsAndOutputsInTheNetlistsOrder) {
    TTempFolder folder;
    const std::string out = (folder / "adder4.vtx").string();
    ASSERT_EQ(CallCli({"import", NetlistFixture("adder4.bench"), "-o", out}).status, kCliOk);
    const TCliResult table = CallCli({"table", out});
    ASSERT_EQ(table.status, kCliOk);
    std::istringstream lines(table.out);
    std::string line;
    // The heading has to go before the loop: the digits in names such as I1 would be taken for
    // bits.
    std::getline(lines, line); // the names
    int rows = 0;
    // Inputs a0..a3 b0..b3 cin, outputs s0..s3 cout: each row adds up.
    for (; std::getline(lines, line); ++rows) {
        // Keeps the digits and drops the spaces and the bar, which leaves a at 0 to 3, b at 4 to
        // 7, cin at 8, s at 9 to 12 and cout at 13.
        std::vector<int> bits;
        for (const char c : line) {
            if (c == '0' || c == '1') {
                bits.push_back(c - '0');
            }
        }
        ASSERT_EQ(bits.size(), 14U) << line;
        int a = 0;
        int b = 0;
        int sum = 0;
        // Index 0 of each number is its lowest bit. For a=1111, b=0000, cin=1 the row holds s=0000
        // and cout=1, so sum becomes 1 << 4 = 16, which is 15 + 0 + 1.
        for (int i = 0; i < 4; ++i) {
            a |= bits[std::size_t(i)] << i;
            b |= bits[std::size_t(4 + i)] << i;
            sum |= bits[std::size_t(9 + i)] << i;
        }
        sum |= bits[13] << 4;
        EXPECT_EQ(sum, a + b + bits[8]) << line;
    }
    // Nine inputs give 2^9 rows. Without this count a table with no rows would pass, since the
    // loop would check nothing.
    EXPECT_EQ(rows, 512);
}

TEST(Import, ALoopIsImportedWithAWarning) {
    TTempFolder folder;
    // Two NOR gates that read each other; q also uses qb a line before it is defined, which must
    // not count as undefined.
    const std::string path =
        Write(folder / "latch.bench", "INPUT(s)\nINPUT(r)\nOUTPUT(q)\nq = NOR(r, qb)\n"
                                      "qb = NOR(s, q)\n");
    const std::string out = (folder / "latch.vtx").string();
    const TCliResult result = CallCli({"import", path, "-o", out});
    EXPECT_EQ(result.status, kCliOk);
    EXPECT_NE(result.err.find(path + ":"), std::string::npos);
    EXPECT_NE(result.err.find(": warning: a loop of gates closes here"), std::string::npos)
        << result.err;
    // A loop is no fault to check either, so the imported file can be used by the other commands.
    EXPECT_EQ(CallCli({"check", out}).out, "No errors\n");
}

TEST(Export, RefusesCircuitsWithFaultsWithTheChecksReport) {
    TTempFolder folder;
    const std::string faults = (fs::path(VOLTRIX_TEST_DATA) / "faults.vtx").string();
    const std::string out = (folder / "faults.v").string();
    const TCliResult result = CallCli({"export", faults, "-o", out});
    EXPECT_EQ(result.status, kCliFaults);
    // Compared with what check prints now rather than with a fixed text, so the two commands must
    // agree whatever the report's wording.
    EXPECT_EQ(result.out, CallCli({"check", faults}).out);
    EXPECT_FALSE(fs::exists(out));
    // This circuit has faults as well, but the unknown output extension decides the status: bad
    // usage comes before the circuit's faults.
    const TCliResult usage = CallCli({"export", faults, "-o", (folder / "x.vhd").string()});
    EXPECT_EQ(usage.status, kCliBadFileOrUsage);
}

TEST(Export, WritesEachFormatOfASmallCircuit) {
    // Two inputs into an EQUIVALENCE gate that feeds a BUFFER and a NOT.
    TCircuit circuit;
    // The stored values differ, so the exported comments show whether each value stands beside its
    // own input.
    TInput* a = AddTestInput(circuit, 1, 100, 100);
    TInput* b = AddTestInput(circuit, 0, 100, 200);
    TGate* same = AddTestGate(circuit, EQUIVALENCE, 200, 150);
    TGate* kept = AddTestGate(circuit, BUFFER, 300, 100);
    TGate* negated = AddTestGate(circuit, NOT, 300, 200);
    AddTestLink(circuit, a, same);
    AddTestLink(circuit, b, same);
    AddTestLink(circuit, same, kept);
    AddTestLink(circuit, same, negated);
    TTempFolder folder;
    // The name starts with a digit and holds a space, neither of which an identifier may do; the
    // expected module name has a prefix and an underscore instead.
    const std::string path = (folder / "2 small.vtx").string();
    ASSERT_EQ(SaveToFile(circuit, path), 1);
    // Keyed by the extension that selects the format. G2 and G3 feed no gate and so become
    // outputs, while G1 stays an inner wire. In BLIF the EQUIVALENCE gate is a cover with the rows
    // 00 and 11, and the NOT gate one with the row 0.
    const std::map<std::string, std::string> expected = {
        {".v", "// The circuit circuit_2_small as gate primitives.\n"
               "module circuit_2_small (I1, I2, G2, G3);\n"
               "    input I1; // TRUE\n"
               "    input I2; // FALSE\n"
               "    output G2;\n"
               "    output G3;\n"
               "    wire G1;\n"
               "    xnor (G1, I1, I2);\n"
               "    buf (G2, G1);\n"
               "    not (G3, G1);\n"
               "endmodule\n"},
        {".blif", "# The circuit circuit_2_small; its inputs as stored: I1=1 I2=0\n"
                  ".model circuit_2_small\n.inputs I1 I2\n.outputs G2 G3\n"
                  ".names I1 I2 G1\n00 1\n11 1\n.names G1 G2\n1 1\n.names G1 G3\n0 1\n.end\n"},
        {".bench", "# The circuit circuit_2_small; its inputs as stored: I1=1 I2=0\n"
                   "INPUT(I1)\nINPUT(I2)\nOUTPUT(G2)\nOUTPUT(G3)\n"
                   "G1 = XNOR(I1, I2)\nG2 = BUFF(G1)\nG3 = NOT(G1)\n"},
    };
    for (const auto& [extension, text] : expected) {
        const fs::path out = folder / ("small" + extension);
        const TCliResult result = CallCli({"export", path, "-o", out.string()});
        ASSERT_EQ(result.status, kCliOk) << result.err;
        EXPECT_EQ(Read(out), text);
    }
}

// A random circuit that passes the check: gates of every kind in columns, each reading earlier
// gates or input elements of its own, with random heights so that reading order and list order
// differ.
void BuildCheckedRandom(TCircuit& circuit, std::mt19937& rng, int gates) {
    // Holds finished gates only. Sources are drawn from it, so a link always runs from an earlier
    // gate to a later one and no loop can arise.
    std::vector<TGate*> made;
    for (int i = 0; i < gates; ++i) {
        const int kind = int(rng() % 8);
        TGate* gate = AddTestGate(circuit, kind, 200 + 100 * i, 50 + int(rng() % 1000));
        // One input for the one-input kinds, two to four for the others.
        const int arity = IsOneInputKind(kind) ? 1 : 2 + int(rng() % 3);
        for (int k = 0; k < arity; ++k) {
            // The first gate has no earlier gate to read; after that about one input in three is a
            // fresh input element.
            TGate* source = made.empty() || rng() % 3 == 0 ? nullptr : made[rng() % made.size()];
            // A source drawn a second time for the same gate is replaced by a new input element,
            // so the gate still gets its full number of inputs and no link is doubled.
            if (source && circuit.GateLinkExists(*source, *gate) == 0) {
                AddTestLink(circuit, source, gate);
            } else {
                AddTestLink(circuit, AddTestInput(circuit, int(rng() % 2), 50, int(rng() % 1000)),
                            gate);
            }
        }
        // Added only after its own links are made, or the gate could be drawn as its own source.
        made.push_back(gate);
    }
}

TEST(NetlistRoundTrip, ExportThenImportIsEquivalent) {
    TTempFolder folder;
    std::mt19937 rng(20261221);
    for (int round = 0; round < 8; ++round) {
        TCircuit circuit;
        // The circuits grow from 4 gates in the first round to 39 in the last.
        BuildCheckedRandom(circuit, rng, 4 + 5 * round);
        const std::string original = (folder / "random.vtx").string();
        ASSERT_EQ(SaveToFile(circuit, original), 1);
        for (const char* extension : {".bench", ".blif"}) {
            SCOPED_TRACE(std::to_string(round) + extension);
            const std::string netlist = (folder / (std::string("random") + extension)).string();
            const std::string back = (folder / "back.vtx").string();
            // The files are overwritten in each pass, so these steps are ASSERTs: after a failed
            // one, equiv would compare files left by an earlier pass.
            ASSERT_EQ(CallCli({"export", original, "-o", netlist}).status, kCliOk);
            const TCliResult imported = CallCli({"import", netlist, "-o", back});
            ASSERT_EQ(imported.status, kCliOk) << imported.err;
            // These circuits have no loops, so import has nothing to warn about.
            EXPECT_EQ(imported.err, "");
            const TCliResult same = CallCli({"equiv", original, back});
            EXPECT_EQ(same.out, "equivalent\n") << Read(netlist);
            EXPECT_EQ(same.status, kCliOk);
        }
    }
}

TEST(NetlistRoundTrip, WideParityGatesGoThroughBlifInGroups) {
    // An XOR of 13 inputs and an EQUIVALENCE of 8: wider than one cover of theirs is written.
    TCircuit circuit;
    TGate* odd = AddTestGate(circuit, XOR, 300, 100);
    TGate* same = AddTestGate(circuit, EQUIVALENCE, 300, 300);
    for (int i = 0; i < 21; ++i) {
        // Inputs 0 to 12 go to the XOR gate and 13 to 20 to the EQUIVALENCE gate: 13 and 8. Each
        // lies lower than the one before, so the thirteenth is I13.
        AddTestLink(circuit, AddTestInput(circuit, i % 3 == 0, 100, 20 + 20 * i),
                    i < 13 ? odd : same);
    }
    TTempFolder folder;
    const std::string original = (folder / "wide.vtx").string();
    const std::string blif = (folder / "wide.blif").string();
    const std::string back = (folder / "back.vtx").string();
    ASSERT_EQ(SaveToFile(circuit, original), 1);
    ASSERT_EQ(CallCli({"export", original, "-o", blif}).status, kCliOk);
    // Shows that the gate was split: two partial results stand for the first twelve inputs and I13
    // joins them in the last cover. Equivalence alone would not tell, as one cover would pass too,
    // though 13-input parity needs 4096 rows in it.
    EXPECT_NE(Read(blif).find(".names G1_1 G1_2 I13 G1\n"), std::string::npos) << Read(blif);
    ASSERT_EQ(CallCli({"import", blif, "-o", back}).status, kCliOk);
    EXPECT_EQ(CallCli({"equiv", original, back}).out, "equivalent\n") << Read(blif);
}

TEST(NetlistRoundTrip, ImportThenExportThenImportIsEquivalent) {
    TTempFolder folder;
    const std::string first = (folder / "first.vtx").string();
    const std::string second = (folder / "second.vtx").string();
    for (const char* fixture : {"c17.bench", "c17.blif"}) {
        // Runs every pairing of the two formats, so a netlist read as BLIF also leaves as .bench
        // and the other way round.
        for (const char* extension : {".bench", ".blif"}) {
            SCOPED_TRACE(std::string(fixture) + " through " + extension);
            const std::string netlist = (folder / (std::string("again") + extension)).string();
            ASSERT_EQ(CallCli({"import", NetlistFixture(fixture), "-o", first}).status, kCliOk);
            ASSERT_EQ(CallCli({"export", first, "-o", netlist}).status, kCliOk);
            ASSERT_EQ(CallCli({"import", netlist, "-o", second}).status, kCliOk);
            EXPECT_EQ(CallCli({"equiv", first, second}).out, "equivalent\n");
        }
    }
}

// A tool of the test machine, or a clear failure: scripts/test installs it.
bool HasTool(const std::string& tool) {
    // The shell's own lookup: "command -v" exits with 0 only when it finds the name, and its
    // output is thrown away.
    if (std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0) {
        return true;
    }
    ADD_FAILURE() << tool << " is not installed; scripts/test installs it (apt-get install " << tool
                  << ")";
    return false;
}

// Runs a shell command line in the folder; its standard output, or a failure with its errors.
bool Shell(const TTempFolder& folder, const std::string& command, std::string& out) {
    // The cd happens in the child shell, so the test's own working folder stays as it is while
    // commands can use short names such as bench.v. The quotes allow spaces in the folder's path.
    const std::string line =
        "cd '" + folder.Path().string() + "' && " + command + " >shell.out 2>shell.err";
    const int status = std::system(line.c_str());
    // Read before the status is looked at, so that a failure can show the output too.
    out = Read(folder / "shell.out");
    if (status != 0) {
        ADD_FAILURE() << command << " failed:\n" << Read(folder / "shell.err") << out;
        return false;
    }
    return true;
}

// The values of the outputs after run, as "G6=1 G7=0": the gates that feed none, from the run
// of the circuit, named by the module's output ports in their order.
std::string RunOutputs(const std::string& vtx, const std::vector<std::string>& outputs) {
    const TCliResult run = CallCli({"run", vtx});
    EXPECT_EQ(run.status, kCliOk) << run.out << run.err;
    std::map<std::string, char> value;
    std::istringstream lines(run.out);
    // Each line of run has four words, "gate", the number, the kind and the value; the loop ends
    // when a full set can no longer be read. An UNKNOWN becomes x, which is also how %b prints an
    // unknown bit.
    for (std::string word, id, kind, v; lines >> word >> id >> kind >> v;) {
        value["G" + id] = v == "TRUE" ? '1' : v == "FALSE" ? '0' : 'x';
    }
    std::string text;
    for (const std::string& output : outputs) {
        // An output that run did not list gets a NUL character from the map, which no simulated
        // text matches, so the comparison fails rather than passing over it.
        text += (text.empty() ? "" : " ") + output + '=' + value[output];
    }
    return text;
}

// The module's ports from its header line: inputs are the I names, outputs the G names.
void Ports(const std::string& verilog, std::string& module, std::vector<std::string>& inputs,
           std::vector<std::string>& outputs) {
    // 7 is the length of "module ", so start is the first character of the name.
    const std::size_t start = verilog.find("module ") + 7;
    const std::size_t open = verilog.find(" (", start);
    module = verilog.substr(start, open - start);
    // Takes what lies between " (" and ");", for example "I1, I2, G2, G3". Splitting at the commas
    // leaves a space before each later name, which the loop strips before it looks at the first
    // letter.
    std::string list = verilog.substr(open + 2, verilog.find(");", open) - open - 2);
    std::istringstream words(list);
    for (std::string word; std::getline(words, word, ',');) {
        word.erase(0, word.find_first_not_of(' '));
        (word[0] == 'I' ? inputs : outputs).push_back(word);
    }
}

// A test bench that sets the inputs to their stored values and prints the outputs.
std::string TestBench(const std::string& module, const std::vector<std::string>& inputs,
                      const std::vector<int>& values, const std::vector<std::string>& outputs) {
    std::string text = "module bench;\n";
    std::string format;
    std::string arguments;
    // Pairs values with inputs by position, so values must be in the order of the module's ports
    // and at least as many.
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        text += "    reg " + inputs[i] + " = " + std::to_string(values[i]) + ";\n";
    }
    for (const std::string& output : outputs) {
        text += "    wire " + output + ";\n";
        format += (format.empty() ? "" : " ") + output + "=%b";
        arguments += ", " + output;
    }
    text += "    " + module + " dut (";
    const char* separator = "";
    // Ports are connected by name, as .I1(I1), so the wiring does not depend on their order in the
    // header.
    for (const auto* list : {&inputs, &outputs}) {
        for (const std::string& port : *list) {
            text += separator + ("." + port + "(" + port + ")");
            separator = ", ";
        }
    }
    // The delay of one time unit lets the values pass through the gates before they are printed;
    // at time 0 the outputs might still be x. For c17 the line printed has the form "G6=1 G7=0",
    // the same as RunOutputs builds.
    text += ");\n    initial begin\n        #1 $display(\"" + format + "\"" + arguments +
            ");\n    end\nendmodule\n";
    return text;
}

TEST(Export, VerilogSimulatesWithIverilogAsRunDoesAndReadsWithYosys) {
    if (!HasTool("iverilog") || !HasTool("vvp") || !HasTool("yosys")) {
        return;
    }
    TTempFolder folder;
    // c17 and a 4-bit adder under a few assignments, and random circuits with their stored
    // values.
    std::vector<std::pair<std::string, std::vector<int>>> circuits;
    // One digit for each input in the netlist's order, five for c17 and nine for the adder, lowest
    // bit first. 111100001 is 15 + 0 + 1, a carry through all four bits; 101101101 is 13 + 6 + 1 =
    // 20.
    const std::pair<const char*, const char*> imports[] = {
        {"c17", "00000"}, {"c17", "10110"},        {"c17", "01101"},
        {"c17", "11111"}, {"adder4", "111100001"}, {"adder4", "101101101"},
    };
    for (const auto& [name, bits] : imports) {
        const std::string vtx = (folder / (std::string(name) + "_" + bits + ".vtx")).string();
        ASSERT_EQ(CallCli({"import", NetlistFixture(std::string(name) + ".bench"), "-o", vtx,
                           "--inputs", bits})
                      .status,
                  kCliOk);
        std::vector<int> values;
        for (const char bit : std::string(bits)) {
            values.push_back(bit - '0');
        }
        circuits.emplace_back(vtx, values);
    }
    std::mt19937 rng(4);
    for (int round = 0; round < 3; ++round) {
        TCircuit circuit;
        BuildCheckedRandom(circuit, rng, 12 + 10 * round);
        const std::string vtx = (folder / ("random" + std::to_string(round) + ".vtx")).string();
        ASSERT_EQ(SaveToFile(circuit, vtx), 1);
        // The stored values in the module's order, which is reading order: from the comments.
        circuits.emplace_back(vtx, std::vector<int>());
    }
    // Taken by reference, as the random circuits' empty value lists are filled in below.
    for (auto& [vtx, values] : circuits) {
        SCOPED_TRACE(vtx);
        const std::string verilog = fs::path(vtx).replace_extension(".v").string();
        ASSERT_EQ(CallCli({"export", vtx, "-o", verilog}).status, kCliOk);
        const std::string text = Read(verilog);
        std::string module;
        std::vector<std::string> inputs;
        std::vector<std::string> outputs;
        Ports(text, module, inputs, outputs);
        if (values.empty()) {
            for (const std::string& input : inputs) {
                // The semicolon in the search keeps I1 from matching I10. The value's word starts
                // 11 characters plus the name's length further on: 6 for "input ", 1 for the
                // semicolon and 4 for " // ".
                const std::size_t at = text.find("input " + input + ";");
                values.push_back(text.compare(at + input.size() + 11, 4, "TRUE") == 0 ? 1 : 0);
            }
        }
        Write(folder / "bench.v", TestBench(module, inputs, values, outputs));
        std::string simulated;
        // An ASSERT, since without a simulation there is no output to compare. The Verilog file is
        // given by its full path, while bench.v and sim are found in the folder Shell changes to.
        ASSERT_TRUE(
            Shell(folder, "iverilog -o sim bench.v '" + verilog + "' && vvp -n sim", simulated));
        // Only the first line counts, the one $display writes; its line break is cut off because
        // RunOutputs adds none.
        EXPECT_EQ(simulated.substr(0, simulated.find('\n')), RunOutputs(vtx, outputs));
        std::string ignored;
        // Only the exit status matters here: hierarchy -check fails on a module it cannot resolve,
        // and check -assert turns any problem found in the design into an error.
        EXPECT_TRUE(Shell(folder,
                          "yosys -q -p 'read_verilog " + verilog + "; hierarchy -check -top " +
                              module + "; proc; check -assert'",
                          ignored));
    }
}

} // namespace
