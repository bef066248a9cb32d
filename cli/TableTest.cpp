#include "TableTest.h"

#include "FileIo.h"
#include "PageOrder.h"
#include "PrintableText.h"
#include "RunCli.h"
#include "TCircuit.h"
#include "TFileError.h"
#include "TWordEvaluator.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <numeric>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

using TWord = TWordEvaluator::TWord;

constexpr std::size_t kRowsPerWord = 64;
constexpr std::size_t kBitsPerWord = 64;
constexpr std::string_view kBar = "|";

// What a table's output column may hold: a value, X for a gate that never gets one, or "does
// not matter".
constexpr char kDoesNotMatter = '-';

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// The words of a line: runs of characters between blanks, a bar being a word of its own even
// where no blank sets it apart.
void SplitWords(std::string_view line, std::vector<std::string_view>& words) {
    words.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        if (IsBlank(line[i])) {
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        if (line[i] != '|') {
            while (end < line.size() && !IsBlank(line[end]) && line[end] != '|') {
                ++end;
            }
        }
        words.push_back(line.substr(i, end - i));
        i = end;
    }
}

// A word of the table quoted in a message: control characters written out, a long one cut.
std::string Quoted(std::string_view word) {
    constexpr std::size_t kLongest = 24;
    std::string text = '"' + PrintableText(word.substr(0, kLongest));
    if (word.size() > kLongest) {
        text += "...";
    }
    return text + '"';
}

// "3 input values", "1 output value".
std::string Counted(std::size_t count, const char* what) {
    return std::to_string(count) + ' ' + what + (count == 1 ? "" : "s");
}

std::string NameOf(const TGate& element) {
    return (element.IsInput() ? "I" : "G") + std::to_string(element.m_id);
}

// Where the table cannot be read as one, and why.
struct TTableFault {
    std::int64_t line = 0;
    std::string reason;
};

bool Fail(TTableFault& fault, std::int64_t line, std::string reason) {
    fault.line = line;
    fault.reason = std::move(reason);
    return false;
}

// The table's columns: the circuit's elements in the header's order, under the header's names.
struct THeader {
    std::int64_t line = 0;
    std::vector<std::string> inputNames;
    std::vector<const TInput*> inputs;
    std::vector<std::string> outputNames;
    std::vector<const TGate*> outputs;
};

std::size_t WordsFor(std::size_t bits) {
    return (bits + kBitsPerWord - 1) / kBitsPerWord;
}

bool BitOf(const std::uint64_t* words, std::size_t index) {
    return ((words[index / kBitsPerWord] >> (index % kBitsPerWord)) & 1U) != 0;
}

void SetBit(std::uint64_t* words, std::size_t index) {
    words[index / kBitsPerWord] |= std::uint64_t(1) << (index % kBitsPerWord);
}

// The rows in the order of their lines, each as sets of bits: its key, the header's input j
// at bit j % 64 of word j / 64, and for the outputs, in the same way, which give a value,
// which give 1 and which expect X.
class TRows {
public:
    TRows(std::size_t inputCount, std::size_t outputCount)
        : m_keyWords(WordsFor(inputCount)), m_outputCount(outputCount),
          m_outputWords(WordsFor(outputCount)) {}

    std::size_t Count() const { return m_lines.size(); }
    std::size_t KeyWords() const { return m_keyWords; }
    std::size_t OutputWords() const { return m_outputWords; }
    const std::uint64_t* Key(std::size_t row) const { return m_keys.data() + row * m_keyWords; }
    const std::vector<std::uint64_t>& Keys() const { return m_keys; }
    const std::vector<std::uint64_t>& Given() const { return m_given; }
    const std::vector<std::uint64_t>& Ones() const { return m_ones; }
    const std::vector<std::uint64_t>& Never() const { return m_never; }
    std::int64_t Line(std::size_t row) const { return m_lines[row]; }

    // The output's value as written: 0, 1, X or -.
    char Expected(std::size_t row, std::size_t output) const {
        const std::size_t at = row * m_outputWords;
        if (BitOf(m_never.data() + at, output)) {
            return 'X';
        }
        if (!BitOf(m_given.data() + at, output)) {
            return kDoesNotMatter;
        }
        return BitOf(m_ones.data() + at, output) ? '1' : '0';
    }

    void Add(const std::uint64_t* key, const char* outputs, std::int64_t line) {
        m_keys.insert(m_keys.end(), key, key + m_keyWords);
        const std::size_t at = m_given.size();
        for (std::size_t w = 0; w < m_outputWords; ++w) {
            m_given.push_back(0);
            m_ones.push_back(0);
            m_never.push_back(0);
        }
        for (std::size_t c = 0; c < m_outputCount; ++c) {
            switch (outputs[c]) {
            case '1':
                SetBit(m_ones.data() + at, c);
                [[fallthrough]];
            case '0':
                SetBit(m_given.data() + at, c);
                break;
            case 'X':
                SetBit(m_never.data() + at, c);
                break;
            default:
                break;
            }
        }
        m_lines.push_back(line);
    }

private:
    std::size_t m_keyWords;
    std::size_t m_outputCount;
    std::size_t m_outputWords;
    std::vector<std::uint64_t> m_keys;
    std::vector<std::uint64_t> m_given;
    std::vector<std::uint64_t> m_ones;
    std::vector<std::uint64_t> m_never;
    std::vector<std::int64_t> m_lines;
};

// Reads the header's names: every input element of the circuit once before the bar, then one
// or more of its gates. The names may stand in any order; each column goes by its name.
bool ReadHeader(const TCircuit& circuit, std::int64_t line,
                const std::vector<std::string_view>& words, THeader& header, TTableFault& fault) {
    const auto bar = std::find(words.begin(), words.end(), kBar);
    if (bar == words.end()) {
        return Fail(fault, line,
                    "the header has no bar between the inputs and the outputs, as in "
                    "\"I1 I2 | G3\"");
    }
    if (std::find(bar + 1, words.end(), kBar) != words.end()) {
        return Fail(fault, line, "the header has more than one bar");
    }
    // Names of inputs and gates differ in their first letter, so one map holds both.
    std::unordered_map<std::string, const TGate*> elements;
    for (const TInput* input : circuit.Inputs()) {
        elements.emplace(NameOf(*input), input);
    }
    for (const TGate* gate : circuit.Gates()) {
        elements.emplace(NameOf(*gate), gate);
    }
    std::unordered_set<std::string_view> named;
    for (auto word = words.begin(); word != words.end(); ++word) {
        if (word == bar) {
            continue;
        }
        const std::string name(*word);
        const bool beforeBar = word < bar;
        if (!named.insert(*word).second) {
            return Fail(fault, line, Quoted(name) + " is named twice");
        }
        const auto found = elements.find(name);
        if (found == elements.end()) {
            return Fail(fault, line,
                        std::string("the circuit has no ") + (beforeBar ? "input " : "gate ") +
                            Quoted(name));
        }
        const TGate* element = found->second;
        if (element->IsInput() != beforeBar) {
            return Fail(fault, line,
                        beforeBar ? name + " is a gate; the names before the bar are inputs"
                                  : name + " is an input; the names after the bar are gates");
        }
        if (beforeBar) {
            header.inputNames.push_back(name);
            header.inputs.push_back(static_cast<const TInput*>(element));
        } else {
            header.outputNames.push_back(name);
            header.outputs.push_back(element);
        }
    }
    for (const TInput* input : InputsInPageOrder(circuit)) {
        if (named.count(NameOf(*input)) == 0) {
            return Fail(fault, line, "the header leaves out input " + NameOf(*input));
        }
    }
    if (header.outputs.empty()) {
        return Fail(fault, line, "the header names no outputs after the bar");
    }
    header.line = line;
    return true;
}

bool IsOutputChar(char c) {
    return c == '0' || c == '1' || c == 'X' || c == kDoesNotMatter;
}

// Reads a row into `key` and `values`: a 0 or 1 for each input, the bar, and 0, 1, X or -
// for each output, each a character of its own between blanks (any number of them, and none
// needed beside the bar); false when the line is not such a row.
bool ReadRow(std::string_view line, std::size_t inputs, std::size_t outputs,
             std::vector<std::uint64_t>& key, std::vector<char>& values) {
    std::fill(key.begin(), key.end(), 0);
    std::size_t column = 0;
    std::size_t outputColumn = 0;
    bool afterBar = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (IsBlank(c)) {
            continue;
        }
        if (c == '|') {
            if (afterBar || column != inputs) {
                return false;
            }
            afterBar = true;
            continue;
        }
        if (i + 1 < line.size() && !IsBlank(line[i + 1]) && line[i + 1] != '|') {
            return false; // a word of more than one character
        }
        if (afterBar) {
            if (outputColumn == outputs || !IsOutputChar(c)) {
                return false;
            }
            values[outputColumn++] = c;
            continue;
        }
        if (column == inputs || (c != '0' && c != '1')) {
            return false;
        }
        if (c == '1') {
            SetBit(key.data(), column);
        }
        ++column;
    }
    return afterBar && outputColumn == outputs;
}

// Reads a row laid out exactly as table writes it ("0 1 | 1 0": one blank between values) by
// the positions of its values, which is most rows of a large table, with few branches; false
// for any other line.
bool ReadPrintedRow(std::string_view line, std::size_t inputs, std::size_t outputs,
                    std::vector<std::uint64_t>& key, std::vector<char>& values) {
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    if (line.size() != 2 * inputs + 1 + 2 * outputs) {
        return false;
    }
    const char* text = line.data();
    std::fill(key.begin(), key.end(), 0);
    bool wrong = text[2 * inputs] != '|';
    for (std::size_t j = 0; j < inputs; ++j) {
        const unsigned value = unsigned(static_cast<unsigned char>(text[2 * j])) - '0';
        wrong |= value > 1 || text[2 * j + 1] != ' ';
        key[j / kBitsPerWord] |= std::uint64_t(value & 1U) << (j % kBitsPerWord);
    }
    const char* outputText = text + 2 * inputs + 1;
    for (std::size_t c = 0; c < outputs; ++c) {
        values[c] = outputText[2 * c + 1];
        wrong |= outputText[2 * c] != ' ' || !IsOutputChar(values[c]);
    }
    return !wrong;
}

// Why the words of a line are not a row of the table.
std::string WhyNotARow(const THeader& header, const std::vector<std::string_view>& words) {
    const auto bar = std::find(words.begin(), words.end(), kBar);
    if (bar == words.end()) {
        return "the row has no bar between the inputs and the outputs";
    }
    if (std::find(bar + 1, words.end(), kBar) != words.end()) {
        return "the row has more than one bar";
    }
    const std::size_t inputs = std::size_t(bar - words.begin());
    const std::size_t outputs = std::size_t(words.end() - bar) - 1;
    if (inputs != header.inputs.size()) {
        return "the row has " + Counted(inputs, "input value") + " where the header names " +
               Counted(header.inputs.size(), "input");
    }
    if (outputs != header.outputs.size()) {
        return "the row has " + Counted(outputs, "output value") + " where the header names " +
               Counted(header.outputs.size(), "output");
    }
    for (std::size_t j = 0; j < inputs; ++j) {
        if (words[j] != "0" && words[j] != "1") {
            return header.inputNames[j] + " is " + Quoted(words[j]) +
                   "; an input's value is 0 or 1";
        }
    }
    for (std::size_t c = 0; c < outputs; ++c) {
        const std::string_view value = bar[std::ptrdiff_t(c) + 1];
        if (value.size() != 1 || !IsOutputChar(value.front())) {
            return header.outputNames[c] + " is " + Quoted(value) +
                   "; an output is 0, 1, X (never gets a value) or - (does not matter)";
        }
    }
    return "the row cannot be read";
}

// Orders rows by their inputs, rows of the same inputs in the order of their lines.
class TByInputs {
public:
    explicit TByInputs(const TRows& rows) : m_rows(rows) {}
    bool Same(std::size_t a, std::size_t b) const {
        return std::equal(m_rows.Key(a), m_rows.Key(a) + m_rows.KeyWords(), m_rows.Key(b));
    }
    bool operator()(std::size_t a, std::size_t b) const {
        const std::uint64_t* keyA = m_rows.Key(a);
        const std::uint64_t* keyB = m_rows.Key(b);
        for (std::size_t w = 0; w < m_rows.KeyWords(); ++w) {
            if (keyA[w] != keyB[w]) {
                return keyA[w] < keyB[w];
            }
        }
        return a < b;
    }

private:
    const TRows& m_rows;
};

// The rows whose inputs another row has too, by their inputs and then by line. When the
// inputs are few beside the rows, a count for every assignment finds them without sorting
// all the rows.
std::vector<std::size_t> RowsGivenTwice(const THeader& header, const TRows& rows) {
    constexpr std::size_t kMostCountedInputs = 26;
    const std::size_t inputs = header.inputs.size();
    const std::size_t count = rows.Count();
    std::vector<std::size_t> twice;
    if (inputs <= kMostCountedInputs && (std::size_t(1) << inputs) <= 8 * count) {
        std::vector<std::uint8_t> seen(std::size_t(1) << inputs, 0);
        for (std::size_t row = 0; row < count; ++row) {
            std::uint8_t& times = seen[*rows.Key(row)];
            times = std::uint8_t(std::min(times + 1, 2));
        }
        for (std::size_t row = 0; row < count; ++row) {
            if (seen[*rows.Key(row)] == 2) {
                twice.push_back(row);
            }
        }
    } else {
        twice.resize(count);
        std::iota(twice.begin(), twice.end(), std::size_t(0));
    }
    std::sort(twice.begin(), twice.end(), TByInputs(rows));
    return twice;
}

// The first line whose row has the inputs of an earlier row and an output that row gives
// otherwise ("-" agrees with every value); false when no row contradicts another.
bool FindContradiction(const THeader& header, const TRows& rows, TTableFault& fault) {
    const std::vector<std::size_t> order = RowsGivenTwice(header, rows);
    const TByInputs byInputs(rows);
    const std::size_t outputs = header.outputs.size();
    std::vector<char> given(outputs);
    std::vector<std::size_t> givenBy(outputs);
    bool found = false;
    for (std::size_t first = 0; first < order.size();) {
        std::size_t end = first + 1;
        while (end < order.size() && byInputs.Same(order[first], order[end])) {
            ++end;
        }
        std::fill(given.begin(), given.end(), kDoesNotMatter);
        bool contradicted = false;
        for (std::size_t k = first; k < end && !contradicted; ++k) {
            const std::size_t row = order[k];
            for (std::size_t c = 0; c < outputs && !contradicted; ++c) {
                const char expected = rows.Expected(row, c);
                if (expected == kDoesNotMatter) {
                    continue;
                }
                if (given[c] == kDoesNotMatter) {
                    given[c] = expected;
                    givenBy[c] = row;
                    continue;
                }
                if (given[c] == expected) {
                    continue;
                }
                contradicted = true;
                if (!found || rows.Line(row) < fault.line) {
                    const std::string& name = header.outputNames[c];
                    Fail(fault, rows.Line(row),
                         "the inputs of line " + std::to_string(rows.Line(givenBy[c])) +
                             " again, with " + name + '=' + expected + " where that line has " +
                             name + '=' + given[c]);
                    found = true;
                }
            }
        }
        first = end;
    }
    return found;
}

// Reads the whole table; false with the first fault by line otherwise.
bool ReadTable(const TCircuit& circuit, std::string_view text, THeader& header,
               std::optional<TRows>& rows, TTableFault& fault) {
    std::vector<std::string_view> words;
    std::vector<std::uint64_t> key;
    std::vector<char> values;
    std::int64_t line = 0;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        ++line;
        const std::string_view content = text.substr(start, end - start);
        start = end + 1;
        const auto first = std::find_if_not(content.begin(), content.end(), IsBlank);
        if (first == content.end() || *first == '#') {
            continue;
        }
        if (rows) {
            if (ReadPrintedRow(content, header.inputs.size(), header.outputs.size(), key, values) ||
                ReadRow(content, header.inputs.size(), header.outputs.size(), key, values)) {
                rows->Add(key.data(), values.data(), line);
                continue;
            }
            SplitWords(content, words);
            // A contradiction among the rows before comes first.
            Fail(fault, line, WhyNotARow(header, words));
            FindContradiction(header, *rows, fault);
            return false;
        }
        SplitWords(content, words);
        if (!ReadHeader(circuit, line, words, header, fault)) {
            return false;
        }
        rows.emplace(header.inputs.size(), header.outputs.size());
        key.resize(rows->KeyWords());
        values.resize(header.outputs.size());
    }
    if (!rows) {
        return Fail(fault, std::max<std::int64_t>(line, 1),
                    "the table has no header, such as \"I1 I2 | G3\"");
    }
    if (rows->Count() == 0) {
        return Fail(fault, header.line, "the table has no rows after its header");
    }
    return !FindContradiction(header, *rows, fault);
}

// Turns 64 rows of 64 bits into 64 columns: bit k of words[j] becomes bit j of words[k].
void Transpose64(std::array<std::uint64_t, kRowsPerWord>& words) {
    std::uint64_t mask = 0x00000000FFFFFFFFULL;
    for (std::size_t j = 32; j != 0; j >>= 1, mask ^= mask << j) {
        for (std::size_t k = 0; k < kRowsPerWord; k = ((k | j) + 1) & ~j) {
            const std::uint64_t swapped = ((words[k] >> j) ^ words[k | j]) & mask;
            words[k | j] ^= swapped;
            words[k] ^= swapped << j;
        }
    }
}

// The `columns` columns of the rows' bits (`perRow` words a row) over the 64 rows from
// `first` (fewer at the end): bit k of column j is bit j of row first + k.
void ColumnsOf(const std::vector<std::uint64_t>& bits, std::size_t perRow, std::size_t columns,
               std::size_t first, std::size_t count, std::vector<TWord>& out) {
    std::array<std::uint64_t, kRowsPerWord> block;
    for (std::size_t w = 0; w < perRow; ++w) {
        for (std::size_t k = 0; k < kRowsPerWord; ++k) {
            block[k] = k < count ? bits[(first + k) * perRow + w] : 0;
        }
        Transpose64(block);
        const std::size_t firstColumn = w * kBitsPerWord;
        const std::size_t inWord = std::min(kBitsPerWord, columns - firstColumn);
        std::copy_n(block.begin(), inWord, out.begin() + std::ptrdiff_t(firstColumn));
    }
}

// The first row, in the order of the lines, whose outputs are not the circuit's; the evaluator
// is left with the values of that row's word. Nothing when every row holds.
std::optional<std::size_t> FirstFailingRow(const THeader& header, const TRows& rows,
                                           TWordEvaluator& evaluator) {
    std::vector<int> variables;
    for (const TInput* input : header.inputs) {
        variables.push_back(evaluator.InputPosition(input));
    }
    std::vector<int> columns;
    for (const TGate* gate : header.outputs) {
        columns.push_back(evaluator.GatePosition(gate));
    }
    const std::size_t outputs = columns.size();
    std::vector<TWord> words(std::size_t(evaluator.InputCount()), 0);
    std::vector<TWord> inputBits(variables.size());
    // Per output over the word's rows: a value given, that value being 1, X expected.
    std::vector<TWord> given(outputs);
    std::vector<TWord> ones(outputs);
    std::vector<TWord> never(outputs);
    for (std::size_t first = 0; first < rows.Count(); first += kRowsPerWord) {
        const std::size_t count = std::min(kRowsPerWord, rows.Count() - first);
        ColumnsOf(rows.Keys(), rows.KeyWords(), variables.size(), first, count, inputBits);
        ColumnsOf(rows.Given(), rows.OutputWords(), outputs, first, count, given);
        ColumnsOf(rows.Ones(), rows.OutputWords(), outputs, first, count, ones);
        ColumnsOf(rows.Never(), rows.OutputWords(), outputs, first, count, never);
        for (std::size_t j = 0; j < inputBits.size(); ++j) {
            words[std::size_t(variables[j])] = inputBits[j];
        }
        evaluator.Evaluate(words);
        TWord failing = 0;
        for (std::size_t c = 0; c < outputs; ++c) {
            const int g = columns[c];
            if (evaluator.IsKnown(g)) {
                failing |= (given[c] & (ones[c] ^ evaluator.Value(g))) | never[c];
            } else {
                failing |= given[c];
            }
        }
        if (failing != 0) {
            return first + std::size_t(std::countr_zero(failing));
        }
    }
    return std::nullopt;
}

// "fail", then the row's inputs, its expected outputs and the circuit's.
void PrintFailure(const THeader& header, const TRows& rows, std::size_t row,
                  const TWordEvaluator& evaluator, std::ostream& out) {
    const std::uint64_t* key = rows.Key(row);
    const int bit = int(row % kRowsPerWord);
    std::string text = "fail\ninputs:";
    for (std::size_t j = 0; j < header.inputs.size(); ++j) {
        text += ' ' + header.inputNames[j] + '=' + (BitOf(key, j) ? '1' : '0');
    }
    text += "\nexpected:";
    for (std::size_t c = 0; c < header.outputs.size(); ++c) {
        text += ' ' + header.outputNames[c] + '=' + rows.Expected(row, c);
    }
    text += "\ngot:";
    for (std::size_t c = 0; c < header.outputs.size(); ++c) {
        const int g = evaluator.GatePosition(header.outputs[c]);
        const char value = !evaluator.IsKnown(g)                     ? 'X'
                           : ((evaluator.Value(g) >> bit) & 1U) != 0 ? '1'
                                                                     : '0';
        text += ' ' + header.outputNames[c] + '=' + value;
    }
    out << text << '\n';
}

} // namespace

int TestTable(const TArguments& args, std::ostream& out, std::ostream& err) {
    const std::string& tablePath = args[1];
    TCircuit circuit;
    if (!Load(circuit, args[0], err)) {
        return kCliBadFileOrUsage;
    }
    std::string text;
    TFileError error;
    if (ReadWholeFile(tablePath, text, &error) != 1) {
        err << (error.message.empty() ? PrintableText(tablePath) + ": the file could not be read"
                                      : error.Text())
            << '\n';
        return kCliBadFileOrUsage;
    }
    if (!PassesCheck(circuit, out)) {
        return kCliFaults;
    }
    THeader header;
    std::optional<TRows> rows;
    TTableFault fault;
    if (!ReadTable(circuit, text, header, rows, fault)) {
        err << TFileError{tablePath, fault.line, fault.reason}.Text() << '\n';
        return kCliBadFileOrUsage;
    }
    // The rows hold all that is needed of the text.
    std::string().swap(text);
    TWordEvaluator evaluator(circuit);
    const std::optional<std::size_t> failing = FirstFailingRow(header, *rows, evaluator);
    if (failing) {
        PrintFailure(header, *rows, *failing, evaluator, out);
        return kCliDiffer;
    }
    out << "pass\n";
    return kCliOk;
}
