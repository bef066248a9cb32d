#include "TruthCommands.h"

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
#include <map>
#include <ostream>
#include <sstream>
#include <type_traits>

namespace {

using TWord = TWordEvaluator::TWord;

// More inputs than this make more rows than anyone reads or waits for, unless asked.
constexpr int kDefaultMaxInputs = 24;
// A row number must fit a 64-bit word.
constexpr int kLargestMaxInputs = 63;
constexpr int kRowsPerWord = 64;

std::string NameOf(const TGate& element) {
    return (element.IsInput() ? "I" : "G") + std::to_string(element.m_id);
}

char ValueChar(bool known, TWord word, int bit) {
    if (!known) {
        return 'X';
    }
    return ((word >> bit) & 1U) != 0 ? '1' : '0';
}

// Reads "--max-inputs N"'s N; false when it is not a whole number from 1 to the largest.
bool ParseMaxInputs(const std::string& text, int& limit) {
    if (text.empty() || text.size() > 2 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return false;
    }
    limit = std::stoi(text);
    return limit >= 1 && limit <= kLargestMaxInputs;
}

// The options after a command's files: each a word and its value.
struct TOptions {
    bool allOutputs = false;
    int maxInputs = kDefaultMaxInputs;
    std::string mapPath;
};

// Reads the options from `first` on; false after a usage error was reported.
bool ParseOptions(const TArguments& args, std::size_t first, bool table, TOptions& options,
                  std::ostream& err, int& status) {
    const std::string command = table ? "table" : "equiv";
    for (std::size_t i = first; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        if (table && args[i] == "--outputs" && hasValue && args[i + 1] == "all") {
            options.allOutputs = true;
            ++i;
        } else if (!table && args[i] == "--map" && hasValue) {
            options.mapPath = args[++i];
        } else if (args[i] == "--max-inputs" && hasValue) {
            if (!ParseMaxInputs(args[++i], options.maxInputs)) {
                status = UsageError(err, command + ": --max-inputs takes a number from 1 to " +
                                             std::to_string(kLargestMaxInputs));
                return false;
            }
        } else {
            status = UsageError(err, command + ": unexpected \"" + args[i] + "\"");
            return false;
        }
    }
    return true;
}

bool WithinLimit(const std::string& path, std::size_t inputs, int limit, std::ostream& err) {
    if (inputs <= std::size_t(limit)) {
        return true;
    }
    err << path << ": " << inputs << " inputs make 2^" << inputs << " rows, more than the " << limit
        << " inputs a table may have; raise the limit with --max-inputs N\n";
    return false;
}

// The words of the circuit's input elements for the 64 rows from `firstRow`, the variables
// being `variables` (input list positions) with the first as the row number's top bit.
void FillRowWords(const std::vector<int>& variables, std::uint64_t firstRow,
                  std::vector<TWord>& words) {
    const int count = int(variables.size());
    for (int i = 0; i < count; ++i) {
        words[std::size_t(variables[std::size_t(i)])] = RowWord(i, count, firstRow);
    }
}

// The list positions of the elements, for the evaluator's words.
template <class T>
std::vector<int> Positions(const TWordEvaluator& evaluator, const std::vector<const T*>& elements) {
    std::vector<int> positions;
    for (const T* element : elements) {
        if constexpr (std::is_same_v<T, TInput>) {
            positions.push_back(evaluator.InputPosition(element));
        } else {
            positions.push_back(evaluator.GatePosition(element));
        }
    }
    return positions;
}

} // namespace

int Table(const TArguments& args, std::ostream& out, std::ostream& err) {
    TOptions options;
    int status = kCliOk;
    if (!ParseOptions(args, 1, true, options, err, status)) {
        return status;
    }
    TCircuit circuit;
    if (!LoadForEvaluation(circuit, args[0], err)) {
        return kCliBadFileOrUsage;
    }
    if (!PassesCheck(circuit, out)) {
        return kCliFaults;
    }
    const std::vector<const TInput*> inputs = InputsInPageOrder(circuit);
    const std::vector<const TGate*> outputs =
        options.allOutputs ? GatesInPageOrder(circuit) : SinkGatesInPageOrder(circuit);
    if (!WithinLimit(args[0], inputs.size(), options.maxInputs, err)) {
        return kCliFaults;
    }
    std::string header;
    for (const TInput* input : inputs) {
        header += NameOf(*input) + ' ';
    }
    header += '|';
    for (const TGate* gate : outputs) {
        header += ' ' + NameOf(*gate);
    }
    out << header << '\n';

    TWordEvaluator evaluator(circuit);
    const std::vector<int> variables = Positions(evaluator, inputs);
    const std::vector<int> columns = Positions(evaluator, outputs);
    const bool anyUnknown =
        std::any_of(columns.begin(), columns.end(), [&](int g) { return !evaluator.IsKnown(g); });
    std::vector<TWord> words(std::size_t(evaluator.InputCount()), 0);
    const std::uint64_t rows = std::uint64_t(1) << inputs.size();
    // Every line has the same layout: only the values change, written column by column into
    // the blanks and bars laid out once.
    std::string line;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        line += "0 ";
    }
    line += '|';
    for (std::size_t c = 0; c < columns.size(); ++c) {
        line += " 0";
    }
    line += '\n';
    const std::size_t lineLength = line.size();
    const std::size_t firstColumn = 2 * inputs.size() + 2;
    std::string block;
    for (std::uint64_t first = 0; first < rows; first += kRowsPerWord) {
        FillRowWords(variables, first, words);
        evaluator.Evaluate(words);
        const int count = int(std::min<std::uint64_t>(kRowsPerWord, rows - first));
        if (block.size() != std::size_t(count) * lineLength) {
            block.clear();
            for (int k = 0; k < count; ++k) {
                block += line;
            }
        }
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            const TWord word = words[std::size_t(variables[i])];
            for (int k = 0; k < count; ++k) {
                block[std::size_t(k) * lineLength + 2 * i] = ValueChar(true, word, k);
            }
        }
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const bool known = evaluator.IsKnown(columns[c]);
            const TWord word = evaluator.Value(columns[c]);
            for (int k = 0; k < count; ++k) {
                block[std::size_t(k) * lineLength + firstColumn + 2 * c] =
                    ValueChar(known, word, k);
            }
        }
        out.write(block.data(), std::streamsize(block.size()));
        if (!out) {
            return kCliBadFileOrUsage;
        }
    }
    return anyUnknown ? kCliUnknownGates : kCliOk;
}

namespace {

// One side of a comparison: its circuit, the inputs as variables and the outputs compared,
// both lists paired position by position with the other side's.
struct TSide {
    std::string path;
    TCircuit circuit;
    std::vector<const TInput*> inputs;
    std::vector<const TGate*> outputs;
};

// A line of a map file: a name of A and a name of B.
struct TMapPair {
    int line;
    std::string a;
    std::string b;
};

bool ReadMap(const std::string& path, std::vector<TMapPair>& pairs, std::ostream& err) {
    std::string text;
    TFileError error;
    if (ReadWholeFile(path, text, &error) != 1) {
        err << (error.message.empty() ? path + ": the file could not be read" : error.Text())
            << '\n';
        return false;
    }
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        std::istringstream words(line);
        std::string a;
        std::string b;
        std::string extra;
        if (!(words >> a)) {
            continue; // a blank line
        }
        const auto isName = [](const std::string& name) {
            return name.size() >= 2 && name.size() <= 11 && (name[0] == 'I' || name[0] == 'G') &&
                   std::all_of(name.begin() + 1, name.end(),
                               [](char c) { return c >= '0' && c <= '9'; });
        };
        if (!(words >> b) || (words >> extra) || !isName(a) || !isName(b) || a[0] != b[0]) {
            err << path << ':' << number
                << ": expected a name of A and a name of B, both I (input) or both G (gate), "
                   "such as \"I3 I1\" or \"G7 G12\"\n";
            return false;
        }
        pairs.push_back(TMapPair{number, a, b});
    }
    return true;
}

// Every element of the side by name.
std::map<std::string, const TGate*> ElementsByName(const TCircuit& circuit) {
    std::map<std::string, const TGate*> byName;
    for (const TInput* input : circuit.Inputs()) {
        byName.emplace(NameOf(*input), input);
    }
    for (const TGate* gate : circuit.Gates()) {
        byName.emplace(NameOf(*gate), gate);
    }
    return byName;
}

// Pairs inputs and outputs by the map: every input of A with the input of B the map names,
// and, when the map names gates, those gates as the outputs in A's reading order; otherwise
// the outputs stay paired by reading order.
bool ApplyMap(const std::string& mapPath, const std::vector<TMapPair>& pairs, TSide& a, TSide& b,
              std::ostream& err) {
    const auto namesA = ElementsByName(a.circuit);
    const auto namesB = ElementsByName(b.circuit);
    std::map<const TGate*, const TGate*> partner;
    std::map<const TGate*, int> takenB;
    bool namesGates = false;
    for (const TMapPair& pair : pairs) {
        const auto foundA = namesA.find(pair.a);
        const auto foundB = namesB.find(pair.b);
        const char* problem =
            foundA == namesA.end()               ? "the first name is not in A"
            : foundB == namesB.end()             ? "the second name is not in B"
            : partner.count(foundA->second) != 0 ? "the first name is paired twice"
            : takenB.count(foundB->second) != 0  ? "the second name is paired twice"
                                                 : nullptr;
        if (problem) {
            err << mapPath << ':' << pair.line << ": " << problem << " (" << pair.a << ' ' << pair.b
                << ")\n";
            return false;
        }
        partner.emplace(foundA->second, foundB->second);
        takenB.emplace(foundB->second, pair.line);
        namesGates = namesGates || pair.a[0] == 'G';
    }
    std::vector<const TInput*> inputsB;
    for (const TInput* input : a.inputs) {
        const auto found = partner.find(input);
        if (found == partner.end()) {
            err << mapPath << ": input " << NameOf(*input) << " of " << a.path
                << " is not paired\n";
            return false;
        }
        inputsB.push_back(static_cast<const TInput*>(found->second));
    }
    b.inputs = inputsB;
    if (!namesGates) {
        return true;
    }
    a.outputs.clear();
    b.outputs.clear();
    for (const TGate* gate : GatesInPageOrder(a.circuit)) {
        const auto found = partner.find(gate);
        if (found != partner.end()) {
            a.outputs.push_back(gate);
            b.outputs.push_back(found->second);
        }
    }
    return true;
}

// A line naming each output with its value in the row: "A: G4=1 G5=0".
std::string OutputLine(const char* label, const TWordEvaluator& evaluator,
                       const std::vector<int>& columns, const std::vector<const TGate*>& outputs,
                       int bit) {
    std::string line = label;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const int g = columns[i];
        line += ' ' + NameOf(*outputs[i]) + '=' +
                ValueChar(evaluator.IsKnown(g), evaluator.Value(g), bit);
    }
    return line;
}

} // namespace

int Equiv(const TArguments& args, std::ostream& out, std::ostream& err) {
    TOptions options;
    int status = kCliOk;
    if (!ParseOptions(args, 2, false, options, err, status)) {
        return status;
    }
    TSide a;
    TSide b;
    a.path = args[0];
    b.path = args[1];
    std::vector<TMapPair> pairs;
    if (!LoadForEvaluation(a.circuit, a.path, err) || !LoadForEvaluation(b.circuit, b.path, err) ||
        (!options.mapPath.empty() && !ReadMap(options.mapPath, pairs, err))) {
        return kCliBadFileOrUsage;
    }
    for (TSide* side : {&a, &b}) {
        if (!PassesCheck(side->circuit, out)) {
            err << "voltrix-cli: " << side->path << " has faults\n";
            return kCliFaults;
        }
        side->inputs = InputsInPageOrder(side->circuit);
        side->outputs = SinkGatesInPageOrder(side->circuit);
    }
    if (a.inputs.size() != b.inputs.size()) {
        out << "differ: " << PrintableText(a.path) << " has " << a.inputs.size() << " inputs, "
            << PrintableText(b.path) << " has " << b.inputs.size() << '\n';
        return kCliDiffer;
    }
    if (!options.mapPath.empty() && !ApplyMap(options.mapPath, pairs, a, b, err)) {
        return kCliBadFileOrUsage;
    }
    if (a.outputs.size() != b.outputs.size()) {
        out << "differ: " << PrintableText(a.path) << " has " << a.outputs.size() << " outputs, "
            << PrintableText(b.path) << " has " << b.outputs.size() << '\n';
        return kCliDiffer;
    }
    if (!WithinLimit(a.path, a.inputs.size(), options.maxInputs, err)) {
        return kCliFaults;
    }

    TWordEvaluator evalA(a.circuit);
    TWordEvaluator evalB(b.circuit);
    const std::vector<int> variablesA = Positions(evalA, a.inputs);
    const std::vector<int> variablesB = Positions(evalB, b.inputs);
    const std::vector<int> columnsA = Positions(evalA, a.outputs);
    const std::vector<int> columnsB = Positions(evalB, b.outputs);
    std::vector<TWord> wordsA(std::size_t(evalA.InputCount()), 0);
    std::vector<TWord> wordsB(std::size_t(evalB.InputCount()), 0);
    const std::uint64_t rows = std::uint64_t(1) << a.inputs.size();
    for (std::uint64_t first = 0; first < rows; first += kRowsPerWord) {
        FillRowWords(variablesA, first, wordsA);
        FillRowWords(variablesB, first, wordsB);
        evalA.Evaluate(wordsA);
        evalB.Evaluate(wordsB);
        const int count = int(std::min<std::uint64_t>(kRowsPerWord, rows - first));
        const TWord valid = count == kRowsPerWord ? ~TWord(0) : (TWord(1) << count) - 1;
        TWord differing = 0;
        for (std::size_t i = 0; i < columnsA.size(); ++i) {
            const int ga = columnsA[i];
            const int gb = columnsB[i];
            if (evalA.IsKnown(ga) != evalB.IsKnown(gb)) {
                differing = ~TWord(0);
            } else if (evalA.IsKnown(ga)) {
                differing |= evalA.Value(ga) ^ evalB.Value(gb);
            }
        }
        differing &= valid;
        if (differing == 0) {
            continue;
        }
        const int bit = std::countr_zero(differing);
        const std::uint64_t row = first + std::uint64_t(bit);
        std::string inputsLine = "inputs:";
        for (std::size_t i = 0; i < a.inputs.size(); ++i) {
            inputsLine += ' ' + NameOf(*a.inputs[i]) + '=' +
                          (((row >> (a.inputs.size() - 1 - i)) & 1U) != 0 ? '1' : '0');
        }
        out << "differ\n"
            << inputsLine << '\n'
            << OutputLine("A:", evalA, columnsA, a.outputs, bit) << '\n'
            << OutputLine("B:", evalB, columnsB, b.outputs, bit) << '\n';
        return kCliDiffer;
    }
    out << "equivalent\n";
    return kCliOk;
}
