#include "TableTest.h"

#include "FileIo.h"
#include "PageOrder.h"
#include "PrintableText.h"
#include "RunCli.h"
#include "TCircuit.h"
#include "TFileError.h"
#include "TWordEvaluator.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <numeric>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

using TWord = TWordEvaluator::TWord;

constexpr std::size_t kRowsPerWord = 64;
constexpr std::size_t kBitsPerKeyWord = 64;
constexpr std::string_view kBar = "|";

// What a table's output column may hold: a value, X for a gate that never gets one, or "does
// not matter".
constexpr char kDoesNotMatter = '-';

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

bool IsOutputValue(std::string_view word) {
    return word == "0" || word == "1" || word == "X" ||
           word == std::string_view(&kDoesNotMatter, 1);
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
std::string Count(std::size_t count, const char* what) {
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

// The rows in the order of their lines. A row's inputs are the bits of its key, the header's
// input j at bit j % 64 of word j / 64; its outputs are the characters as written.
class TRows {
public:
    TRows(std::size_t inputCount, std::size_t outputCount)
        : m_keyWords((inputCount + kBitsPerKeyWord - 1) / kBitsPerKeyWord),
          m_outputCount(outputCount) {}

    std::size_t Count() const { return m_lines.size(); }
    std::size_t KeyWords() const { return m_keyWords; }
    const std::uint64_t* Key(std::size_t row) const { return m_keys.data() + row * m_keyWords; }
    const char* Expected(std::size_t row) const { return m_expected.data() + row * m_outputCount; }
    std::int64_t Line(std::size_t row) const { return m_lines[row]; }

    void Add(const std::uint64_t* key, const std::string_view* outputs, std::int64_t line) {
        m_keys.insert(m_keys.end(), key, key + m_keyWords);
        for (std::size_t c = 0; c < m_outputCount; ++c) {
            m_expected.push_back(outputs[c].front());
        }
        m_lines.push_back(line);
    }

private:
    std::size_t m_keyWords;
    std::size_t m_outputCount;
    std::vector<std::uint64_t> m_keys;
    std::vector<char> m_expected;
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

// Reads one row: a 0 or 1 for each input, the bar, and 0, 1, X or - for each output.
bool ReadRow(const THeader& header, std::int64_t line, const std::vector<std::string_view>& words,
             std::vector<std::uint64_t>& key, TRows& rows, TTableFault& fault) {
    const auto bar = std::find(words.begin(), words.end(), kBar);
    if (bar == words.end()) {
        return Fail(fault, line, "the row has no bar between the inputs and the outputs");
    }
    if (std::find(bar + 1, words.end(), kBar) != words.end()) {
        return Fail(fault, line, "the row has more than one bar");
    }
    const std::size_t inputs = std::size_t(bar - words.begin());
    const std::size_t outputs = std::size_t(words.end() - bar) - 1;
    if (inputs != header.inputs.size()) {
        return Fail(fault, line,
                    "the row has " + Count(inputs, "input value") + " where the header names " +
                        Count(header.inputs.size(), "input"));
    }
    if (outputs != header.outputs.size()) {
        return Fail(fault, line,
                    "the row has " + Count(outputs, "output value") + " where the header names " +
                        Count(header.outputs.size(), "output"));
    }
    std::fill(key.begin(), key.end(), 0);
    for (std::size_t j = 0; j < inputs; ++j) {
        const std::string_view word = words[j];
        if (word == "1") {
            key[j / kBitsPerKeyWord] |= std::uint64_t(1) << (j % kBitsPerKeyWord);
        } else if (word != "0") {
            return Fail(fault, line,
                        header.inputNames[j] + " is " + Quoted(word) +
                            "; an input's value is 0 or 1");
        }
    }
    const std::string_view* values = &*(bar + 1);
    for (std::size_t c = 0; c < outputs; ++c) {
        if (!IsOutputValue(values[c])) {
            return Fail(fault, line,
                        header.outputNames[c] + " is " + Quoted(values[c]) +
                            "; an output is 0, 1, X (never gets a value) or - (does not matter)");
        }
    }
    rows.Add(key.data(), values, line);
    return true;
}

bool SameKey(const TRows& rows, std::size_t a, std::size_t b) {
    return std::equal(rows.Key(a), rows.Key(a) + rows.KeyWords(), rows.Key(b));
}

// The first line whose row has the inputs of an earlier row and an output that row gives
// otherwise ("-" agrees with every value); false when no row contradicts another.
bool FindContradiction(const THeader& header, const TRows& rows, TTableFault& fault) {
    const std::size_t count = rows.Count();
    const std::size_t keyWords = rows.KeyWords();
    std::vector<std::size_t> order(count);
    std::iota(order.begin(), order.end(), std::size_t(0));
    // By inputs, and rows of the same inputs in the order of their lines.
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const std::uint64_t* keyA = rows.Key(a);
        const std::uint64_t* keyB = rows.Key(b);
        for (std::size_t w = 0; w < keyWords; ++w) {
            if (keyA[w] != keyB[w]) {
                return keyA[w] < keyB[w];
            }
        }
        return a < b;
    });
    const std::size_t outputs = header.outputs.size();
    std::vector<char> given(outputs);
    std::vector<std::size_t> givenBy(outputs);
    bool found = false;
    for (std::size_t first = 0; first < count;) {
        std::size_t end = first + 1;
        while (end < count && SameKey(rows, order[first], order[end])) {
            ++end;
        }
        std::fill(given.begin(), given.end(), kDoesNotMatter);
        bool contradicted = false;
        for (std::size_t k = first; k < end && !contradicted; ++k) {
            const std::size_t row = order[k];
            const char* expected = rows.Expected(row);
            for (std::size_t c = 0; c < outputs && !contradicted; ++c) {
                if (expected[c] == kDoesNotMatter) {
                    continue;
                }
                if (given[c] == kDoesNotMatter) {
                    given[c] = expected[c];
                    givenBy[c] = row;
                    continue;
                }
                if (given[c] == expected[c]) {
                    continue;
                }
                contradicted = true;
                if (!found || rows.Line(row) < fault.line) {
                    const std::string& name = header.outputNames[c];
                    Fail(fault, rows.Line(row),
                         "the inputs of line " + std::to_string(rows.Line(givenBy[c])) +
                             " again, with " + name + '=' + expected[c] + " where that line has " +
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
    std::int64_t line = 0;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        ++line;
        SplitWords(text.substr(start, end - start), words);
        start = end + 1;
        if (words.empty() || words.front().front() == '#') {
            continue;
        }
        if (!rows) {
            if (!ReadHeader(circuit, line, words, header, fault)) {
                return false;
            }
            rows.emplace(header.inputs.size(), header.outputs.size());
            key.resize(rows->KeyWords());
            continue;
        }
        if (!ReadRow(header, line, words, key, *rows, fault)) {
            // A contradiction among the rows before comes first.
            FindContradiction(header, *rows, fault);
            return false;
        }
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
        std::fill(inputBits.begin(), inputBits.end(), 0);
        std::fill(given.begin(), given.end(), 0);
        std::fill(ones.begin(), ones.end(), 0);
        std::fill(never.begin(), never.end(), 0);
        for (std::size_t k = 0; k < count; ++k) {
            const TWord bit = TWord(1) << k;
            const std::uint64_t* key = rows.Key(first + k);
            for (std::size_t j = 0; j < inputBits.size(); ++j) {
                if (((key[j / kBitsPerKeyWord] >> (j % kBitsPerKeyWord)) & 1U) != 0) {
                    inputBits[j] |= bit;
                }
            }
            const char* expected = rows.Expected(first + k);
            for (std::size_t c = 0; c < outputs; ++c) {
                given[c] |= expected[c] == '0' || expected[c] == '1' ? bit : 0;
                ones[c] |= expected[c] == '1' ? bit : 0;
                never[c] |= expected[c] == 'X' ? bit : 0;
            }
        }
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
        const bool one = ((key[j / kBitsPerKeyWord] >> (j % kBitsPerKeyWord)) & 1U) != 0;
        text += ' ' + header.inputNames[j] + '=' + (one ? '1' : '0');
    }
    text += "\nexpected:";
    const char* expected = rows.Expected(row);
    for (std::size_t c = 0; c < header.outputs.size(); ++c) {
        text += ' ' + header.outputNames[c] + '=' + expected[c];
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
