/*
 * Writes circuits into a string and compares the text, as a whole with fixture files or in part
 * with single lines. The path for the title is passed separately from the circuit and need not
 * name a file that exists.
 */
#include "CircuitFile.h"

#include "CircuitTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

std::string Written(const TCircuit& circuit, const std::string& titlePath) {
    std::ostringstream out;
    WriteCircuit(out, circuit, titlePath);
    return out.str();
}

TEST(CircuitWriterTest, BufferCircuitUnderAWindowsPath) {
    TCircuit circuit;
    BuildBufferExample(circuit);
    EXPECT_EQ(ReadBytes(TestDataPath("buffer.vtx")), Written(circuit, "C:\\Circuits\\buffer.vtx"));
}

TEST(CircuitWriterTest, EmptyCircuitHasFourEmptySections) {
    TCircuit circuit;
    EXPECT_EQ(ReadBytes(TestDataPath("empty.vtx")), Written(circuit, "C:\\Circuits\\empty.vtx"));
}

TEST(CircuitWriterTest, LinksNameTheirEndsByListPosition) {
    TCircuit circuit;
    BuildAfterDeletions(circuit);
    EXPECT_EQ(ReadBytes(TestDataPath("after-deletions.vtx")),
              Written(circuit, "/home/user/circuits/after deletions.vtx"));
}

TEST(CircuitWriterTest, LineBreaksInThePathStayOutOfTheTitle) {
    TCircuit circuit;
    const std::string text = Written(circuit, "/tmp/a\nb\rc\r\n.vtx");
    // Each of the four line break characters becomes a question mark of its own, so the CR LF
    // before .vtx gives two.
    EXPECT_EQ(0u, text.find("Logical Circuit Configuration for file /tmp/a?b?c??.vtx\n*****"));
    EXPECT_EQ(std::string::npos, text.find('\r'));
}

TEST(CircuitWriterTest, WritesNegativeNumbersAndFalseInputs) {
    TCircuit circuit;
    TInput* input = AddTestInput(circuit, kFalse, -5, -120);
    TGate* gate = AddTestGate(circuit, EQUIVALENCE, -300, 0);
    AddTestLink(circuit, input, gate);
    circuit.LayoutLinkEnds();
    const std::string text = Written(circuit, "x");
    // The line breaks around the pattern make it match a whole line and not a part of a longer
    // one.
    EXPECT_NE(std::string::npos, text.find("\n0  1  -5  -120  FALSE\n"));
    EXPECT_NE(std::string::npos, text.find("\n0  1  1  -300  0  EQUIVALENCE\n"));
    // The end x is the gate's own x less 32: -300 - 32 = -332.
    EXPECT_NE(std::string::npos, text.find("\n1  0  0  -332  -12\n"));
}

} // namespace
