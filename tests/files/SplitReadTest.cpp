// The reading of a text in parts side by side against one pass: on the samples, the fixtures,
// the kept fuzz inputs, random circuits, cut and altered copies of all of them, texts altered
// where the parts meet and a large circuit, both ways must take the same texts with the same
// records and refuse the others with the same line and message.
#include "CircuitFormat.h"
#include "CircuitReader.h"
#include "CircuitText.h"
#include "GateKind.h"
#include "LargeRandomCircuit.h"
#include "RandomCircuit.h"
#include "ScatteredCircuit.h"
#include "TCircuit.h"
#include "TFileError.h"

#include "CircuitTestSupport.h"
#include "ReadingCorpus.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kOnePass = std::numeric_limits<std::size_t>::max();

// Both ways: the same answer, the same message and line, the same circuit.
void ExpectSameReading(const std::string& text, std::size_t splitFrom = 0) {
    TCircuit whole;
    TFileError wholeError;
    const int read = ReadCircuitSplitFrom(text, whole, &wholeError, TLinkEnds::LaidOut, kOnePass);
    TCircuit split;
    TFileError splitError;
    ASSERT_EQ(read, ReadCircuitSplitFrom(text, split, &splitError, TLinkEnds::LaidOut, splitFrom));
    EXPECT_EQ(wholeError.Text(), splitError.Text());
    EXPECT_EQ(wholeError.line, splitError.line);
    ExpectSameCircuit(whole, split);
}

TEST(SplitReadTest, TakesAndRefusesTheTextsThatOnePassDoes) {
    std::mt19937 rng(1221);
    for (const TNamedText& text : ReadingCorpus(rng, 16)) {
        SCOPED_TRACE(text.name);
        ExpectSameReading(text.bytes);
    }
}

// The start of the `record`-th record line below the heading (after its count and rule).
std::size_t RecordLine(const std::string& text, std::string_view heading, int record) {
    std::size_t at = text.find(heading);
    at = text.find('\n', text.find('\n', at) + 1) + 1;
    for (int i = 0; i < record; ++i) {
        at = text.find('\n', at) + 1;
    }
    return at;
}

// Puts `word` in place of the word at `index` of the line that starts at `at`.
void ReplaceWord(std::string& text, std::size_t at, int index, const std::string& word) {
    for (int i = 0; i < index; ++i) {
        at = text.find_first_not_of(' ', text.find(' ', at));
    }
    text.replace(at, text.find_first_of(" \n", at) - at, word);
}

// Texts that each part reads well alone but that do not fit together, and faults where one
// part ends and the next begins: each is read as one pass reads it.
TEST(SplitReadTest, PartsThatDoNotFitTogetherAreReadInOnePass) {
    TCircuit circuit;
    std::mt19937 rng(5);
    BuildRandom(circuit, rng, 60, false);
    const std::string base = CircuitText(circuit, "/tmp/parts.vtx");
    const std::string inputLinks(kInputLinksHeading);
    const std::string gateLinks(kGateLinksHeading);
    const auto replaced = [&](std::string_view heading, int record, int index, const char* word) {
        std::string text = base;
        ReplaceWord(text, RecordLine(text, heading, record), index, word);
        return text;
    };
    const auto inserted = [&](std::size_t at, const std::string& piece) {
        return std::string(base).insert(at, piece);
    };
    std::string oneGateTakesAll = base;
    for (int i = 0; i < int(circuit.GateLinks().GetCount()); ++i) {
        ReplaceWord(oneGateTakesAll, RecordLine(oneGateTakesAll, gateLinks, i), 2, "0");
    }
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"sound", base},
        {"an input link from past the inputs", replaced(inputLinks, 0, 1, "999")},
        {"an input link into past the gates", replaced(inputLinks, 1, 2, "60")},
        {"a gate link from past the gates", replaced(gateLinks, 0, 1, "60")},
        {"a gate link into a negative position", replaced(gateLinks, 2, 2, "-1")},
        {"a gate link at the largest position", replaced(gateLinks, 1, 2, "2147483647")},
        {"more links into a gate than it has room for", oneGateTakesAll},
        {"a repeated gate identifier", replaced("Number of Logical Gates", 3, 1, "1")},
        {"a word before the input links", inserted(base.find(inputLinks), "7\n")},
        {"a word before the gate links", inserted(base.find(gateLinks), "OR\n")},
        {"a word at the end", base + "1\n"},
        {"a control character among the gates", inserted(base.find("AND"), "\x01")},
        {"a control character among the input links",
         inserted(RecordLine(base, inputLinks, 0), "\x7f")},
        {"a control character among the gate links",
         inserted(RecordLine(base, gateLinks, 3), "\x02")},
        {"the headings in the title",
         inserted(base.find('\n'), " " + inputLinks + " " + gateLinks)},
        {"a heading glued to the word before", inserted(base.find(inputLinks), "5")},
        {"a gate links heading among the input links",
         inserted(RecordLine(base, inputLinks, 2), gateLinks + "\n")},
        {"input links twice", base + base.substr(base.find(inputLinks))},
        {"cut inside the gate links", base.substr(0, RecordLine(base, gateLinks, 4) + 3)},
        {"cut at the gate links", base.substr(0, base.find(gateLinks))},
        {"line ends CR LF", WithCrLf(base)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectSameReading(c.text);
    }
}

// A larger circuit, whose records fill many pages, read in parts from every size on.
TEST(SplitReadTest, ReadsALargerCircuitInPartsAsInOnePass) {
    TCircuit circuit;
    std::mt19937 rng(77);
    BuildLargeRandom(circuit, rng, 1500, TScatterArea{-50000, -30000, 50000, 30000});
    const std::string text = CircuitText(circuit, "/tmp/large.vtx");
    ExpectSameReading(text);
    TCircuit read;
    ASSERT_EQ(1, ReadCircuitSplitFrom(text, read, nullptr, TLinkEnds::LaidOut, 0));
    EXPECT_EQ(text, CircuitText(read, "/tmp/large.vtx"));
}

} // namespace
