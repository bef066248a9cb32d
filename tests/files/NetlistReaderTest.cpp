/*
 * Feeds BENCH and BLIF texts to the netlist reader and checks the signals and gates it makes, the
 * functions they compute, and the line and message of each refusal. Texts meant to be read go
 * through ReadNetlistText, which fails the test on a read error; faulty ones go straight to
 * ReadBench or ReadBlif, where a false return is expected. Described and KindWord turn a netlist
 * into one line of text, so that expected results can be written as plain strings. For BLIF
 * covers, the list of gates and the truth table are both checked, since either could be right
 * while the other is wrong.
 */
#include "NetlistReader.h"

#include "NetlistTestSupport.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// These are the words of the expected strings, not the spelling of the input: BUF and BUFF both
// come out as BUF, and a constant is just its digit. The return after the switch covers a value
// outside the enumeration.
const char* KindWord(TNetKind kind) {
    switch (kind) {
    case TNetKind::And:
        return "AND";
    case TNetKind::Or:
        return "OR";
    case TNetKind::Nand:
        return "NAND";
    case TNetKind::Nor:
        return "NOR";
    case TNetKind::Xor:
        return "XOR";
    case TNetKind::Xnor:
        return "XNOR";
    case TNetKind::Not:
        return "NOT";
    case TNetKind::Buffer:
        return "BUF";
    case TNetKind::Const0:
        return "0";
    case TNetKind::Const1:
        return "1";
    }
    return "?";
}

// "in a b | out y | y=NAND(a,b)", the reader's own signals named _N.
std::string Described(const TNetlist& netlist) {
    // A signal the reader made up has an empty name and is shown by its index in names. With a, b,
    // x and y as 0 to 3, the first such signal is _4.
    const auto name = [&](int s) {
        const std::string& n = netlist.names[std::size_t(s)];
        return n.empty() ? "_" + std::to_string(s) : n;
    };
    std::string text = "in";
    for (const int s : netlist.inputs) {
        text += ' ' + name(s);
    }
    text += " | out";
    for (const int s : netlist.outputs) {
        text += ' ' + name(s);
    }
    // Gates are listed in the order the netlist holds them, so the expected strings fix the order
    // as well as the content.
    for (const TNetGate& gate : netlist.gates) {
        text += " | " + name(gate.output) + '=' + KindWord(gate.kind) + '(';
        for (std::size_t i = 0; i < gate.inputs.size(); ++i) {
            text += (i ? "," : "") + name(gate.inputs[i]);
        }
        text += ')';
    }
    return text;
}

struct TReadCase {
    const char* format;
    const char* text;
    const char* expected;
};

TEST(NetlistReader, ReadsEachFormIntoSignalsAndGates) {
    // The reader keeps what the text says: OR(n$2,x.1,n$2) still has its repeated input, and a
    // gate written before its source stays before it. In the cover with rows 1-0 and -11, the
    // names a, b, c, y and k take 0 to 4; the first row's AND has number 5 and the NOT it needs
    // has 6, yet the NOT is listed first.
    const TReadCase cases[] = {
        {"bench", "INPUT(a)\nINPUT(b)\nOUTPUT(y)\ny = NAND(a, b)\n",
         "in a b | out y | y=NAND(a,b)"},
        // Kinds in any case, BUF and BUFF, blanks anywhere, comments, CR LF line ends.
        {"bench",
         "# header\r\nINPUT( a )\r\nOUTPUT(y) # the output\r\n\r\nt = not(a)\r\n"
         "u=BUF(t)\r\nv = buff (u)\r\nw = xnor(a,v)\r\ny = Xor(w , a)\r\n",
         "in a | out y | t=NOT(a) | u=BUF(t) | v=BUF(u) | w=XNOR(a,v) | y=XOR(w,a)"},
        // A gate may come before the gates it reads; names are any word without ( ) , =.
        {"bench", "INPUT(x.1)\nOUTPUT(o[0])\no[0] = OR(n$2, x.1, n$2)\nn$2 = NOR(x.1, x.1)\n",
         "in x.1 | out o[0] | o[0]=OR(n$2,x.1,n$2) | n$2=NOR(x.1,x.1)"},
        {"blif", ".model m\n.inputs a b\n.outputs y\n.names a b y\n11 1\n.end\n",
         "in a b | out y | y=AND(a,b)"},
        // Continued lines, comments, several .inputs lines, a constant cover.
        {"blif",
         "# c\n.model m\n.inputs a \\\n  b # two\n.inputs c\n.outputs y k\n.names a b c y\n"
         "1-0 1\n-11 1\n.names k\n1\n.end\n",
         "in a b c | out y k | _6=NOT(c) | _5=AND(a,_6) | _7=AND(b,c) | y=OR(_5,_7) | k=1()"},
        // What follows .end is another model, not read.
        {"blif", ".inputs a\n.outputs y\n.names a y\n0 1\n.end\n.model other\n.latch a y\n",
         "in a | out y | y=NOT(a)"},
    };
    for (const TReadCase& c : cases) {
        EXPECT_EQ(Described(ReadNetlistText(c.format, c.text)), c.expected) << c.text;
    }
}

// A cover, its gates and the function they compute.
struct TCoverCase {
    const char* rows;   // of ".names a b y" (or as the inputs line says)
    const char* inputs; // the cover's inputs
    const char* gates;  // the gates made, by kind, in order
    const char* table;  // y for ab = 00, 01, 10, 11 (or the rows of its inputs)
};

TEST(NetlistReader, CoversBecomeTheFewestAndOrNotGates) {
    // A row ending in 1 says where y is 1, a row ending in 0 where it is 0. So "1- 0" with "-1 0"
    // makes y 0 once a or b is 1, a NOR, and "0- 1" with "-0 1" is a NAND. A repeated row counts
    // once, but rows are not merged: "1- 1" with "01 1" keeps NOT, AND and OR although its table
    // is that of a plain OR. The three rows 001, 010 and 100 share three NOTs, one for each input,
    // which with three ANDs and an OR makes seven gates.
    const TCoverCase cases[] = {
        {"11 1", "a b", "AND", "0001"},
        {"11 0", "a b", "NAND", "1110"},
        {"1- 1\n-1 1", "a b", "OR", "0111"},
        {"1- 0\n-1 0", "a b", "NOR", "1000"},
        {"00 1", "a b", "NOR", "1000"},
        {"00 0", "a b", "OR", "0111"},
        {"0- 1\n-0 1", "a b", "NAND", "1110"},
        {"0- 0\n-0 0", "a b", "AND", "0001"},
        {"1 1", "a", "BUF", "01"},
        {"0 1", "a", "NOT", "10"},
        {"1 0", "a", "NOT", "10"},
        // Every row of one parity is an XOR or its complement; short of that, AND and OR.
        {"10 1\n01 1", "a b", "XOR", "0110"},
        {"10 0\n01 0", "a b", "XNOR", "1001"},
        {"00 1\n11 1", "a b", "XNOR", "1001"},
        {"001 1\n010 1\n100 1\n111 1", "a b c", "XOR", "01101001"},
        {"000 0\n011 0\n101 0\n110 0", "a b c", "XOR", "01101001"},
        {"001 1\n010 1\n100 1", "a b c", "NOT NOT AND NOT AND AND OR", "01101000"},
        {"10 1\n10 1", "a b", "NOT AND", "0010"},
        {"1- 1\n01 1", "a b", "NOT AND OR", "0111"},
        {"1-0 1\n-11 1", "a b c", "NOT AND AND OR", "00011011"},
        {"-- 1", "a b", "1", "1111"},
        {"-- 0", "a b", "0", "0000"},
        {"", "a b", "0", "0000"},
        {"1", "", "1", "1"},
        {"0", "", "0", "0"},
        // The same input twice: a row that wants it both 0 and 1 covers nothing.
        {"10 1", "a a", "0", "00"},
        {"11 1", "a a", "BUF", "01"},
    };
    for (const TCoverCase& c : cases) {
        const std::string ins = c.inputs;
        // For "a a" the signal is declared once, because a second declaration would be refused as
        // a double definition; only the .names line repeats it. A cover without inputs leaves just
        // the output's name there, and its table has a single row.
        std::string text = ".model m\n.inputs " + std::string(ins == "a a" ? "a" : ins) +
                           "\n.outputs y\n.names " + ins + (ins.empty() ? "" : " ") + "y\n" +
                           c.rows + "\n.end\n";
        const TNetlist netlist = ReadNetlistText("blif", text);
        std::string gates;
        for (const TNetGate& gate : netlist.gates) {
            gates += std::string(gates.empty() ? "" : " ") + KindWord(gate.kind);
        }
        EXPECT_EQ(gates, c.gates) << text;
        EXPECT_EQ(NetlistTable(netlist), c.table) << text;
    }
}

TEST(NetlistReader, CoversShareTheNotOfASignal) {
    const TNetlist netlist = ReadNetlistText(
        "blif", ".inputs a b\n.outputs x y\n.names a b x\n01 1\n.names a b y\n0- 1\n-1 1\n");
    // The rows 01 and 0- both need the complement of a. One NOT, _4, serves both covers.
    EXPECT_EQ(Described(netlist), "in a b | out x y | _4=NOT(a) | x=AND(_4,b) | y=OR(_4,b)");
}

struct TFaultCase {
    const char* format;
    const char* text;
    int line;
    const char* message;
};

TEST(NetlistReader, RefusesFaultsWithTheirLine) {
    // Lines count from 1. An undefined name is reported where it is used, even on an OUTPUT line,
    // and a double definition on the later line, with the earlier one named in the message.
    const TFaultCase cases[] = {
        {"bench", "INPUT(a)\nOUTPUT(y)\ny = FOO(a)\n", 3, "unknown gate kind \"FOO\""},
        {"bench", "INPUT(a)\nOUTPUT(y)\ny = DFF(a)\n", 3, "DFF is not combinational"},
        {"bench", "INPUT(a)\nOUTPUT(y)\ny = AND(a, c)\n", 3, "\"c\" is used and never defined"},
        {"bench", "INPUT(a)\nOUTPUT(z)\ny = NOT(a)\n", 2, "\"z\" is used and never defined"},
        {"bench", "INPUT(a)\nOUTPUT(y)\ny = NOT(a)\n\ny = BUFF(a)\n", 5,
         "\"y\" is defined twice (first on line 3)"},
        {"bench", "INPUT(a)\nINPUT(a)\n", 2, "\"a\" is defined twice (first on line 1)"},
        {"bench", "INPUT(a)\nOUTPUT(y)\ny = NOT(a, a)\n", 3, "NOT takes one input, not 2"},
        {"bench", "INPUT(a)\nOUTPUT(y)\ny = AND()\n", 3, "AND needs inputs, not 0"},
        // The earliest fault wins, whichever kind it is.
        {"bench", "INPUT(a)\ny = AND(a, q)\nOUTPUT(y)\ny = NOT(a)\n", 2,
         "\"q\" is used and never defined"},
    };
    const char* const malformed[] = {
        "INPUT a",    "INPUT(a",       "INPUT()",      "INPUT(a b)", "y AND(a)", "= AND(a)",
        "y = AND(a,", "y = AND(a,,a)", "y = AND(a) x", "y = (a)",    "WIRE(a)",  "y z = AND(a)",
    };
    std::vector<TFaultCase> all(std::begin(cases), std::end(cases));
    // Owns the texts that entries of all point into, so it has to outlive the checking loop. It is
    // filled completely before the first c_str() is taken, because a growing vector moves its
    // strings and could leave those pointers dangling.
    std::vector<std::string> texts;
    // The valid first line defines a, so the broken second line is the only fault and the expected
    // line number is 2.
    for (const char* line : malformed) {
        texts.push_back(std::string("INPUT(a)\n") + line + "\n");
    }
    for (const std::string& text : texts) {
        all.push_back({"bench", text.c_str(), 2,
                       "expected INPUT(name), OUTPUT(name) or name = KIND(inputs)"});
    }
    const TFaultCase blif[] = {
        {"blif", ".model m\n.inputs a\n.outputs y\n.latch a y\n", 4, ".latch is not combinational"},
        {"blif", ".model m\n.inputs a\n.outputs y\n.subckt s x=a y=y\n", 4,
         ".subckt is not combinational"},
        {"blif", ".inputs a\n.outputs y\n.gate and2 A=a B=a O=y\n", 3,
         ".gate is not combinational"},
        {"blif", ".inputs a\n.outputs y\n.wire y\n", 3, "unknown BLIF command \".wire\""},
        {"blif", ".inputs a b\n.outputs y\n.names a b y\n11 1\n00 0\n", 5,
         "a cover mixes on-set rows (output 1) and off-set rows (output 0)"},
        {"blif", ".inputs a b\n.outputs y\n.names a b y\n1 1\n", 4,
         "a cover row is 2 input columns of 0, 1 or - and an output of 0 or 1"},
        {"blif", ".inputs a b\n.outputs y\n.names a b y\n1x 1\n", 4,
         "a cover row is 2 input columns of 0, 1 or - and an output of 0 or 1"},
        {"blif", ".inputs a b\n.outputs y\n.names a b y\n11 2\n", 4,
         "a cover row is 2 input columns of 0, 1 or - and an output of 0 or 1"},
        {"blif", ".inputs a\n.outputs y\n11 1\n", 3, "a cover row outside .names"},
        {"blif", ".inputs a\n.outputs y\n.names\n", 3, ".names needs at least its output's name"},
        {"blif", ".model a\n.model b\n", 2,
         "a second .model: only netlists of one model can be read"},
        {"blif", ".inputs a\n.outputs y\n.names a b y\n11 1\n", 3,
         "\"b\" is used and never defined"},
        {"blif", ".inputs a\n.outputs a\n.names a a\n1 1\n", 3,
         "\"a\" is defined twice (first on line 1)"},
        // A continued line is numbered by its first line.
        {"blif", ".inputs a\n.outputs y\n.names a \\\n y\n1 1\n.latch \\\n a y\n", 6,
         ".latch is not combinational"},
    };
    all.insert(all.end(), std::begin(blif), std::end(blif));
    for (const TFaultCase& c : all) {
        TNetlist netlist;
        TNetlistProblem problem;
        // A std::string makes the comparison below one of characters; comparing the const char*
        // itself would compare addresses.
        const std::string format = c.format;
        const bool read = format == "blif" ? ReadBlif(c.text, netlist, problem)
                                           : ReadBench(c.text, netlist, problem);
        // None of these checks stops the loop, so one run shows every wrong case, each with its
        // text.
        EXPECT_FALSE(read) << c.text;
        EXPECT_EQ(problem.line, c.line) << c.text;
        EXPECT_EQ(problem.message, c.message) << c.text;
    }
}

} // namespace
