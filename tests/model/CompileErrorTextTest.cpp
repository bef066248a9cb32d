/*
 * Pins down the wording, order and number format of the compile error report. The circuit tests
 * build a faulty circuit, run CheckIntegrity over it and only then ask for the lines, which are
 * compared whole, so spacing counts too. The heading and number tests need no circuit.
 */
#include "CompileErrorText.h"

#include "CircuitBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(CompileErrorText, SentencesForEveryKindOfFault) {
    TCircuit c;
    TInput* unlinkedFalse = AddTestInput(c, 0);
    TInput* twiceTrue = AddTestInput(c, 1);
    TGate* orOne = AddTestGate(c, OR);
    TGate* notTwo = AddTestGate(c, NOT);
    TGate* nandNone = AddTestGate(c, NAND);
    // twiceTrue feeds two gates, and the expected line for it is the same sentence that an
    // unlinked input gets.
    AddTestLink(c, twiceTrue, orOne);
    AddTestLink(c, twiceTrue, notTwo);
    // This input exists to give the NOT its second link. It has one link itself, so it adds no
    // line.
    AddTestLink(c, AddTestInput(c, 1), notTwo);
    (void)unlinkedFalse;
    (void)nandNone;
    c.CheckIntegrity();
    EXPECT_EQ(CompileErrorLines(c),
              (std::vector<std::string>{
                  "The logical input FALSE with ID number 001 is not connected to a logical gate",
                  "The logical input TRUE  with ID number 002 is not connected to a logical gate",
                  "The logical gate OR with ID number 001 has only one input",
                  "The logical gate NOT with ID number 002", // two inputs: nothing more is said
                  "The logical gate NAND with ID number 003 has no inputs",
              }));
}

TEST(CompileErrorText, SortedAsTheListShowsThem) {
    TCircuit c;
    AddTestInput(c, 1);     // TRUE 001
    AddTestInput(c, 0);     // FALSE 002
    AddTestGate(c, XOR);    // 001
    AddTestGate(c, AND);    // 002
    AddTestGate(c, BUFFER); // 003
    AddTestGate(c, AND);    // 004
    c.CheckIntegrity();
    // The order is that of the text: "gate" before "input", then the kind, then the number. So
    // FALSE 002 comes before TRUE 001.
    EXPECT_EQ(SortedCompileErrorLines(c),
              (std::vector<std::string>{
                  "The logical gate AND with ID number 002 has no inputs",
                  "The logical gate AND with ID number 004 has no inputs",
                  "The logical gate BUFFER with ID number 003 has no inputs",
                  "The logical gate XOR with ID number 001 has no inputs",
                  "The logical input FALSE with ID number 002 is not connected to a logical gate",
                  "The logical input TRUE  with ID number 001 is not connected to a logical gate",
              }));
}

TEST(CompileErrorText, TheHeadingIsItsThreePiecesInARow) {
    EXPECT_EQ(CompileReportHeading(3),
              "The following 003 errors have been detected in the current logical circuit");
    // The space after the number is supplied by whoever joins the pieces.
    EXPECT_EQ(std::string(kCompileReportLead) + "1234 " + kCompileReportTail,
              CompileReportHeading(1234));
}

TEST(CompileErrorText, ThreeDigitsIsAMinimumWidth) {
    EXPECT_EQ(ThreeDigits(7), "007");
    EXPECT_EQ(ThreeDigits(12), "012");
    EXPECT_EQ(ThreeDigits(1234), "1234");
}

} // namespace
