// The flat reading against the records: on the samples, the fixtures, the kept fuzz inputs,
// random circuits, and cut and altered copies of all of them, the flat form must take the
// same texts with the same elements and links, refuse the others with the same line and
// message, and give the same check, values and steps as the circuit built from the records.
#include "CircuitReader.h"
#include "CircuitText.h"
#include "CircuitVariants.h"
#include "CompileCheck.h"
#include "CompileErrorText.h"
#include "FileIo.h"
#include "GateKind.h"
#include "LargeRandomCircuit.h"
#include "ReadingCorpus.h"
#include "TCircuit.h"
#include "TFlatCircuit.h"
#include "TPositionIndex.h"

#include "CircuitTestSupport.h"
#include "FileBytes.h"
#include "TTempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace {

using TText = TNamedText;

// The flat form holds what the records hold, element by element and link by link.
void ExpectSameElements(const TCircuit& records, const TFlatCircuit& flat) {
    const TFlatCircuit expected = FlatCircuitOf(records);
    EXPECT_EQ(expected.inputIds, flat.inputIds);
    EXPECT_EQ(expected.inputValues, flat.inputValues);
    EXPECT_EQ(expected.gateIds, flat.gateIds);
    EXPECT_EQ(expected.gateKinds, flat.gateKinds);
    EXPECT_EQ(expected.linksInto, flat.linksInto);
    EXPECT_TRUE(expected.inputLinks == flat.inputLinks);
    EXPECT_TRUE(expected.gateLinks == flat.gateLinks);
}

// The check, the Run and the Step Over sequence of the flat form are the records'.
void ExpectSameEvaluation(const std::string& text, const TFlatCircuit& flat) {
    TCircuit circuit;
    ASSERT_EQ(1, ReadCircuit(std::string(text), circuit, nullptr, TLinkEnds::AsStored));
    std::vector<std::string> faults;
    const TCompileOutcome outcome = CheckFlatCircuit(flat, faults);
    ASSERT_EQ(CompileCircuit(circuit), outcome);
    if (outcome == TCompileOutcome::Faults) {
        EXPECT_EQ(std::size_t(circuit.GetErrorCount()), faults.size());
        EXPECT_EQ(SortedCompileErrorLines(circuit), faults);
    }
    if (outcome != TCompileOutcome::Passed) {
        return;
    }
    std::vector<std::uint8_t> values;
    EXPECT_EQ(circuit.Run(), RunFlatCircuit(flat, values));
    std::vector<std::uint8_t> expected;
    for (const TGate* gate : circuit.Gates()) {
        expected.push_back(std::uint8_t(gate->m_value));
    }
    EXPECT_EQ(expected, values);

    ASSERT_EQ(TCompileOutcome::Passed, CompileCircuit(circuit));
    const TPositionIndex<TGate> gates(circuit.Gates());
    std::vector<std::pair<int, int>> steps;
    const TStepStatus status = circuit.StepAll(
        [&](TGate& gate) { steps.emplace_back(gates.PositionOf(&gate), gate.m_value); });
    std::vector<std::pair<int, int>> flatSteps;
    const TStepStatus flatStatus = StepFlatCircuit(
        flat, [&](int position, int value) { flatSteps.emplace_back(position, value); });
    EXPECT_EQ(status == TStepStatus::AllTraversed, flatStatus == TStepStatus::AllTraversed);
    EXPECT_EQ(steps, flatSteps);
}

TEST(FlatReaderTest, ReadsAndRefusesAsTheRecordsDoWithTheSameResults) {
    std::mt19937 rng(7);
    const std::vector<TText> corpus = ReadingCorpus(rng, 24);
    int read = 0;
    int passed = 0;
    for (const TText& text : corpus) {
        SCOPED_TRACE(text.name);
        TCircuit circuit;
        TFileError error;
        const int result = ReadCircuit(std::string(text.bytes), circuit, &error);
        // Scanned as one, and in parts side by side as large texts are.
        TFlatCircuit flat;
        TFlatCircuit parts;
        for (const std::size_t splitFrom : {kFlatSplitFrom, std::size_t(0)}) {
            SCOPED_TRACE(splitFrom);
            TFlatCircuit& read = splitFrom == 0 ? parts : flat;
            TFileError flatError;
            ASSERT_EQ(result, ReadFlatCircuit(text.bytes, read, &flatError, splitFrom));
            EXPECT_EQ(error.line, flatError.line);
            EXPECT_EQ(error.message, flatError.message);
            if (result == 1) {
                ExpectSameElements(circuit, read);
            } else {
                EXPECT_TRUE(read.inputIds.empty() && read.gateIds.empty() &&
                            read.inputLinks.empty() && read.gateLinks.empty());
            }
        }
        if (result != 1) {
            continue;
        }
        ++read;
        ExpectSameEvaluation(text.bytes, flat);
        std::vector<std::string> faults;
        passed += CheckFlatCircuit(flat, faults) == TCompileOutcome::Passed ? 1 : 0;
        if (testing::Test::HasFatalFailure()) {
            return;
        }
    }
    // The corpus reaches every way through: refused, read with faults, read and passed.
    EXPECT_LT(read, int(corpus.size()));
    EXPECT_LT(passed, read);
    EXPECT_GT(passed, 0);
}

// The buffer example with one piece of its text replaced, scanned as one and in parts:
// numbers of more than ten characters, which the parser takes and the scan leaves to it, give
// the same elements; a count far beyond what the text can hold is refused, without room made
// for it, in the parser's words; a heading is no place to cut the text at unless a blank comes
// before it, and one spelt with other blanks is read all the same.
TEST(FlatReaderTest, LeavesWhatItDoesNotTakeToTheParser) {
    const struct {
        const char* name;
        const char* piece;
        const char* replacement;
        int read;
    } cases[] = {
        {"a long number", "\n0 ", "\n-000000000000 ", 1},
        {"a huge count", "Number of Logical Gates : 2", "Number of Logical Gates : 2000000000", 0},
        {"a heading glued to the word before", "\n\nNumber of Input Links", "Number of Input Links",
         0},
        {"a heading spelt with other blanks", "Number of Gate Links", "Number  of\tGate Links", 1},
    };
    TCircuit example;
    BuildBufferExample(example);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = CircuitText(example, "/tmp/example.vtx");
        const std::size_t at = text.find(c.piece);
        ASSERT_NE(std::string::npos, at);
        text.replace(at, std::string(c.piece).size(), c.replacement);
        TCircuit records;
        TFileError error;
        ASSERT_EQ(c.read, ReadCircuit(std::string(text), records, &error));
        for (const std::size_t splitFrom : {kFlatSplitFrom, std::size_t(0)}) {
            SCOPED_TRACE(splitFrom);
            TFlatCircuit flat;
            TFileError flatError;
            ASSERT_EQ(c.read, ReadFlatCircuit(text, flat, &flatError, splitFrom));
            EXPECT_EQ(error.Text(), flatError.Text());
            if (c.read == 1) {
                ExpectSameElements(records, flat);
            }
        }
    }
}

// One OR gate fed by `links` input links, one from each input.
std::string WideGateText(int links) {
    std::string text = "Logical Circuit Configuration for file /tmp/wide.vtx\n" +
                       std::string(70, '*') +
                       "\n\nNumber of Input Values : " + std::to_string(links) + "\n" +
                       std::string(28, '*') + "\n";
    for (int i = 0; i < links; ++i) {
        text += std::to_string(i) + "  " + std::to_string(i + 1) + "  10  " +
                std::to_string(10 * i) + "  TRUE\n";
    }
    text += "\nNumber of Logical Gates : 1\n" + std::string(28, '*') + "\n0  1  " +
            std::to_string(links) +
            "  200  100  OR\n\nNumber of Input Links : " + std::to_string(links) + "\n" +
            std::string(28, '*') + "\n";
    for (int i = 0; i < links; ++i) {
        text += std::to_string(i + 1) + "  " + std::to_string(i) + "  0  0  0\n";
    }
    return text + "\nNumber of Gate Links : 0\n" + std::string(28, '*') + "\n";
}

// A gate takes as many links as it has room for, and no more, on both readings.
TEST(FlatReaderTest, GivesAGateAsManyLinksAsItHasRoomFor) {
    for (const int links : {kMaxGateInputs, kMaxGateInputs + 1}) {
        SCOPED_TRACE(links);
        const std::string text = WideGateText(links);
        TCircuit circuit;
        TFileError error;
        const int result = ReadCircuit(std::string(text), circuit, &error);
        EXPECT_EQ(links == kMaxGateInputs ? 1 : 0, result) << error.Text();
        TFlatCircuit flat;
        TFileError flatError;
        ASSERT_EQ(result, ReadFlatCircuit(text, flat, &flatError));
        EXPECT_EQ(error.Text(), flatError.Text());
        if (result == 1) {
            ExpectSameElements(circuit, flat);
            ExpectSameEvaluation(text, flat);
        }
    }
}

// A large file cut short by another program after it was mapped, whose parts are scanned side
// by side: the pages gone make the read a failed one, in the words of a read that fails, and
// leave no circuit; one left whole reads as its text does.
TEST(FlatReaderTest, AFileCutShortOnceMappedIsAFailedRead) {
    TCircuit large;
    std::mt19937 rng(22);
    BuildLargeRandom(large, rng, 20000, TScatterArea{0, 0, 60000, 60000});
    const std::string text = CircuitText(large, "/tmp/large.vtx");
    ASSERT_GE(text.size(), kFlatSplitFrom);
    TFlatCircuit expected;
    ASSERT_EQ(1, ReadFlatCircuit(text, expected));
    const std::size_t inputLinks = text.find("Number of Input Links");
    const std::size_t gateLinks = text.find("Number of Gate Links");
    ASSERT_NE(std::string::npos, gateLinks);
    const struct {
        const char* name;
        std::size_t cut;
    } cases[] = {
        {"left whole", text.size()},
        {"cut to nothing", 0},
        {"cut among the elements", inputLinks / 2},
        {"cut among the input links", (inputLinks + gateLinks) / 2},
        {"cut among the gate links", (gateLinks + text.size()) / 2},
        {"cut by one byte", text.size() - 1},
    };
    TTempFolder folder;
    const std::string path = (folder / "large.vtx").string();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(path, text);
        TMappedFile file;
        ASSERT_EQ(1, MapWholeFile(path, file, nullptr));
        ASSERT_EQ(0, ::truncate(path.c_str(), off_t(c.cut)));
        TFlatCircuit flat;
        TFileError error;
        const bool whole = c.cut == text.size();
        ASSERT_EQ(whole ? 1 : 0, ReadFlatFromMapping(path, file, flat, &error));
        if (whole) {
            EXPECT_TRUE(expected.gateLinks == flat.gateLinks);
            EXPECT_EQ(expected.gateIds, flat.gateIds);
        } else {
            EXPECT_EQ(path + ": could not be read: Input/output error", error.Text());
            EXPECT_TRUE(flat.gateIds.empty() && flat.inputIds.empty() && flat.inputLinks.empty() &&
                        flat.gateLinks.empty());
        }
    }
}

} // namespace
