/*
 * Feeds circuit texts to ReadCircuit and checks either the circuit it builds or the line and
 * message of the fault it reports. Texts derived from buffer.vtx by changes that do not matter
 * must come out as the circuit that BuildBufferExample makes in code; those with lines replaced by
 * faulty ones must fail. Other texts are generated to fill one gate with links. Tests that take
 * the line end as a parameter run once with LF and once with CR LF and expect the same from both.
 * A read returns 1 on success; on a fault it returns 0 and leaves the circuit empty.
 */
#include "CircuitReader.h"

#include "CircuitTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <sstream>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// The parentheses matter: with braces the two arguments would be taken as a list of two
// characters. The reader wants exactly these lengths, so the malformed cases try 69 asterisks
// below the title and 29 below a heading.
const std::string kStars70(70, '*');
const std::string kStars28(28, '*');

// Reads the file anew on each call, so that a test can compare a text it has passed on with a
// fresh copy.
std::string BufferText() {
    return ReadBytes(TestDataPath("buffer.vtx"));
}

// Checks the circuit against the one built in code and then against literal numbers.
// BuildBufferExample gets its link ends from LayoutLinkEnds, so a wrong layout could agree with
// itself in the first comparison but not in the second.
void ExpectBufferExample(const TCircuit& circuit) {
    TCircuit expected;
    BuildBufferExample(expected);
    ExpectSameCircuit(expected, circuit);
    // A failed ASSERT inside ExpectSameCircuit returns from that function only, so the counts are
    // checked again here before GetAt(0) is used.
    ASSERT_EQ(1, circuit.InputLinks().GetCount());
    ASSERT_EQ(1, circuit.GateLinks().GetCount());
    const TInputLink& inputLink = *circuit.InputLinks().GetAt(0);
    // The pointers must be this circuit's own records, which a comparison by list position alone
    // would not say so directly.
    EXPECT_EQ(circuit.Inputs().GetAt(0), inputLink.m_source);
    EXPECT_EQ(circuit.Gates().GetAt(0), inputLink.m_target);
    // The end is 32 less in x and 7 less in y than the place of the NOT gate: 200 - 32 = 168 and
    // 100 - 7 = 93.
    EXPECT_EQ(168, inputLink.m_endX);
    EXPECT_EQ(93, inputLink.m_endY);
    const TGateLink& gateLink = *circuit.GateLinks().GetAt(0);
    EXPECT_EQ(circuit.Gates().GetAt(0), gateLink.m_source);
    EXPECT_EQ(circuit.Gates().GetAt(1), gateLink.m_target);
    // A gate link starts 32 to the right of its source, 200 + 32 = 232, and ends 32 to the left of
    // its target, 320 - 32 = 288.
    EXPECT_EQ(232, gateLink.m_startX);
    EXPECT_EQ(93, gateLink.m_startY);
    EXPECT_EQ(288, gateLink.m_endX);
    EXPECT_EQ(93, gateLink.m_endY);
}

// The parameter is the line end itself. Tests prepare their text with LF and pass it through
// InLineEnds just before the read, so one test body serves both forms.
class LineEndTest : public testing::TestWithParam<const char*> {
protected:
    std::string InLineEnds(const std::string& text) const {
        // Compared as a std::string, because == between two const char pointers would compare
        // addresses and not characters.
        return std::string(GetParam()) == "\n" ? text : WithCrLf(text);
    }
};

// Turns the parameter into the last part of the test's name. GoogleTest allows only letters,
// digits and underscores there, so the line end cannot be used as it is.
std::string LineEndName(const testing::TestParamInfo<const char*>& info) {
    return std::string(info.param) == "\n" ? "LF" : "CRLF";
}

using BufferCircuitTextTest = LineEndTest;

TEST_P(BufferCircuitTextTest, ReadsBackIntoTheExampleCircuit) {
    TCircuit circuit;
    TFileError error;
    ASSERT_EQ(1, ReadCircuit(InLineEnds(BufferText()), circuit, &error)) << error.Text();
    ExpectBufferExample(circuit);
    // Checked against literals too, so that these three hold whatever BuildBufferExample puts into
    // its circuit.
    EXPECT_EQ(kTrue, circuit.Inputs().GetAt(0)->m_value);
    EXPECT_EQ(NOT, circuit.Gates().GetAt(0)->m_kind);
    EXPECT_EQ(BUFFER, circuit.Gates().GetAt(1)->m_kind);
}

// A text handed over is let go once it is parsed; one only lent is left alone, and both read
// the same circuit.
TEST_P(BufferCircuitTextTest, ATextHandedOverIsLetGoAndALentOneKept) {
    // This text is const and passed by name, so it can only be lent; the std::move further down is
    // what selects the read that takes its text over.
    const std::string lent = InLineEnds(BufferText());
    TCircuit fromLent;
    ASSERT_EQ(1, ReadCircuit(lent, fromLent));
    EXPECT_EQ(InLineEnds(BufferText()), lent);
    std::string handed = lent;
    TCircuit fromHanded;
    ASSERT_EQ(1, ReadCircuit(std::move(handed), fromHanded));
    // The standard leaves the content of a moved-from string open, so finding it empty is a
    // promise of ReadCircuit and not of std::move.
    EXPECT_TRUE(handed.empty()); // NOLINT(bugprone-use-after-move): emptied on purpose
    ExpectSameCircuit(fromLent, fromHanded);
}

// The links decide the input counts and where the ends lie, whatever the file says.
TEST_P(BufferCircuitTextTest, StoredCountsAndEndPointsGiveWayToTheLinks) {
    TCircuit circuit;
    TFileError error;
    // The gate link in this file stores the points (0, 0) and (-5, 2147483647), as the next test
    // shows; here they must come out as (232, 93) and (288, 93).
    const std::string text = InLineEnds(ReadBytes(TestDataPath("stale-counts.vtx")));
    ASSERT_EQ(1, ReadCircuit(text, circuit, &error)) << error.Text();
    ExpectBufferExample(circuit);
}

// Asked to keep the stored ends, the reader lays nothing out; laid out afterwards, the
// circuit is the one a laid-out read gives.
TEST_P(BufferCircuitTextTest, EndPointsKeptAsStoredWhenAskedAndAllElseTheSame) {
    const std::string text = InLineEnds(ReadBytes(TestDataPath("stale-counts.vtx")));
    TCircuit laidOut;
    // A temporary copy is handed over, so that text itself stays whole for the second read.
    ASSERT_EQ(1, ReadCircuit(std::string(text), laidOut));
    TCircuit stored;
    TFileError error;
    ASSERT_EQ(1, ReadCircuit(std::string(text), stored, &error, TLinkEnds::AsStored))
        << error.Text();
    const TInputLink& inputLink = *stored.InputLinks().GetAt(0);
    EXPECT_EQ(std::make_pair(0, 0), std::make_pair(inputLink.m_endX, inputLink.m_endY));
    const TGateLink& gateLink = *stored.GateLinks().GetAt(0);
    // A stored end point is not checked against the layout or the gates' places: even 2147483647,
    // the largest int, comes through unchanged.
    EXPECT_EQ(
        std::make_tuple(0, 0, -5, 2147483647),
        std::make_tuple(gateLink.m_startX, gateLink.m_startY, gateLink.m_endX, gateLink.m_endY));
    // ExpectSameCircuit compares the points of the links as well, so the layout has to be caught
    // up on first.
    stored.LayoutLinkEnds();
    ExpectSameCircuit(laidOut, stored);
}

// Gives the tests above their parameters; each runs twice, under a name ending in LF or CRLF.
INSTANTIATE_TEST_SUITE_P(LineEnds, BufferCircuitTextTest, testing::Values("\n", "\r\n"),
                         LineEndName);

// A circuit that does not compile is still a circuit file: the faults are for Compile to list.
TEST(CircuitReaderTest, StructuralFaultsOpen) {
    TCircuit circuit;
    TFileError error;
    ASSERT_EQ(1, ReadCircuit(ReadBytes(TestDataPath("faults.vtx")), circuit, &error))
        << error.Text();
    EXPECT_EQ(2, circuit.Inputs().GetCount());
    EXPECT_EQ(4, circuit.Gates().GetCount());
    EXPECT_EQ(2, circuit.InputLinks().GetCount());
    EXPECT_EQ(3, circuit.GateLinks().GetCount());
    // The reader accepts a gate that feeds itself. The error count is looked at only after
    // CheckIntegrity has run, since reading alone is not expected to fill it.
    const TGateLink& selfLink = *circuit.GateLinks().GetAt(2);
    EXPECT_EQ(selfLink.m_source, selfLink.m_target);
    circuit.CheckIntegrity();
    EXPECT_GT(circuit.GetErrorCount(), 0);
}

// The words are what matters; how they are spread over lines and spaces is not.
TEST(CircuitReaderTest, AcceptsAnyWhitespaceBetweenWords) {
    const std::string text = BufferText();
    std::string tabs = text;
    // The search goes on from the tab just written, so a longer run of spaces is replaced pair by
    // pair: four spaces become two tabs.
    for (std::size_t at = tabs.find("  "); at != std::string::npos; at = tabs.find("  ", at)) {
        tabs.replace(at, 2, "\t");
    }
    // The title keeps its line break because it reaches to the end of its line; words joined to it
    // would be skipped as part of the path.
    std::string oneLine = text.substr(0, text.find('\n') + 1);
    for (char c : text.substr(oneLine.size())) {
        oneLine += c == '\n' ? ' ' : c;
    }
    // The 14 characters replaced for the leading zeros are the position, identifier and
    // coordinates of the one input. The path in the title may be empty, but the space before it
    // has to stay: TitleWithoutPathSpace in MalformedCases is the same title without it.
    const std::pair<const char*, std::string> variants[] = {
        {"tabs between fields", tabs},
        {"all words on one line", oneLine},
        {"no line end at the end", text.substr(0, text.size() - 1)},
        {"blank lines and spaces around", text + "\n  \r\n\t\n"},
        {"leading zeros",
         [&] {
             std::string zeros = text;
             return zeros.replace(zeros.find("0  1  100  100"), 14, "000  01  0100  100");
         }()},
        {"a long title", "Logical Circuit Configuration for file " + std::string(5000, 'p') +
                             text.substr(text.find('\n'))},
        {"an empty path in the title",
         "Logical Circuit Configuration for file " + text.substr(text.find('\n'))},
        // A Linux name may hold any byte but '/' and NUL; the title line is skipped whole.
        {"every control character in the title",
         [&] {
             std::string controls = "Logical Circuit Configuration for file /tmp/";
             // Starts at NUL, which += appends like any other character. Only LF is replaced,
             // since it would end the title; CR stays in, although it is not followed by LF.
             for (char c = 0; c < 0x20; ++c) {
                 controls += c == '\n' ? '?' : c;
             }
             // Code 127 lies outside the loop's range of 0 to 31 and is added by hand. Below the
             // title, codes 0, 1 and 127 are faults, as MalformedCases shows.
             return controls + "\x7f.vtx" + text.substr(text.find('\n'));
         }()},
    };
    for (const auto& [name, variant] : variants) {
        // Adds the variant's name to every failure message, those raised inside
        // ExpectBufferExample included.
        SCOPED_TRACE(name);
        TCircuit circuit;
        TFileError error;
        ASSERT_EQ(1, ReadCircuit(variant, circuit, &error)) << error.Text();
        ExpectBufferExample(circuit);
    }
}

// One input and one gate with `links` input links into it (and as many inputs).
std::string FanInText(int links) {
    std::ostringstream text;
    text << "Logical Circuit Configuration for file fan-in.vtx\n" << kStars70 << "\n\n";
    text << "Number of Input Values : " << links << "\n" << kStars28 << "\n";
    for (int i = 0; i < links; ++i) {
        text << i << "  " << i + 1 << "  100  " << 10 * i << "  TRUE\n";
    }
    // The gate stores 0 as its input count although links follow, so the count a test reads back
    // has to come from the links.
    text << "\nNumber of Logical Gates : 1\n" << kStars28 << "\n0  1  0  300  300  OR\n\n";
    text << "Number of Input Links : " << links << "\n" << kStars28 << "\n";
    for (int i = 0; i < links; ++i) {
        // Link i runs from input i to gate 0: each input is used once, and only the gate fills up.
        text << i + 1 << "  " << i << "  0  0  0\n";
    }
    text << "\nNumber of Gate Links : 0\n" << kStars28 << "\n";
    return text.str();
}

TEST(CircuitReaderTest, GateTakesAtMostFiftyLinks) {
    TCircuit full;
    TFileError error;
    ASSERT_EQ(1, ReadCircuit(FanInText(50), full, &error)) << error.Text();
    EXPECT_EQ(50, full.Gates().GetAt(0)->m_inputCount);

    TCircuit over;
    EXPECT_EQ(0, ReadCircuit(FanInText(51), over, &error));
    // The links start on line 64, after the 51 inputs and the gate; the 51st is the fault.
    EXPECT_EQ(64 + 50, error.line);
    EXPECT_NE(std::string::npos, error.message.find("room for 50 inputs")) << error.message;
    ExpectEmpty(over);
}

// The line of the text, counted from 1, replaced.
std::string WithLine(const std::string& text, int line, const std::string& contents) {
    std::istringstream in(text);
    std::string result;
    int number = 0;
    for (std::string each; std::getline(in, each);) {
        // The counter goes up on every line, the replaced one included. A number past the end
        // changes nothing, and every line comes out with an LF, even a last one that had none.
        result += (++number == line ? contents : each) + "\n";
    }
    return result;
}

// A link past a gate's room is found wherever it stands against another fault: the one that
// comes first in the file is reported, as when every link is counted the moment its target is
// read.
TEST(CircuitReaderTest, ALinkPastTheRoomAndAnotherFaultGiveTheFirstOfThem) {
    // 52 input links into one gate start on line 65: the 51st (line 115) is the first too many.
    const std::string text = FanInText(52);
    const struct {
        const char* name;
        int line;
        std::string contents;
        int expectedLine;
        const char* fragment;
    } cases[] = {
        {"the 51st link's end is bad", 115, "51  50  0  x  0", 115, "room for 50 inputs"},
        {"a later link is bad", 116, "52  51  0  0", 115, "room for 50 inputs"},
        {"an earlier link is bad", 114, "50  49  0  0  y", 114, "the end y of input link 49"},
        {"the 51st link's target is bad", 115, "51  50  zero  0  0", 115,
         "the target position of input link 50"},
    };
    for (const auto& c : cases) {
        TCircuit circuit;
        TFileError error;
        EXPECT_EQ(0, ReadCircuit(WithLine(text, c.line, c.contents), circuit, &error)) << c.name;
        EXPECT_EQ(c.expectedLine, error.line) << c.name << ": " << error.message;
        EXPECT_NE(std::string::npos, error.message.find(c.fragment))
            << c.name << ": " << error.message;
        ExpectEmpty(circuit);
    }
}

// Gate links count on from the input links into the same gate.
TEST(CircuitReaderTest, GateLinksCountOnFromTheInputLinks) {
    std::ostringstream text;
    text << "Logical Circuit Configuration for file fan-in.vtx\n" << kStars70 << "\n\n";
    text << "Number of Input Values : 50\n" << kStars28 << "\n";
    for (int i = 0; i < 50; ++i) {
        text << i << "  " << i + 1 << "  100  " << 10 * i << "  TRUE\n";
    }
    text << "\nNumber of Logical Gates : 2\n" << kStars28 << "\n";
    text << "0  1  0  300  300  OR\n1  2  0  300  500  BUFFER\n\n";
    text << "Number of Input Links : 49\n" << kStars28 << "\n";
    for (int i = 0; i < 49; ++i) {
        text << i + 1 << "  " << i << "  0  0  0\n";
    }
    text << "\nNumber of Gate Links : 2\n" << kStars28 << "\n";
    // Both links go from gate 1 to gate 0. After the 49 input links, gate link 0 is number 50 and
    // still fits; gate link 1 is number 51 and does not.
    text << "1  1  0  0  0  0  0\n2  1  0  0  0  0  0\n";
    TCircuit circuit;
    TFileError error;
    EXPECT_EQ(0, ReadCircuit(text.str(), circuit, &error));
    EXPECT_NE(std::string::npos, error.message.find("gate link 1 would be link number 51"))
        << error.message;
    ExpectEmpty(circuit);
}

// One faulty text and the report expected for it. Either the edits are applied to the lines of
// buffer.vtx or, where text is set, that is used as it stands and the edits are ignored.
struct TMalformed {
    const char* name;
    std::vector<std::pair<int, std::string>> edits; // (line, new contents) of the example
    int line;                                       // where the fault is reported
    const char* fragment;                           // a piece of the message
    std::optional<std::string> text = {};           // a whole text instead of edits
};

// GoogleTest finds this function through the namespace of the type, so it has to stay beside
// TMalformed. Without it a failing case would be shown as raw bytes.
void PrintTo(const TMalformed& malformed, std::ostream* out) {
    *out << malformed.name;
}

// Replaces whole lines in a list and joins them afterwards. An edit may therefore hold line breaks
// of its own and add lines, while the numbers in the other edits still refer to the unedited file.
std::string Edited(const TMalformed& malformed) {
    if (malformed.text) {
        return *malformed.text;
    }
    std::vector<std::string> lines;
    std::istringstream in(BufferText());
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    for (const auto& [line, contents] : malformed.edits) {
        // Edits count lines from 1. A number outside the file makes at throw, where an index in
        // brackets would write past the list.
        lines.at(std::size_t(line - 1)) = contents;
    }
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

const std::string kTitle = "Logical Circuit Configuration for file t.vtx";

// Line numbers of the example: 1 title, 4 input count, 6 the input, 8 gate count, 10 and 11
// the gates, 13 input-link count, 15 the input link, 17 gate-link count, 19 the gate link.
std::vector<TMalformed> MalformedCases() {
    return {
        {"EmptyFile", {}, 1, "the file is empty", ""},
        {"OnlyWhitespace", {}, 1, "expected the title", "\n\n  \n"},
        {"WrongTitle",
         {{1, "Logical Circuit Config for file C:\\x.vtx"}},
         1,
         "expected the title \"Logical Circuit Configuration for file ...\", found \"Logical"},
        {"TitleWithoutPathSpace",
         {{1, "Logical Circuit Configuration for file"}},
         1,
         "expected the title"},
        {"TitleOnly",
         {},
         2,
         "expected a line of 70 asterisks, found the end of the file",
         kTitle + "\n"},
        {"ShortFirstStars", {{2, std::string(69, '*')}}, 2, "expected a line of 70 asterisks"},
        {"LongSectionStars", {{5, std::string(29, '*')}}, 5, "expected a line of 28 asterisks"},
        {"WrongHeadingWord",
         {{4, "Number of Input Value : 1"}},
         4,
         "expected \"Number of Input Values :\", found \"Value\""},
        {"HeadingInLowerCase",
         {{8, "number of Logical Gates : 2"}},
         8,
         "expected \"Number of Logical Gates :\""},
        {"HeadingWithoutColon", {{13, "Number of Input Links 1"}}, 13, "found \"1\""},
        {"CountNotANumber",
         {{4, "Number of Input Values : one"}},
         4,
         "expected the number of input values, found \"one\""},
        {"CountMissing",
         {{4, "Number of Input Values :"}},
         5,
         "expected the number of input values, found \"*****"},
        {"NegativeCount",
         {{8, "Number of Logical Gates : -1"}},
         8,
         "the number of logical gates cannot be negative"},
        {"CountOutOfRange",
         {{17, "Number of Gate Links : 2147483648"}},
         17,
         "the number of gate links is out of range"},
        {"CountLargerThanLines",
         {{4, "Number of Input Values : 2"}},
         8,
         "expected the position of input 1, found \"Number\""},
        {"CountLargerAtTheEnd",
         {{17, "Number of Gate Links : 2"}},
         20,
         "expected the identifier of gate link 1, found the end of the file"},
        {"HugeCountAtTheEnd",
         {{17, "Number of Gate Links : 2147483647"}},
         20,
         "found the end of the file"},
        {"CountSmallerThanLines",
         {{8, "Number of Logical Gates : 1"}},
         11,
         "expected \"Number of Input Links :\", found \"1\""},
        {"CoordinateNotANumber",
         {{6, "0  1  abc  100  TRUE"}},
         6,
         "expected the x coordinate of input 0, found \"abc\""},
        {"FractionalNumber",
         {{11, "1  2  1  320.5  100  BUFFER"}},
         11,
         "expected the x coordinate of gate 1, found \"320.5\""},
        {"SignedNumber",
         {{10, "0  1  +1  200  100  NOT"}},
         10,
         "expected the input count of gate 0"},
        {"MinusAlone", {{15, "1  0  0  -  93"}}, 15, "expected the end x of input link 0"},
        {"NumberOutOfRange",
         {{19, "1  0  1  232  93  288  99999999999"}},
         19,
         "the end y of gate link 0 is out of range, found \"99999999999\""},
        {"CoordinateTooFarOut",
         {{6, "0  1  100  -1000000001  TRUE"}},
         6,
         "the y coordinate of input 0 must be at least -1000000000"},
        {"FieldMissing",
         {{6, "0  1  100  TRUE"}},
         6,
         "expected the y coordinate of input 0, found \"TRUE\""},
        {"ValueInLowerCase",
         {{6, "0  1  100  100  true"}},
         6,
         "expected the value of input 0 (TRUE or FALSE), found \"true\""},
        {"KindInLowerCase",
         {{10, "0  1  1  200  100  not"}},
         10,
         "expected the kind of gate 0 (AND, OR, NAND, NOR, NOT, XOR, BUFFER or EQUIVALENCE), "
         "found \"not\""},
        {"KindOfAnInput", {{11, "1  2  1  320  100  INPUT"}}, 11, "expected the kind of gate 1"},
        {"OverlongKindWord",
         {{11, "1  2  1  320  100  " + std::string(300, 'B')}},
         11,
         "found a word of more than 255 characters"},
        {"OverlongStars",
         {{2, std::string(256, '*')}},
         2,
         "expected a line of 70 asterisks, found a word of more than 255 characters"},
        {"LongWordQuotedShort",
         {{6, "0  1  " + std::string(200, '7') + "x  100  TRUE"}},
         6,
         "found \"7777777777777777777777777777777777777777...\""},
        {"NulByte",
         {{6, std::string("0  1  100\0  100  TRUE", 21)}},
         6,
         "control character (code 0)"},
        {"OtherControlCharacter", {{12, "\x01"}}, 12, "control character (code 1)"},
        {"DeleteOnTheLastLine",
         {{19, "1  0  1  232  93  288  93\x7f"}},
         19,
         "control character (code 127)"},
        {"SourceInputOutside",
         {{15, "1  1  0  168  93"}},
         15,
         "the source position of input link 0 is 1, but the input values are numbered 0 to 0"},
        {"TargetGateOutside",
         {{15, "1  0  2  168  93"}},
         15,
         "the target position of input link 0 is 2, but the logical gates are numbered 0 to 1"},
        {"NegativeGatePosition",
         {{19, "1  -1  1  232  93  288  93"}},
         19,
         "the source position of gate link 0 is -1"},
        {"LinkWithoutInputs",
         {{4, "Number of Input Values : 0"}, {6, ""}},
         15,
         "but there are no input values"},
        {"LinkWithoutGates",
         {{8, "Number of Logical Gates : 0"},
          {10, ""},
          {11, ""},
          {13, "Number of Input Links : 0"},
          {15, ""}},
         19,
         "the source position of gate link 0 is 0, but there are no logical gates"},
        {"TrailingWord",
         {{19, "1  0  1  232  93  288  93  7"}},
         19,
         "expected the end of the file after the gate links, found \"7\""},
        {"TrailingLine", {{19, "1  0  1  232  93  288  93\n\nmore"}}, 21, "found \"more\""},
        {"SameInputIdentifier",
         {{4, "Number of Input Values : 2"}, {6, "0  1  100  100  TRUE\n1  1  100  150  FALSE"}},
         7,
         "input 1 has the identifier 1 that input 0 (line 6) already has"},
        {"SameFarApartInputIdentifiers",
         {{4, "Number of Input Values : 3"},
          {6, "0  1  100  100  TRUE\n1  2000000000  100  150  FALSE\n2  2000000000  100  200  "
              "TRUE"}},
         8,
         "input 2 has the identifier 2000000000 that input 1 (line 7) already has"},
        {"SameInputIdentifierBeforeAFault",
         {{4, "Number of Input Values : 3"},
          {6, "0  1  100  100  TRUE\n1  1  100  150  FALSE\n2  3  100  200  MAYBE"}},
         7,
         "input 1 has the identifier 1 that input 0 (line 6) already has"},
        {"SameGateIdentifierBeforeAFault",
         {{11, "1  1  1  320  100  BUFFER\n2  3  1  400  100  WIRE"},
          {8, "Number of Logical Gates : 3"}},
         11,
         "gate 1 has the identifier 1 that gate 0 (line 10) already has"},
        {"SameGateIdentifier",
         {{11, "1  1  1  320  100  BUFFER"}},
         11,
         "gate 1 has the identifier 1 that gate 0 (line 10) already has"},
        {"NegativeIdentifier",
         {{10, "0  -1  1  200  100  NOT"}},
         10,
         "the identifier of gate 0 cannot be negative"},
        {"IdentifierWithoutSuccessor",
         {{6, "0  2147483647  100  100  TRUE"}},
         6,
         "the identifier of input 0 must be at most 2147483646"},
    };
}

class MalformedTest : public testing::TestWithParam<std::tuple<TMalformed, const char*>> {};

TEST_P(MalformedTest, BuildsNothingAndNamesTheLine) {
    const auto& [malformed, lineEnd] = GetParam();
    std::string text = Edited(malformed);
    // Converted after the edits, so that line breaks inside an edit change too. The expected line
    // stays the same, which means that CR LF has to count as one line end.
    if (std::string(lineEnd) != "\n") {
        text = WithCrLf(text);
    }
    TCircuit circuit;
    TFileError error;
    // HugeCountAtTheEnd announces 2147483647 gate links where the file has one. The read still has
    // to get to the end of the file and report it, so memory must not be set aside on the word of
    // the count.
    EXPECT_EQ(0, ReadCircuit(text, circuit, &error));
    EXPECT_EQ(malformed.line, error.line) << error.message;
    EXPECT_NE(std::string::npos, error.message.find(malformed.fragment)) << error.message;
    // This holds for late faults too: DeleteOnTheLastLine fails at the last link, after all other
    // records have been read.
    ExpectEmpty(circuit);
}

// Combine pairs each case with both line ends, so the suffix is needed to keep the names unique,
// as in WrongTitle_LF and WrongTitle_CRLF. The case names become part of the test names and must
// keep to letters and digits.
INSTANTIATE_TEST_SUITE_P(Files, MalformedTest,
                         testing::Combine(testing::ValuesIn(MalformedCases()),
                                          testing::Values("\n", "\r\n")),
                         [](const testing::TestParamInfo<MalformedTest::ParamType>& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::string(std::get<1>(info.param)) == "\n" ? "_LF"
                                                                                  : "_CRLF");
                         });

} // namespace
