// Reading .vtx text. The whole text is parsed and checked into plain records first; the
// circuit is built only from a file found sound, so a bad file leaves it untouched.
#include "CircuitReader.h"

#include "CircuitFormat.h"
#include "FileIo.h"
#include "TCircuit.h"
#include "TFlatCircuit.h"
#include "TPositionIndex.h"
#include "TWordReader.h"
#include "WorkParts.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <new>
#include <string_view>
#include <thread>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace {

constexpr std::size_t kLongestQuote = 40; // of a word quoted in a message
// Far beyond any view, and far enough from the int limits for the pin arithmetic.
constexpr int kCoordinateLimit = 1'000'000'000;

struct TInputRecord {
    int id, x, y, value;
    std::int64_t line;
};
struct TGateRecord {
    int id, inputCount, x, y, kind;
    std::int64_t line;
};
struct TInputLinkRecord {
    int id, source, target, endX, endY;
    std::int64_t line;
};
struct TGateLinkRecord {
    int id, source, target, startX, startY, endX, endY;
    std::int64_t line;
};

struct TCircuitRecords {
    std::vector<TInputRecord> inputs;
    std::vector<TGateRecord> gates;
    std::vector<TInputLinkRecord> inputLinks;
    std::vector<TGateLinkRecord> gateLinks;
    // Per gate, the links that end at it: at most kMaxGateInputs, so a byte each, which keeps
    // the table small for the one random access per link that counts them.
    std::vector<std::uint8_t> linksInto;
    static_assert(kMaxGateInputs <= 255);
};

// The gate kind a word names, or -1.
int KindOfWord(std::string_view word) {
    for (int kind = AND; kind <= EQUIVALENCE; ++kind) {
        if (word == GateKindWord(kind)) {
            return kind;
        }
    }
    return -1;
}

// Tab, CR and LF are the only control characters of a text file.
bool IsForeignControl(unsigned char c) {
    return (c < 0x20 && c != '\t' && c != '\r' && c != '\n') || c == 0x7F;
}

// Where the first block of the text from `first` on that holds a foreign control character
// starts, or the text's size. Looked at a block at a time, in a loop the compiler can
// vectorise; only a block that holds one is to be looked at again, byte by byte.
std::size_t ForeignBlockStart(std::string_view text, std::size_t first) {
    constexpr std::size_t kBlock = 1024;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    // Byte-wide arithmetic, so that a vector register looks at as many bytes as it holds.
    const auto foreignIn = [bytes](std::size_t from, std::size_t count) {
        std::uint8_t foreign = 0;
        for (std::size_t i = from; i < from + count; ++i) {
            const std::uint8_t c = bytes[i];
            foreign |= std::uint8_t(std::uint8_t(c < 0x20) & std::uint8_t(c != '\t') &
                                    std::uint8_t(c != '\r') & std::uint8_t(c != '\n')) |
                       std::uint8_t(c == 0x7F);
        }
        return foreign != 0;
    };
    for (; first + kBlock <= text.size(); first += kBlock) {
        if (foreignIn(first, kBlock)) {
            return first;
        }
    }
    return first < text.size() && foreignIn(first, text.size() - first) ? first : text.size();
}

// A field of the file as a message names it: "the x coordinate of input 3".
struct TField {
    const char* what;   // "the x coordinate"
    const char* family; // "input", or nullptr for a field outside the records
    int index;

    std::string Text() const {
        std::string text = what;
        if (family) {
            text += " of ";
            text += family;
            text += ' ';
            text += std::to_string(index);
        }
        return text;
    }
};

std::string Found(const TWord& word) {
    if (word.atEnd) {
        return "the end of the file";
    }
    if (word.tooLong) {
        return "a word of more than " + std::to_string(kLongestWord) + " characters";
    }
    if (word.text.size() > kLongestQuote) {
        return "\"" + std::string(word.text.substr(0, kLongestQuote)) + "...\"";
    }
    return "\"" + std::string(word.text) + "\"";
}

class TCircuitParser {
public:
    TCircuitParser(std::string_view text, TFileError* error) : m_text(text), m_error(error) {}

    bool Parse(TCircuitRecords& records);
    // Parse for a sound text, with its three sections (the elements, the input links and the
    // gate links) parsed side by side, each part of the text ending where the next one's
    // heading begins: true with the records Parse would make. False when any part does not
    // parse, or the parts do not fit together; the records are then to be let go and the text
    // parsed in one pass, for its message. No message is made here.
    static bool ParseInParts(std::string_view text, TCircuitRecords& records);

private:
    // A parser of one links section, from `from` on, whose first line is `line`. Positions
    // are taken up to the largest int and links are not counted into their gates: both wait
    // until the parts are put together.
    TCircuitParser(std::string_view text, std::size_t from, std::int64_t line)
        : m_text(text), m_error(nullptr), m_bodyStart(from), m_words{text, from, line},
          m_inPart(true) {}

    bool Fail(std::int64_t line, std::string message) {
        if (m_error) {
            m_error->line = line;
            m_error->message = std::move(message);
        }
        return false;
    }

    bool CheckCharacters();
    bool ReadTitle();
    bool ExpectRule(std::size_t length);
    bool ExpectHeading(std::string_view heading);
    // The number, with the line it is on.
    bool ReadNumberAt(const TField& field, int& value, std::int64_t& line, int lowest = INT_MIN,
                      int highest = INT_MAX);
    bool ReadNumber(const TField& field, int& value, int lowest = INT_MIN, int highest = INT_MAX) {
        std::int64_t line = 0;
        return ReadNumberAt(field, value, line, lowest, highest);
    }
    bool ReadSection(std::string_view heading, const char* countName, int& count);
    bool ReadPosition(const TField& field, int count, const char* listName, int& position);
    bool CountLinkInto(int gate, const char* family, int index, std::int64_t line);
    // Counts the links of a section into their gates, in file order, after the section was
    // read, and then `pending`, a link whose target was read before a fault in its other
    // fields: false, with the message, at the first link that would pass a gate's room, as a
    // count link by link while reading would have found it. A tight loop over the records
    // waits for memory far less than counting between the numbers of the text.
    template <class Record>
    bool CountLinksInto(const std::vector<Record>& links,
                        const std::type_identity_t<Record>* pending, const char* family);
    // False, with the message, when a record repeats the identifier of one before it: the
    // first such record of the file, as a check after each record would have found it. Run
    // after a family's records, and after a fault in one of them (a repeat before the fault
    // comes first in the file).
    template <class Record>
    bool CheckRepeatedIds(const std::vector<Record>& records, const char* family);
    // The answer for a fault found while reading a record, after the check of the records
    // before it was run for its message: a fault the check finds comes first in the file and
    // replaces the record's own; either way the reading fails.
    static bool FaultAfter(bool /*earlierRecordsPassed*/) { return false; }

    bool ReadInputs(TCircuitRecords& records);
    bool ReadGates(TCircuitRecords& records);
    bool ReadInputLinks(TCircuitRecords& records);
    bool ReadGateLinks(TCircuitRecords& records);

    // The records a count announces, but no more than the rest of the text can hold, so a
    // huge count in a short file allocates nothing.
    std::size_t Room(int count, std::size_t wordsPerRecord) const {
        return std::min(std::size_t(count), m_text.size() / (2 * wordsPerRecord));
    }

    std::string_view m_text;
    TFileError* m_error;
    std::size_t m_bodyStart = 0; // where the line after the title starts
    TWordReader m_words{{}, 0, 1};
    std::vector<std::uint8_t>* m_linksInto = nullptr;
    bool m_inPart = false;
};

std::size_t HeadingAt(std::string_view text, std::size_t from, std::string_view heading);

// The title line is skipped as a whole, so it may hold any byte; below it a control
// character means that this is no text file.
bool TCircuitParser::CheckCharacters() {
    const auto* bytes = reinterpret_cast<const unsigned char*>(m_text.data());
    const std::size_t first = ForeignBlockStart(m_text, m_bodyStart);
    for (std::size_t i = first; i < m_text.size(); ++i) {
        if (IsForeignControl(bytes[i])) {
            const std::int64_t line = 2 + std::count(m_text.begin() + std::ptrdiff_t(m_bodyStart),
                                                     m_text.begin() + std::ptrdiff_t(i), '\n');
            return Fail(line, "the file holds a control character (code " +
                                  std::to_string(bytes[i]) + "), so it is not a circuit text file");
        }
    }
    return true;
}

bool TCircuitParser::ReadTitle() {
    if (m_text.empty()) {
        return Fail(1, "the file is empty");
    }
    const std::size_t lineEnd = m_text.find('\n');
    std::string_view title = m_text.substr(0, lineEnd);
    if (!title.empty() && title.back() == '\r') {
        title.remove_suffix(1);
    }
    if (title.substr(0, kTitlePrefix.size()) != kTitlePrefix) {
        const std::string shown(title.substr(0, kTitlePrefix.size() + kLongestQuote));
        return Fail(1, "expected the title \"" + std::string(kTitlePrefix) + "...\", found \"" +
                           shown + (shown.size() < title.size() ? "...\"" : "\""));
    }
    m_bodyStart = lineEnd == std::string_view::npos ? m_text.size() : lineEnd + 1;
    m_words = TWordReader(m_text, m_bodyStart, 2);
    return true;
}

bool TCircuitParser::ExpectRule(std::size_t length) {
    const TWord word = m_words.Next();
    if (word.atEnd || word.tooLong || word.text != std::string(length, kRuleCharacter)) {
        return Fail(word.line, "expected a line of " + std::to_string(length) +
                                   " asterisks, found " + Found(word));
    }
    return true;
}

bool TCircuitParser::ExpectHeading(std::string_view heading) {
    std::size_t first = 0;
    while (first < heading.size()) {
        std::size_t last = heading.find(' ', first);
        if (last == std::string_view::npos) {
            last = heading.size();
        }
        const TWord word = m_words.Next();
        if (word.atEnd || word.tooLong || word.text != heading.substr(first, last - first)) {
            return Fail(word.line,
                        "expected \"" + std::string(heading) + "\", found " + Found(word));
        }
        first = last + 1;
    }
    return true;
}

bool TCircuitParser::ReadNumberAt(const TField& field, int& value, std::int64_t& line, int lowest,
                                  int highest) {
    // Nearly every number of a file is a plain one within its range; anything else is read
    // again as a word, for the message.
    const TWordReader before = m_words;
    int plain = 0;
    if (m_words.NextInt(plain, line)) {
        if (plain >= lowest && plain <= highest) {
            value = plain;
            return true;
        }
        m_words = before; // a plain number out of its range: read again for the message
    }
    const TWord word = m_words.Next();
    line = word.line;
    if (word.atEnd || word.tooLong) {
        return Fail(word.line, "expected " + field.Text() + ", found " + Found(word));
    }
    const char* first = word.text.data();
    const char* last = first + word.text.size();
    int number = 0;
    const auto [end, status] = std::from_chars(first, last, number);
    if (status == std::errc::result_out_of_range && end == last) {
        return Fail(word.line, field.Text() + " is out of range, found " + Found(word));
    }
    if (status != std::errc() || end != last) {
        return Fail(word.line, "expected " + field.Text() + ", found " + Found(word));
    }
    if (number < lowest) {
        return Fail(word.line, field.Text() +
                                   (lowest == 0 ? std::string(" cannot be negative")
                                                : " must be at least " + std::to_string(lowest)) +
                                   ", found " + Found(word));
    }
    if (number > highest) {
        return Fail(word.line, field.Text() + " must be at most " + std::to_string(highest) +
                                   ", found " + Found(word));
    }
    value = number;
    return true;
}

bool TCircuitParser::ReadSection(std::string_view heading, const char* countName, int& count) {
    return ExpectHeading(heading) && ReadNumber(TField{countName, nullptr, 0}, count, 0) &&
           ExpectRule(kSectionRuleLength);
}

bool TCircuitParser::ReadPosition(const TField& field, int count, const char* listName,
                                  int& position) {
    std::int64_t line = 0;
    if (!ReadNumberAt(field, position, line)) {
        return false;
    }
    if (position >= 0 && position < count) {
        return true;
    }
    const std::string listed = count == 0 ? std::string("there are no ") + listName
                                          : std::string("the ") + listName + " are numbered 0 to " +
                                                std::to_string(count - 1);
    return Fail(line, field.Text() + " is " + std::to_string(position) + ", but " + listed);
}

bool TCircuitParser::CountLinkInto(int gate, const char* family, int index, std::int64_t line) {
    std::uint8_t& links = (*m_linksInto)[std::size_t(gate)];
    if (links == kMaxGateInputs) {
        return Fail(line, std::string(family) + " " + std::to_string(index) +
                              " would be link number " + std::to_string(kMaxGateInputs + 1) +
                              " into gate " + std::to_string(gate) + ", but a gate has room for " +
                              std::to_string(kMaxGateInputs) + " inputs");
    }
    ++links;
    return true;
}

template <class Record>
bool TCircuitParser::CheckRepeatedIds(const std::vector<Record>& records, const char* family) {
    if (records.empty()) {
        return true;
    }
    const auto [lowest, highest] =
        std::minmax_element(records.begin(), records.end(),
                            [](const Record& a, const Record& b) { return a.id < b.id; });
    // Identifiers from 1 up with few gaps, as the program writes them, take a table of the
    // first record of each; any others a hash map.
    const TIdRange range = IdRangeBetween(lowest->id, highest->id, records.size());
    std::vector<int> firstById;
    std::unordered_map<int, int> firstByIdMap;
    if (range.dense) {
        firstById.assign(range.Span(), -1);
    } else {
        firstByIdMap.reserve(records.size());
    }
    for (std::size_t i = 0; i < records.size(); ++i) {
        const int id = records[i].id;
        int first = -1;
        if (range.dense) {
            int& entry = firstById[range.Offset(id)];
            first = entry;
            entry = entry < 0 ? int(i) : entry;
        } else {
            const auto [found, added] = firstByIdMap.emplace(id, int(i));
            first = added ? -1 : found->second;
        }
        if (first >= 0) {
            const Record& earlier = records[std::size_t(first)];
            return Fail(records[i].line,
                        std::string(family) + " " + std::to_string(i) + " has the identifier " +
                            std::to_string(id) + " that " + family + " " + std::to_string(first) +
                            " (line " + std::to_string(earlier.line) + ") already has");
        }
    }
    return true;
}

template <class Record>
bool TCircuitParser::CountLinksInto(const std::vector<Record>& links,
                                    const std::type_identity_t<Record>* pending,
                                    const char* family) {
    if (m_inPart) {
        return true;
    }
    constexpr std::size_t kAhead = 16;
    std::uint8_t* const counts = m_linksInto->data();
    for (std::size_t i = 0; i < links.size(); ++i) {
        if (i + kAhead < links.size()) {
            __builtin_prefetch(counts + links[i + kAhead].target, 1);
        }
        if (!CountLinkInto(links[i].target, family, int(i), links[i].line)) {
            return false;
        }
    }
    return !pending || CountLinkInto(pending->target, family, int(links.size()), pending->line);
}

bool TCircuitParser::ReadInputs(TCircuitRecords& records) {
    int count = 0;
    if (!ReadSection(kInputsHeading, "the number of input values", count)) {
        return false;
    }
    records.inputs.reserve(Room(count, 5));
    for (int i = 0; i < count; ++i) {
        TInputRecord input{};
        int position = 0; // tells the reader of the file where it is; the list order decides
        if (!ReadNumber(TField{"the position", "input", i}, position) ||
            !ReadNumberAt(TField{"the identifier", "input", i}, input.id, input.line, 0,
                          kLargestElementId) ||
            !ReadNumber(TField{"the x coordinate", "input", i}, input.x, -kCoordinateLimit,
                        kCoordinateLimit) ||
            !ReadNumber(TField{"the y coordinate", "input", i}, input.y, -kCoordinateLimit,
                        kCoordinateLimit)) {
            return FaultAfter(CheckRepeatedIds(records.inputs, "input"));
        }
        const TWord word = m_words.Next();
        if (!word.atEnd && word.text == kTrueWord) {
            input.value = kTrue;
        } else if (!word.atEnd && word.text == kFalseWord) {
            input.value = kFalse;
        } else {
            Fail(word.line, "expected the value of input " + std::to_string(i) +
                                " (TRUE or FALSE), found " + Found(word));
            return FaultAfter(CheckRepeatedIds(records.inputs, "input"));
        }
        records.inputs.push_back(input);
    }
    return CheckRepeatedIds(records.inputs, "input");
}

bool TCircuitParser::ReadGates(TCircuitRecords& records) {
    int count = 0;
    if (!ReadSection(kGatesHeading, "the number of logical gates", count)) {
        return false;
    }
    records.gates.reserve(Room(count, 6));
    for (int i = 0; i < count; ++i) {
        TGateRecord gate{};
        int position = 0;
        if (!ReadNumber(TField{"the position", "gate", i}, position) ||
            !ReadNumberAt(TField{"the identifier", "gate", i}, gate.id, gate.line, 0,
                          kLargestElementId) ||
            !ReadNumber(TField{"the input count", "gate", i}, gate.inputCount) ||
            !ReadNumber(TField{"the x coordinate", "gate", i}, gate.x, -kCoordinateLimit,
                        kCoordinateLimit) ||
            !ReadNumber(TField{"the y coordinate", "gate", i}, gate.y, -kCoordinateLimit,
                        kCoordinateLimit)) {
            return FaultAfter(CheckRepeatedIds(records.gates, "gate"));
        }
        const TWord word = m_words.Next();
        gate.kind = word.atEnd || word.tooLong ? -1 : KindOfWord(word.text);
        if (gate.kind < 0) {
            Fail(word.line, "expected the kind of gate " + std::to_string(i) +
                                " (AND, OR, NAND, NOR, NOT, XOR, BUFFER or EQUIVALENCE), found " +
                                Found(word));
            return FaultAfter(CheckRepeatedIds(records.gates, "gate"));
        }
        records.gates.push_back(gate);
    }
    if (!CheckRepeatedIds(records.gates, "gate")) {
        return false;
    }
    records.linksInto.assign(records.gates.size(), 0);
    m_linksInto = &records.linksInto;
    return true;
}

bool TCircuitParser::ReadInputLinks(TCircuitRecords& records) {
    int count = 0;
    if (!ReadSection(kInputLinksHeading, "the number of input links", count)) {
        return false;
    }
    records.inputLinks.reserve(Room(count, 5));
    const int inputCount = m_inPart ? INT_MAX : int(records.inputs.size());
    const int gateCount = m_inPart ? INT_MAX : int(records.gates.size());
    for (int i = 0; i < count; ++i) {
        TInputLinkRecord link{};
        if (!ReadNumberAt(TField{"the identifier", "input link", i}, link.id, link.line) ||
            !ReadPosition(TField{"the source position", "input link", i}, inputCount,
                          "input values", link.source) ||
            !ReadPosition(TField{"the target position", "input link", i}, gateCount,
                          "logical gates", link.target)) {
            return FaultAfter(CountLinksInto(records.inputLinks, nullptr, "input link"));
        }
        if (!ReadNumber(TField{"the end x", "input link", i}, link.endX) ||
            !ReadNumber(TField{"the end y", "input link", i}, link.endY)) {
            return FaultAfter(CountLinksInto(records.inputLinks, &link, "input link"));
        }
        records.inputLinks.push_back(link);
    }
    return CountLinksInto(records.inputLinks, nullptr, "input link");
}

bool TCircuitParser::ReadGateLinks(TCircuitRecords& records) {
    int count = 0;
    if (!ReadSection(kGateLinksHeading, "the number of gate links", count)) {
        return false;
    }
    records.gateLinks.reserve(Room(count, 7));
    const int gateCount = m_inPart ? INT_MAX : int(records.gates.size());
    for (int i = 0; i < count; ++i) {
        TGateLinkRecord link{};
        if (!ReadNumberAt(TField{"the identifier", "gate link", i}, link.id, link.line) ||
            !ReadPosition(TField{"the source position", "gate link", i}, gateCount, "logical gates",
                          link.source) ||
            !ReadPosition(TField{"the target position", "gate link", i}, gateCount, "logical gates",
                          link.target)) {
            return FaultAfter(CountLinksInto(records.gateLinks, nullptr, "gate link"));
        }
        if (!ReadNumber(TField{"the start x", "gate link", i}, link.startX) ||
            !ReadNumber(TField{"the start y", "gate link", i}, link.startY) ||
            !ReadNumber(TField{"the end x", "gate link", i}, link.endX) ||
            !ReadNumber(TField{"the end y", "gate link", i}, link.endY)) {
            return FaultAfter(CountLinksInto(records.gateLinks, &link, "gate link"));
        }
        records.gateLinks.push_back(link);
    }
    return CountLinksInto(records.gateLinks, nullptr, "gate link");
}

bool TCircuitParser::Parse(TCircuitRecords& records) {
    if (!ReadTitle() || !CheckCharacters() || !ExpectRule(kTitleRuleLength) ||
        !ReadInputs(records) || !ReadGates(records) || !ReadInputLinks(records) ||
        !ReadGateLinks(records)) {
        return false;
    }
    const TWord rest = m_words.Next();
    if (!rest.atEnd) {
        return Fail(rest.line,
                    "expected the end of the file after the gate links, found " + Found(rest));
    }
    return true;
}

bool TCircuitParser::ParseInParts(std::string_view text, TCircuitRecords& records) {
    const std::size_t titleEnd = text.find('\n');
    const std::size_t inputLinks = titleEnd == std::string_view::npos
                                       ? titleEnd
                                       : HeadingAt(text, titleEnd, kInputLinksHeading);
    const std::size_t gateLinks = inputLinks == std::string_view::npos
                                      ? inputLinks
                                      : HeadingAt(text, inputLinks, kGateLinksHeading);
    if (gateLinks == std::string_view::npos) {
        return false;
    }
    const auto linesBefore = [text](std::size_t first, std::size_t last) {
        return std::int64_t(std::count(text.begin() + std::ptrdiff_t(first),
                                       text.begin() + std::ptrdiff_t(last), '\n'));
    };
    TCircuitRecords links[2];
    bool parsed[3] = {false, false, false};
    std::int64_t gateLinksLine = 0;
    // The elements here, each links section on a thread of its own; the gate links, the
    // longest part, count their lines from 1 and are moved down once the lines before them
    // are counted.
    RunWorkParts(3, [&](int part) {
        if (part == 0) {
            TCircuitParser parser(text.substr(0, inputLinks), nullptr);
            parsed[0] = parser.ReadTitle() && parser.CheckCharacters() &&
                        parser.ExpectRule(kTitleRuleLength) && parser.ReadInputs(records) &&
                        parser.ReadGates(records) && parser.m_words.Next().atEnd;
        } else if (part == 1) {
            const std::int64_t line = 1 + linesBefore(0, inputLinks);
            TCircuitParser parser(text.substr(0, gateLinks), inputLinks, line);
            parsed[1] = parser.CheckCharacters() && parser.ReadInputLinks(links[0]) &&
                        parser.m_words.Next().atEnd;
            gateLinksLine = line + linesBefore(inputLinks, gateLinks);
        } else {
            TCircuitParser parser(text, gateLinks, 1);
            parsed[2] = parser.CheckCharacters() && parser.ReadGateLinks(links[1]) &&
                        parser.m_words.Next().atEnd;
        }
    });
    if (!parsed[0] || !parsed[1] || !parsed[2]) {
        return false;
    }
    const auto within = [](int position, std::size_t count) {
        return position >= 0 && std::size_t(position) < count;
    };
    for (const TInputLinkRecord& link : links[0].inputLinks) {
        if (!within(link.source, records.inputs.size()) ||
            !within(link.target, records.gates.size())) {
            return false;
        }
    }
    for (TGateLinkRecord& link : links[1].gateLinks) {
        if (!within(link.source, records.gates.size()) ||
            !within(link.target, records.gates.size())) {
            return false;
        }
        link.line += gateLinksLine - 1;
    }
    records.inputLinks = std::move(links[0].inputLinks);
    records.gateLinks = std::move(links[1].gateLinks);
    TCircuitParser counter(text, nullptr);
    counter.m_linksInto = &records.linksInto;
    return counter.CountLinksInto(records.inputLinks, nullptr, "input link") &&
           counter.CountLinksInto(records.gateLinks, nullptr, "gate link");
}

// Takes back whatever a build added unless it is told the build is complete.
class TBuildGuard {
public:
    explicit TBuildGuard(TCircuit& circuit)
        : m_circuit(circuit), m_inputs(circuit.Inputs().GetCount()),
          m_gates(circuit.Gates().GetCount()), m_inputLinks(circuit.InputLinks().GetCount()),
          m_gateLinks(circuit.GateLinks().GetCount()) {}
    TBuildGuard(const TBuildGuard&) = delete;
    TBuildGuard& operator=(const TBuildGuard&) = delete;

    ~TBuildGuard() {
        if (m_complete) {
            return;
        }
        // Links first: no element goes while a link still points at it.
        while (m_circuit.GateLinks().GetCount() > m_gateLinks) {
            m_circuit.RemoveGateLinkAt(m_circuit.GateLinks().GetCount() - 1);
        }
        while (m_circuit.InputLinks().GetCount() > m_inputLinks) {
            m_circuit.RemoveInputLinkAt(m_circuit.InputLinks().GetCount() - 1);
        }
        while (m_circuit.Gates().GetCount() > m_gates) {
            m_circuit.RemoveGateAt(m_circuit.Gates().GetCount() - 1);
        }
        while (m_circuit.Inputs().GetCount() > m_inputs) {
            m_circuit.RemoveInputAt(m_circuit.Inputs().GetCount() - 1);
        }
    }

    void Complete() { m_complete = true; }

private:
    TCircuit& m_circuit;
    int m_inputs, m_gates, m_inputLinks, m_gateLinks;
    bool m_complete = false;
};

// The records made for one family, by position. When they lie side by side in list order,
// as they do when made in one block, a position is found by address arithmetic, so that the
// links, in any order, find their ends without a load from a table of pointers.
template <class T> class TMadeRecords {
public:
    explicit TMadeRecords(std::size_t count) { m_records.reserve(count); }

    void Add(T* record) { m_records.push_back(record); }

    // Once every record is made: looks whether they lie side by side.
    void Seal() {
        for (std::size_t i = 1; i < m_records.size(); ++i) {
            if (reinterpret_cast<std::uintptr_t>(m_records[i]) !=
                reinterpret_cast<std::uintptr_t>(m_records[i - 1]) + sizeof(T)) {
                return;
            }
        }
        if (!m_records.empty()) {
            m_first = m_records.front();
            std::vector<T*>().swap(m_records);
        }
    }

    T* At(int position) const {
        return m_first ? m_first + position : m_records[std::size_t(position)];
    }

private:
    T* m_first = nullptr;
    std::vector<T*> m_records;
};

// Lets a family's records go once they are built, so that they and the circuit are not all
// held at once.
template <class Record> void LetGo(std::vector<Record>& records) {
    std::vector<Record>().swap(records);
}

// Builds the circuit from sound records, letting each family's records go once built, and
// lays out its link ends when asked; false or std::bad_alloc only when memory runs out, and
// then the circuit is as it was.
bool Build(TCircuitRecords& records, TCircuit& circuit, TLinkEnds ends) {
    TBuildGuard guard(circuit);
    circuit.ReserveRecords(int(records.inputs.size()), int(records.gates.size()),
                           int(records.inputLinks.size()), int(records.gateLinks.size()));
    TMadeRecords<TInput> inputs(records.inputs.size());
    for (const TInputRecord& record : records.inputs) {
        TInput* input = circuit.AppendNewInput(record.value);
        if (!input) {
            return false;
        }
        input->m_id = record.id;
        input->m_x = record.x;
        input->m_y = record.y;
        inputs.Add(input);
    }
    inputs.Seal();
    LetGo(records.inputs);
    TMadeRecords<TGate> gates(records.gates.size());
    for (std::size_t i = 0; i < records.gates.size(); ++i) {
        const TGateRecord& record = records.gates[i];
        TGate* gate = circuit.AppendNewGate(record.kind);
        if (!gate) {
            return false;
        }
        gate->m_id = record.id;
        // The links are what counts; a stored count that disagrees with them is stale.
        gate->m_inputCount = int(records.linksInto[i]);
        gate->m_x = record.x;
        gate->m_y = record.y;
        gates.Add(gate);
    }
    gates.Seal();
    LetGo(records.gates);
    LetGo(records.linksInto);
    for (const TInputLinkRecord& record : records.inputLinks) {
        TInputLink* link =
            circuit.AppendNewInputLink(inputs.At(record.source), gates.At(record.target));
        if (!link) {
            return false;
        }
        link->m_id = record.id;
        link->m_endX = record.endX;
        link->m_endY = record.endY;
    }
    LetGo(records.inputLinks);
    for (const TGateLinkRecord& record : records.gateLinks) {
        TGateLink* link =
            circuit.AppendNewGateLink(gates.At(record.source), gates.At(record.target));
        if (!link) {
            return false;
        }
        link->m_id = record.id;
        link->m_startX = record.startX;
        link->m_startY = record.startY;
        link->m_endX = record.endX;
        link->m_endY = record.endY;
    }
    LetGo(records.gateLinks);
    // The stored end points only report where the links were; the gates decide. Laying
    // them out allocates too, so it is part of the build that is taken back when memory runs
    // out.
    if (ends == TLinkEnds::LaidOut) {
        circuit.LayoutLinkEnds();
    }
    guard.Complete();
    return true;
}

} // namespace

namespace {

// The flat reading's first try: a scanner that only tells whether the text is a sound circuit
// file, without lines or messages; when it is not, the parser above reads the text again for
// the message. It takes no more than the parser does (it may take less: a number of more than
// ten characters, say, goes to the parser), so a text it takes is one the parser takes, with
// the same elements.
class TFlatScanner {
public:
    TFlatScanner(const char* first, const char* end) : m_p(first), m_end(end) {}

    // The next word is exactly `word`.
    bool Expect(std::string_view word) {
        SkipSpace();
        if (std::size_t(m_end - m_p) < word.size() ||
            std::memcmp(m_p, word.data(), word.size()) != 0 || !EndsWordAt(m_p + word.size())) {
            return false;
        }
        m_p += word.size();
        return true;
    }

    bool Rule(std::size_t length) {
        SkipSpace();
        if (std::size_t(m_end - m_p) < length || !EndsWordAt(m_p + length)) {
            return false;
        }
        for (std::size_t i = 0; i < length; ++i) {
            if (m_p[i] != kRuleCharacter) {
                return false;
            }
        }
        m_p += length;
        return true;
    }

    // A heading, its count and its rule: the count no more than the rest of the text can hold
    // (a record has five words or more, each a character and a blank at least).
    bool Section(std::string_view heading, int& count) {
        std::size_t first = 0;
        while (first < heading.size()) {
            std::size_t last = heading.find(' ', first);
            last = last == std::string_view::npos ? heading.size() : last;
            if (!Expect(heading.substr(first, last - first))) {
                return false;
            }
            first = last + 1;
        }
        return Number(count, 0, INT_MAX) && Rule(kSectionRuleLength) &&
               std::size_t(count) <= std::size_t(m_end - m_p) / 8;
    }

    // A plain decimal int, "-" and up to ten digits, from `lowest` to `highest`.
    bool Number(int& value, int lowest = INT_MIN, int highest = INT_MAX) {
        SkipSpace();
        const bool negative = m_p != m_end && *m_p == '-';
        const char* const first = m_p + (negative ? 1 : 0);
        const char* q = first;
        std::int64_t number = 0;
        const word_reader::TDigitRun run =
            m_end - first >= 8 ? word_reader::EightDigitsAt(first) : word_reader::TDigitRun{8, 0};
        if (run.count < 8) {
            number = run.value;
            q = first + run.count;
        } else {
            constexpr std::ptrdiff_t kMostDigits = 10;
            const char* const last = m_end - first > kMostDigits ? first + kMostDigits : m_end;
            for (; q != last && unsigned(*q) - unsigned('0') <= 9; ++q) {
                number = number * 10 + (*q - '0');
            }
        }
        number = negative ? -number : number;
        if (q == first || !EndsWordAt(q) || number < lowest || number > highest) {
            return false;
        }
        m_p = q;
        value = int(number);
        return true;
    }

    // An element's x and y, within the coordinates' limits.
    bool Place() {
        int coordinate = 0;
        return Number(coordinate, -kCoordinateLimit, kCoordinateLimit) &&
               Number(coordinate, -kCoordinateLimit, kCoordinateLimit);
    }

    // kTrue or kFalse for the words TRUE and FALSE, else -1.
    int Value() {
        if (Expect(kTrueWord)) {
            return kTrue;
        }
        return Expect(kFalseWord) ? kFalse : -1;
    }

    // The gate kind of the next word, or -1.
    int Kind() {
        SkipSpace();
        constexpr std::ptrdiff_t kLongestKind = 11; // EQUIVALENCE
        const char* q = m_p;
        while (q != m_end && !word_reader::IsSpace(*q) && q - m_p <= kLongestKind) {
            ++q;
        }
        const int kind = KindOfWord(std::string_view(m_p, std::size_t(q - m_p)));
        m_p = q;
        return kind;
    }

    bool AtEnd() {
        SkipSpace();
        return m_p == m_end;
    }

private:
    bool EndsWordAt(const char* q) const { return q == m_end || word_reader::IsSpace(*q); }
    void SkipSpace() {
        while (m_p != m_end && word_reader::IsSpace(*m_p)) {
            ++m_p;
        }
    }

    const char* m_p;
    const char* m_end;
};

// No identifier twice in the list.
bool DistinctIds(const std::vector<int>& ids) {
    if (ids.empty()) {
        return true;
    }
    const auto [lowest, highest] = std::minmax_element(ids.begin(), ids.end());
    const TIdRange range = IdRangeBetween(*lowest, *highest, ids.size());
    if (range.dense) {
        std::vector<std::uint8_t> seen(range.Span(), 0);
        for (const int id : ids) {
            std::uint8_t& mark = seen[range.Offset(id)];
            if (mark != 0) {
                return false;
            }
            mark = 1;
        }
        return true;
    }
    std::vector<int> sorted(ids);
    std::sort(sorted.begin(), sorted.end());
    return std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end();
}

// A links section into `links`; where their ends lie is checked once both sections are read
// (LinkEndsFit), as the gates' number may not be known yet.
bool ScanLinks(TFlatScanner& in, std::string_view heading, int ends,
               std::vector<TFlatLink>& links) {
    int count = 0;
    if (!in.Section(heading, count)) {
        return false;
    }
    links.resize(std::size_t(count));
    for (TFlatLink& link : links) {
        int skipped = 0;
        if (!in.Number(skipped) || !in.Number(link.source, 0) || !in.Number(link.target, 0)) {
            return false;
        }
        for (int i = 0; i < ends; ++i) {
            if (!in.Number(skipped)) {
                return false;
            }
        }
    }
    return true;
}

// Every link's ends within their lists, each link counted into its target gate, and no gate
// with more links than it has room for.
bool LinkEndsFit(TFlatCircuit& circuit) {
    const std::size_t inputs = circuit.inputIds.size();
    const std::size_t gates = circuit.gateIds.size();
    circuit.linksInto.assign(gates, 0);
    std::uint8_t* const into = circuit.linksInto.data();
    const auto fit = [&](const std::vector<TFlatLink>& links, std::size_t sources) {
        for (const TFlatLink& link : links) {
            if (std::size_t(link.source) >= sources || std::size_t(link.target) >= gates) {
                return false;
            }
            std::uint8_t& linked = into[link.target];
            if (linked == kMaxGateInputs) {
                return false;
            }
            ++linked;
        }
        return true;
    };
    return fit(circuit.inputLinks, inputs) && fit(circuit.gateLinks, gates);
}

// The title line; where the body below it starts.
bool ScanTitle(std::string_view text, std::size_t& body) {
    if (text.empty()) {
        return false;
    }
    const std::size_t lineEnd = text.find('\n');
    if (text.substr(0, lineEnd).substr(0, kTitlePrefix.size()) != kTitlePrefix) {
        return false;
    }
    body = lineEnd == std::string_view::npos ? text.size() : lineEnd + 1;
    return true;
}

// No foreign control character from `first` to `last`.
bool PlainText(std::string_view text, std::size_t first, std::size_t last) {
    return ForeignBlockStart(text.substr(0, last), first) == last;
}

// The title's rule and the inputs' and gates' sections, each with distinct identifiers.
bool ScanElements(TFlatScanner& in, TFlatCircuit& circuit) {
    int inputs = 0;
    if (!in.Rule(kTitleRuleLength) || !in.Section(kInputsHeading, inputs)) {
        return false;
    }
    circuit.inputIds.resize(std::size_t(inputs));
    circuit.inputValues.resize(std::size_t(inputs));
    int skipped = 0;
    for (std::size_t i = 0; i < std::size_t(inputs); ++i) {
        if (!in.Number(skipped) || !in.Number(circuit.inputIds[i], 0, kLargestElementId) ||
            !in.Place()) {
            return false;
        }
        const int value = in.Value();
        if (value < 0) {
            return false;
        }
        circuit.inputValues[i] = std::uint8_t(value);
    }
    int gates = 0;
    if (!DistinctIds(circuit.inputIds) || !in.Section(kGatesHeading, gates)) {
        return false;
    }
    circuit.gateIds.resize(std::size_t(gates));
    circuit.gateKinds.resize(std::size_t(gates));
    for (std::size_t i = 0; i < std::size_t(gates); ++i) {
        if (!in.Number(skipped) || !in.Number(circuit.gateIds[i], 0, kLargestElementId) ||
            !in.Number(skipped) || !in.Place()) {
            return false;
        }
        const int kind = in.Kind();
        if (kind < 0) {
            return false;
        }
        circuit.gateKinds[i] = std::uint8_t(kind);
    }
    return DistinctIds(circuit.gateIds);
}

bool ScanFlat(std::string_view text, TFlatCircuit& circuit) {
    std::size_t body = 0;
    if (!ScanTitle(text, body) || !PlainText(text, body, text.size())) {
        return false;
    }
    TFlatScanner in(text.data() + body, text.data() + text.size());
    return ScanElements(in, circuit) && ScanLinks(in, kInputLinksHeading, 2, circuit.inputLinks) &&
           ScanLinks(in, kGateLinksHeading, 4, circuit.gateLinks) && in.AtEnd() &&
           LinkEndsFit(circuit);
}

// Where the heading's words stand as the program writes them, from `from` on, after a blank;
// npos when they do not.
std::size_t HeadingAt(std::string_view text, std::size_t from, std::string_view heading) {
    const std::size_t at = text.find(heading, from);
    return at != std::string_view::npos && at > 0 && word_reader::IsSpace(text[at - 1])
               ? at
               : std::string_view::npos;
}

// ScanFlat with the sections scanned side by side: the elements, the input links and the gate
// links, each part of the text ending where the next one's heading begins. In a sound file the
// first place of each links heading is the heading itself (no other word holds "Number"), so a
// sound file scans; and the parts scanned whole, each ending at a blank, are the words of the
// whole text in the same order, so whatever scans here scans as one.
bool ScanFlatInParts(std::string_view text, TFlatCircuit& circuit) {
    std::size_t body = 0;
    if (!ScanTitle(text, body)) {
        return false;
    }
    const std::size_t inputLinks = HeadingAt(text, body, kInputLinksHeading);
    const std::size_t gateLinks = inputLinks == std::string_view::npos
                                      ? inputLinks
                                      : HeadingAt(text, inputLinks, kGateLinksHeading);
    if (gateLinks == std::string_view::npos) {
        return ScanFlat(text, circuit); // headings spelt otherwise: not to be cut at
    }
    const char* const base = text.data();
    const auto scanPart = [&](std::size_t first, std::size_t last, const auto& scan) {
        TFlatScanner in(base + first, base + last);
        return PlainText(text, first, last) && scan(in) && in.AtEnd();
    };
    // The links sections each on a thread of their own, the elements here.
    const struct {
        std::size_t first, last;
        std::string_view heading;
        int ends;
        std::vector<TFlatLink>* links;
    } linkParts[] = {{inputLinks, gateLinks, kInputLinksHeading, 2, &circuit.inputLinks},
                     {gateLinks, text.size(), kGateLinksHeading, 4, &circuit.gateLinks}};
    bool partsOk[2] = {false, false};
    bool outOfMemory[3] = {false, false, false};
    const auto scanLinkPart = [&](int k) {
        try {
            const auto& part = linkParts[k];
            partsOk[k] = scanPart(part.first, part.last, [&](TFlatScanner& in) {
                return ScanLinks(in, part.heading, part.ends, *part.links);
            });
        } catch (const std::bad_alloc&) {
            outOfMemory[k] = true;
        }
    };
    std::thread threads[2];
    for (int k = 0; k < 2; ++k) {
        try {
            threads[k] = std::thread(scanLinkPart, k);
        } catch (const std::exception&) {
            scanLinkPart(k); // no thread to be had (no memory for one, say): here, in turn
        }
    }
    bool ok = false;
    try {
        ok =
            scanPart(body, inputLinks, [&](TFlatScanner& in) { return ScanElements(in, circuit); });
    } catch (const std::bad_alloc&) {
        outOfMemory[2] = true;
    }
    for (std::thread& thread : threads) {
        if (thread.joinable()) {
            thread.join();
        }
    }
    if (outOfMemory[0] || outOfMemory[1] || outOfMemory[2]) {
        throw std::bad_alloc();
    }
    return ok && partsOk[0] && partsOk[1] && LinkEndsFit(circuit);
}

// The flat form of records the parser found sound.
void FlatFromRecords(const TCircuitRecords& records, TFlatCircuit& circuit) {
    for (const TInputRecord& input : records.inputs) {
        circuit.inputIds.push_back(input.id);
        circuit.inputValues.push_back(std::uint8_t(input.value));
    }
    for (const TGateRecord& gate : records.gates) {
        circuit.gateIds.push_back(gate.id);
        circuit.gateKinds.push_back(std::uint8_t(gate.kind));
    }
    circuit.linksInto = records.linksInto;
    for (const TInputLinkRecord& link : records.inputLinks) {
        circuit.inputLinks.push_back(TFlatLink{link.source, link.target});
    }
    for (const TGateLinkRecord& link : records.gateLinks) {
        circuit.gateLinks.push_back(TFlatLink{link.source, link.target});
    }
}

} // namespace

int ReadFlatCircuit(std::string_view text, TFlatCircuit& circuit, TFileError* error,
                    std::size_t splitFrom) {
    if (error) {
        error->path.clear();
        error->line = 0;
        error->message.clear();
    }
    try {
        if (text.size() >= splitFrom ? ScanFlatInParts(text, circuit) : ScanFlat(text, circuit)) {
            return 1;
        }
        circuit = TFlatCircuit{};
        TCircuitRecords records;
        TCircuitParser parser(text, error);
        if (!parser.Parse(records)) {
            return 0;
        }
        FlatFromRecords(records, circuit);
    } catch (const std::bad_alloc&) {
        circuit = TFlatCircuit{};
        if (error) {
            error->line = 0;
            error->message = "there is not enough memory for the circuit";
        }
        return 0;
    }
    return 1;
}

namespace {

// The reading of every entry point; `letGo`, when given, lets the text go once it is parsed (the
// records hold all that the build needs), and answers whether the text was sound to build from.
int ReadText(std::string_view text, const std::function<bool()>& letGo, TCircuit& circuit,
             TFileError* error, TLinkEnds ends, std::size_t splitFrom = kSplitFrom) {
    assert(circuit.Inputs().GetCount() == 0 && circuit.Gates().GetCount() == 0 &&
           circuit.InputLinks().GetCount() == 0 && circuit.GateLinks().GetCount() == 0 &&
           "a circuit file is read into a new circuit");
    if (error) {
        error->path.clear();
        error->line = 0;
        error->message.clear();
    }
    try {
        TCircuitRecords records;
        if (text.size() < splitFrom || !TCircuitParser::ParseInParts(text, records)) {
            records = TCircuitRecords{};
            TCircuitParser parser(text, error);
            if (!parser.Parse(records)) {
                return 0;
            }
        }
        if (letGo && !letGo()) {
            return 0; // the text was not what it came from; `letGo` said why
        }
        if (!Build(records, circuit, ends)) {
            if (error) {
                error->message = "there is not enough memory for the circuit";
            }
            return 0;
        }
    } catch (const std::bad_alloc&) {
        if (error) {
            error->line = 0;
            error->message = "there is not enough memory for the circuit";
        }
        return 0;
    }
    return 1;
}

} // namespace

int ReadCircuitSplitFrom(std::string_view text, TCircuit& circuit, TFileError* error,
                         TLinkEnds ends, std::size_t splitFrom) {
    return ReadText(text, nullptr, circuit, error, ends, splitFrom);
}

int ReadCircuit(const std::string& text, TCircuit& circuit, TFileError* error) {
    return ReadText(text, nullptr, circuit, error, TLinkEnds::LaidOut);
}

int ReadCircuit(std::string&& text, TCircuit& circuit, TFileError* error) {
    return ReadCircuit(std::move(text), circuit, error, TLinkEnds::LaidOut);
}

int ReadCircuit(std::string&& text, TCircuit& circuit, TFileError* error, TLinkEnds ends) {
    return ReadText(
        text,
        [&text] {
            std::string().swap(text);
            return true;
        },
        circuit, error, ends);
}

int LoadMappedFromFile(TCircuit& circuit, const std::string& path, TFileError* error) {
    try {
        TMappedFile file;
        if (!MapWholeFile(path, file, error)) {
            return 0;
        }
        // The bytes go once parsed, before the build. A file cut short meanwhile gives the
        // failed read, whatever the parse made of the zeros in place of its lost pages.
        bool whole = true;
        const int read = ReadText(
            file.Bytes(),
            [&] {
                whole = file.Whole(path, error) != 0;
                file.Unmap();
                return whole;
            },
            circuit, error, TLinkEnds::LaidOut);
        if (!read && whole) {
            whole = file.Whole(path, error) != 0; // a fault found in the zeros is no fault
        }
        if (!read && whole && error) {
            error->path = path;
        }
        return read;
    } catch (const std::bad_alloc&) {
        return NoMemoryFor(path, error);
    }
}

namespace {

int NoMemoryForFile(const std::string& path, TFlatCircuit& circuit, TFileError* error) {
    circuit = TFlatCircuit{};
    return NoMemoryFor(path, error);
}

} // namespace

int ReadFlatFromMapping(const std::string& path, const TMappedFile& file, TFlatCircuit& circuit,
                        TFileError* error) {
    try {
        const int read = ReadFlatCircuit(file.Bytes(), circuit, error);
        if (!file.Whole(path, error)) {
            circuit = TFlatCircuit{}; // what was read is not what the file held
            return 0;
        }
        if (!read && error) {
            error->path = path;
        }
        return read;
    } catch (const std::bad_alloc&) {
        return NoMemoryForFile(path, circuit, error);
    }
}

int LoadFlatFromFile(const std::string& path, TFlatCircuit& circuit, TFileError* error) {
    try {
        TMappedFile file;
        return MapWholeFile(path, file, error) ? ReadFlatFromMapping(path, file, circuit, error)
                                               : 0;
    } catch (const std::bad_alloc&) {
        return NoMemoryForFile(path, circuit, error);
    }
}
