#include "TruthCommands.h"

#include "EquivPair.h"
#include "EquivalenceCheck.h"
#include "MapFile.h"
#include "PageOrder.h"
#include "PrintableText.h"
#include "RunCli.h"
#include "TCircuit.h"
#include "TFileError.h"
#include "TFlatCircuit.h"
#include "TWordEvaluator.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>

namespace {

using TWord = TWordEvaluator::TWord;

// More inputs than this make more rows than anyone reads or waits for, unless asked.
constexpr int kDefaultMaxInputs = 24;
// A row number must fit a 64-bit word.
constexpr int kLargestMaxInputs = 63;
// How long equiv may think about a pair before it says it cannot tell, in seconds.
constexpr double kDefaultTimeout = 60;
constexpr double kLongestTimeout = 1e9;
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

// Reads "--timeout SECONDS": a number of seconds above 0, such as 5 or 0.5.
bool ParseSeconds(const std::string& text, double& seconds) {
    const char* end = text.data() + text.size();
    const auto [stop, status] = std::from_chars(text.data(), end, seconds);
    return status == std::errc() && stop == end && seconds > 0 && seconds <= kLongestTimeout;
}

// The options after a command's files: each a word and its value.
struct TOptions {
    bool allOutputs = false;
    int maxInputs = kDefaultMaxInputs;
    std::string mapPath;
    bool hasMap = false;
    double seconds = kDefaultTimeout;
    std::string timeoutText = std::to_string(int(kDefaultTimeout));
};

// Reads the options from `first` on; false after a usage error was reported. Each option may
// be given once.
bool ParseOptions(const TArguments& args, std::size_t first, bool table, TOptions& options,
                  std::ostream& err, int& status) {
    const std::string command = table ? "table" : "equiv";
    std::vector<std::string> seen;
    for (std::size_t i = first; i < args.size(); ++i) {
        const std::string& word = args[i];
        const bool hasValue = i + 1 < args.size();
        const bool known = table
                               ? (word == "--outputs" || word == "--max-inputs")
                               : (word == "--map" || word == "--max-inputs" || word == "--timeout");
        if (known && std::find(seen.begin(), seen.end(), word) != seen.end()) {
            status = UsageError(
                err, std::string(command).append(": ").append(word).append(" given twice"));
            return false;
        }
        seen.push_back(word);
        if (table && word == "--outputs" && hasValue && args[i + 1] == "all") {
            options.allOutputs = true;
            ++i;
        } else if (!table && word == "--map") {
            if (!hasValue || args[i + 1].empty()) {
                status = UsageError(err, "--map needs a file");
                return false;
            }
            options.mapPath = args[++i];
            options.hasMap = true;
        } else if (!table && word == "--timeout") {
            if (!hasValue || !ParseSeconds(args[i + 1], options.seconds)) {
                status = UsageError(err, "equiv: --timeout takes a number of seconds above 0");
                return false;
            }
            options.timeoutText = args[++i];
        } else if (word == "--max-inputs" && hasValue) {
            // equiv answers for any number of inputs: it takes the option, for scripts
            // written for tables, and has no use for it.
            if (!ParseMaxInputs(args[++i], options.maxInputs)) {
                status = UsageError(err, command + ": --max-inputs takes a number from 1 to " +
                                             std::to_string(kLargestMaxInputs));
                return false;
            }
        } else {
            status = UsageError(
                err, std::string(command).append(": unexpected \"").append(word).append("\""));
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

// A table expected to take more than a minute is announced on `err` before it starts, with
// its number of rows and about how long it takes at this program's rate of writing (about a
// nanosecond a character, and one a gate for every 64 rows).
void WarnOfLongTable(std::size_t inputs, std::size_t outputs, int gates, std::ostream& err) {
    const double rows = std::ldexp(1.0, int(inputs));
    const double lineLength = double(2 * (inputs + outputs) + 2);
    const double seconds = rows * (lineLength + double(gates) / kRowsPerWord) * 1e-9;
    if (seconds <= 60) {
        return;
    }
    const struct {
        double seconds;
        const char* unit;
    } units[] = {{365.25 * 86400, "years"}, {86400, "days"}, {3600, "hours"}, {60, "minutes"}};
    for (const auto& unit : units) {
        if (seconds >= 2 * unit.seconds || unit.seconds == 60) {
            err << "voltrix-cli: table: 2^" << inputs << " rows, about "
                << std::uint64_t(seconds / unit.seconds) << ' ' << unit.unit << " to print them all"
                << std::endl;
            return;
        }
    }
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
    {
        // The check and the count of inputs come from the flat form, which most files that
        // are refused (any large one) never go beyond.
        TFlatCircuit flat;
        if (!LoadFlat(flat, args[0], err)) {
            return kCliBadFileOrUsage;
        }
        if (!PassesCheck(flat, out)) {
            return kCliFaults;
        }
        // Refused by the count alone, before the elements are put in page order.
        if (!WithinLimit(args[0], flat.inputIds.size(), options.maxInputs, err)) {
            return kCliFaults;
        }
    }
    // The page order needs the elements' places: the file again, into records.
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
    WarnOfLongTable(inputs.size(), outputs.size(), circuit.Gates().GetCount(), err);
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
using TSide = TEquivCircuit;

// Every element of the circuit by name.
std::unordered_map<std::string, const TGate*> ElementsByName(const TCircuit& circuit) {
    std::unordered_map<std::string, const TGate*> byName;
    for (const TInput* input : circuit.Inputs()) {
        byName.emplace(NameOf(*input), input);
    }
    for (const TGate* gate : circuit.Gates()) {
        byName.emplace(NameOf(*gate), gate);
    }
    return byName;
}

// The pairs of a map file, each checked against the circuits as its line is read.
struct TMap {
    std::unordered_map<const TGate*, const TGate*> partner; // of A's elements
    bool namesGates = false;
};

bool ReadMap(const std::string& path, const TSide& a, const TSide& b, TMap& map,
             std::ostream& err) {
    const auto namesA = ElementsByName(*a.circuit);
    const auto namesB = ElementsByName(*b.circuit);
    std::unordered_set<const TGate*> takenB;
    const auto take = [&](const TMapPair& pair) -> std::string {
        const auto foundA = namesA.find(pair.a);
        const auto foundB = namesB.find(pair.b);
        const char* problem =
            foundA == namesA.end()                   ? "the first name is not in A"
            : foundB == namesB.end()                 ? "the second name is not in B"
            : map.partner.count(foundA->second) != 0 ? "the first name is paired twice"
            : takenB.count(foundB->second) != 0      ? "the second name is paired twice"
                                                     : nullptr;
        if (problem) {
            return std::string(problem) + " (" + pair.a + ' ' + pair.b + ')';
        }
        map.partner.emplace(foundA->second, foundB->second);
        takenB.insert(foundB->second);
        map.namesGates = map.namesGates || pair.a[0] == 'G';
        return {};
    };
    TFileError error;
    if (!ReadMapFile(path, take, error)) {
        err << error.Text() << '\n';
        return false;
    }
    return true;
}

// Pairs inputs and outputs by the map: every input of A with the input of B the map names,
// and, when the map names gates, those gates as the outputs in A's reading order; otherwise
// the outputs stay paired by reading order.
bool ApplyMap(const std::string& mapPath, const TMap& map, TSide& a, TSide& b, std::ostream& err) {
    std::vector<const TInput*> inputsB;
    for (const TInput* input : a.inputs) {
        const auto found = map.partner.find(input);
        if (found == map.partner.end()) {
            err << PrintableText(mapPath) << ": input " << NameOf(*input) << " of "
                << PrintableText(a.path) << " is not paired\n";
            return false;
        }
        inputsB.push_back(static_cast<const TInput*>(found->second));
    }
    b.inputs = inputsB;
    if (!map.namesGates) {
        return true;
    }
    a.outputs.clear();
    b.outputs.clear();
    for (const TGate* gate : GatesInPageOrder(*a.circuit)) {
        const auto found = map.partner.find(gate);
        if (found != map.partner.end()) {
            a.outputs.push_back(gate);
            b.outputs.push_back(found->second);
        }
    }
    return true;
}

char RunValueChar(const TGate& gate) {
    return gate.m_value == kTrue ? '1' : gate.m_value == kFalse ? '0' : 'X';
}

// A line naming each output with its value after Run: "A: G4=1 G5=0".
std::string OutputLine(const char* label, const std::vector<const TGate*>& outputs) {
    std::string line = label;
    for (const TGate* gate : outputs) {
        line += ' ' + NameOf(*gate) + '=' + RunValueChar(*gate);
    }
    return line;
}

// Runs the side's circuit with its inputs set to the assignment, as the Run command would.
void RunWith(TSide& side, const std::vector<char>& assignment) {
    for (std::size_t i = 0; i < side.inputs.size(); ++i) {
        const_cast<TInput*>(side.inputs[i])->m_value = assignment[i] != 0 ? kTrue : kFalse;
    }
    // The fan-in tables take the input values when they are built.
    side.circuit->Reset();
    side.circuit->Run();
}

} // namespace

int Equiv(const TArguments& args, std::ostream& out, std::ostream& err) {
    TOptions options;
    int status = kCliOk;
    if (!ParseOptions(args, 2, false, options, err, status)) {
        return status;
    }
    TEquivPair pair;
    TSide& a = pair.a;
    TSide& b = pair.b;
    a.path = args[0];
    b.path = args[1];
    pair.ReadAndCheck();
    for (const TSide* side : {&a, &b}) {
        if (!side->read) {
            err << side->readReport;
            return kCliBadFileOrUsage;
        }
    }
    TMap map;
    if (options.hasMap && !ReadMap(options.mapPath, a, b, map, err)) {
        return kCliBadFileOrUsage;
    }
    for (const TSide* side : {&a, &b}) {
        if (!side->passed) {
            out << side->checkReport;
            err << "voltrix-cli: " << side->path << " has faults\n";
            return kCliFaults;
        }
    }
    if (a.inputs.size() != b.inputs.size()) {
        out << "differ: " << PrintableText(a.path) << " has " << a.inputs.size() << " inputs, "
            << PrintableText(b.path) << " has " << b.inputs.size() << '\n';
        return kCliDiffer;
    }
    if (options.hasMap && !ApplyMap(options.mapPath, map, a, b, err)) {
        return kCliBadFileOrUsage;
    }
    if (a.outputs.size() != b.outputs.size()) {
        out << "differ: " << PrintableText(a.path) << " has " << a.outputs.size() << " outputs, "
            << PrintableText(b.path) << " has " << b.outputs.size() << '\n';
        return kCliDiffer;
    }

    const TEquivalenceAnswer answer =
        CheckEquivalence(OrderedSideOf(a), OrderedSideOf(b), options.seconds,
                         TEquivalenceMethod::Automatic, a.graph.get(), b.graph.get());
    if (answer.verdict == TEquivalenceAnswer::TVerdict::Equivalent) {
        out << "equivalent\n";
        return kCliOk;
    }
    if (answer.verdict == TEquivalenceAnswer::TVerdict::Differ) {
        // The assignment is shown as Run evaluates it, so it must tell them apart there too.
        RunWith(a, answer.assignment);
        RunWith(b, answer.assignment);
        bool differs = false;
        for (std::size_t i = 0; i < a.outputs.size(); ++i) {
            differs = differs || a.outputs[i]->m_value != b.outputs[i]->m_value;
        }
        if (differs) {
            std::string inputsLine = "inputs:";
            for (std::size_t i = 0; i < a.inputs.size(); ++i) {
                inputsLine +=
                    ' ' + NameOf(*a.inputs[i]) + '=' + (answer.assignment[i] != 0 ? '1' : '0');
            }
            out << "differ\n"
                << inputsLine << '\n'
                << OutputLine("A:", a.outputs) << '\n'
                << OutputLine("B:", b.outputs) << '\n';
            return kCliDiffer;
        }
        err << "voltrix-cli: the assignment found does not tell the circuits apart when run\n";
    }
    out << "undecided after " << options.timeoutText << " s\n";
    return kCliUndecided;
}
