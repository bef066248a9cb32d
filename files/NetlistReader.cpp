// Reading .bench and BLIF netlists into signals and gates.
#include "NetlistReader.h"

#include <algorithm>
#include <array>
#include <functional>
#include <set>
#include <string>
#include <unordered_map>

namespace {

// Turns the text of a netlist into signals, gates and port lists. A splitter hands numbered lines
// to one of two readers, one for each format. Both turn names into signal numbers through a shared
// signal table, which notes the lines of definitions and uses. The .bench reader makes at most one
// gate from a line, while the BLIF reader gathers the rows of a cover and emits its gates once the
// next command or the end of the text closes it. A malformed line stops the reading at once;
// doubled and missing definitions are reported by a final check, since a signal may be used before
// the line that defines it.
struct TNameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const {
        return std::hash<std::string_view>{}(name);
    }
};

// The carriage return counts as blank, so lines ending in CR LF lose it when trimmed. The line
// feed is not listed because the text is already split there.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Changes only the letters a to z, whatever the locale, and leaves other bytes as they are.
std::string Upper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') {
            c = char(c - 'a' + 'A');
        }
    }
    return upper;
}

std::string Quoted(std::string_view name) {
    return "\"" + std::string(name) + "\"";
}

// The signals by name, with the line each was defined on and first used on, so that the
// reader can name the earliest fault once the whole file is read.
class TSignalTable {
public:
    // Line lists are indexed by signal number, in step with the netlist's names. That holds only
    // if the netlist has no signals when the table is made and gains them through this table
    // alone.
    explicit TSignalTable(TNetlist& netlist) : m_netlist(netlist) {}

    // Room for about this many signals, so that a large netlist is not rehashed as it grows.
    void Reserve(std::size_t signals) {
        m_byName.reserve(signals);
        m_netlist.names.reserve(signals);
        m_definedAt.reserve(signals);
        m_firstUse.reserve(signals);
    }

    // Gives the same number for the same name, adding the signal on first sight. A new signal
    // starts with both lines at 0, neither defined nor used; the caller must follow with Define or
    // Use.
    int Intern(std::string_view name) {
        // The transparent hash and equality let the lookup take the view itself, so a string is
        // built only for a new name.
        const auto found = m_byName.find(name);
        if (found != m_byName.end()) {
            return found->second;
        }
        const int signal = m_netlist.AddSignal(std::string(name));
        m_byName.emplace(std::string(name), signal);
        m_definedAt.push_back(0);
        m_firstUse.push_back(0);
        return signal;
    }

    // A signal of the reader's own, defined where it is made.
    int Anonymous(int line) {
        const int signal = m_netlist.AddSignal("");
        m_definedAt.push_back(line);
        m_firstUse.push_back(0);
        return signal;
    }

    // The first definition keeps its line. A second one does not stop the reading: it is only
    // recorded, and Check reports it at the end. As lines arrive in rising order, keeping just the
    // first such record keeps the earliest.
    void Define(int signal, int line) {
        int& at = m_definedAt[std::size_t(signal)];
        if (at == 0) {
            at = line;
            return;
        }
        if (m_doubled.line == 0) {
            m_doubled.line = line;
            m_doubled.message = Quoted(m_netlist.names[std::size_t(signal)]) +
                                " is defined twice (first on line " + std::to_string(at) + ")";
        }
    }

    void Use(int signal, int line) {
        int& first = m_firstUse[std::size_t(signal)];
        if (first == 0) {
            first = line;
        }
    }

    // The earliest of a second definition and a use of a signal never defined.
    bool Check(TNetlistProblem& problem) const {
        TNetlistProblem undefined;
        for (std::size_t s = 0; s < m_definedAt.size(); ++s) {
            if (m_definedAt[s] == 0 && m_firstUse[s] != 0 &&
                (undefined.line == 0 || m_firstUse[s] < undefined.line)) {
                undefined.line = m_firstUse[s];
                undefined.message = Quoted(m_netlist.names[s]) + " is used and never defined";
            }
        }
        if (m_doubled.line != 0 && (undefined.line == 0 || m_doubled.line <= undefined.line)) {
            problem = m_doubled;
            return false;
        }
        if (undefined.line != 0) {
            problem = undefined;
            return false;
        }
        return true;
    }

private:
    TNetlist& m_netlist;
    std::unordered_map<std::string, int, TNameHash, std::equal_to<>> m_byName;
    std::vector<int> m_definedAt; // 0 while not defined
    std::vector<int> m_firstUse;  // 0 while not used
    TNetlistProblem m_doubled;
};

// Returns false in every case, so that a caller can fill in the problem and leave in one
// statement.
bool Fail(TNetlistProblem& problem, int line, std::string message) {
    problem.line = line;
    problem.message = std::move(message);
    return false;
}

// Calls onLine(number, text) for each line, numbered from 1, without its line end.
template <class OnLine> bool ForEachLine(std::string_view text, OnLine onLine) {
    int number = 0;
    while (!text.empty()) {
        ++number;
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        if (!onLine(number, line)) {
            return false;
        }
        if (end == std::string_view::npos) {
            break;
        }
        text.remove_prefix(end + 1);
    }
    return true;
}

std::string_view WithoutComment(std::string_view line) {
    return Trim(line.substr(0, line.find('#')));
}

// ---- .bench ----

bool IsBenchName(std::string_view name) {
    return !name.empty() && std::none_of(name.begin(), name.end(), [](char c) {
        return IsBlank(c) || c == '(' || c == ')' || c == ',' || c == '=';
    });
}

struct TBenchKind {
    const char* word;
    TNetKind kind;
};

constexpr std::array<TBenchKind, 9> kBenchKinds = {{
    {"AND", TNetKind::And},
    {"NAND", TNetKind::Nand},
    {"OR", TNetKind::Or},
    {"NOR", TNetKind::Nor},
    {"XOR", TNetKind::Xor},
    {"XNOR", TNetKind::Xnor},
    {"NOT", TNetKind::Not},
    {"BUFF", TNetKind::Buffer},
    {"BUF", TNetKind::Buffer},
}};

// Words of the sequential parts that .bench files of benchmark suites hold.
constexpr std::array<const char*, 10> kSequentialWords = {"DFF", "DFFR", "DFFS", "DFFRS", "SDFF",
                                                          "TFF", "JKFF", "FF",   "LATCH", "DLATCH"};

constexpr const char* kBenchShape = "expected INPUT(name), OUTPUT(name) or name = KIND(inputs)";

// "(inside)" at the end of the text: the inside, or false.
bool Parenthesised(std::string_view text, std::string_view& inside) {
    text = Trim(text);
    if (text.size() < 2 || text.front() != '(' || text.back() != ')') {
        return false;
    }
    inside = Trim(text.substr(1, text.size() - 2));
    return true;
}

class TBenchReader {
public:
    TBenchReader(TNetlist& netlist, TNetlistProblem& problem, std::size_t lines)
        : m_netlist(netlist), m_problem(problem), m_signals(netlist) {
        // A line defines one signal at most.
        m_signals.Reserve(lines);
        m_netlist.gates.reserve(lines);
    }

    // The first equals sign decides the form: without one the line must be a port, with one a
    // gate. Another one further right ends up in a name or a kind and fails there.
    bool Line(int number, std::string_view line) {
        line = WithoutComment(line);
        if (line.empty()) {
            return true;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            return Port(number, line);
        }
        return Gate(number, Trim(line.substr(0, equals)), Trim(line.substr(equals + 1)));
    }

    bool Finish() { return m_signals.Check(m_problem); }

private:
    // INPUT defines its signal and OUTPUT merely uses it, so an output that nothing drives is
    // found by the final check. The line lists grow together with the port lists, entry for entry.
    bool Port(int number, std::string_view line) {
        const std::size_t open = line.find('(');
        std::string_view name;
        if (open == std::string_view::npos || !Parenthesised(line.substr(open), name) ||
            !IsBenchName(name)) {
            return Fail(m_problem, number, kBenchShape);
        }
        const std::string word = Upper(Trim(line.substr(0, open)));
        const int signal = m_signals.Intern(name);
        if (word == "INPUT") {
            m_signals.Define(signal, number);
            m_netlist.inputs.push_back(signal);
            m_netlist.inputLines.push_back(number);
            return true;
        }
        if (word == "OUTPUT") {
            m_signals.Use(signal, number);
            m_netlist.outputs.push_back(signal);
            m_netlist.outputLines.push_back(number);
            return true;
        }
        return Fail(m_problem, number, kBenchShape);
    }

    bool Gate(int number, std::string_view target, std::string_view call) {
        const std::size_t open = call.find('(');
        std::string_view arguments;
        if (!IsBenchName(target) || open == std::string_view::npos ||
            !Parenthesised(call.substr(open), arguments)) {
            return Fail(m_problem, number, kBenchShape);
        }
        // Kinds are compared in upper case, so nand(a, b) reads like NAND(a, b); signal names keep
        // their case.
        const std::string word = Upper(Trim(call.substr(0, open)));
        if (word.empty()) {
            return Fail(m_problem, number, kBenchShape);
        }
        const auto* const kind = std::find_if(kBenchKinds.begin(), kBenchKinds.end(),
                                              [&](const TBenchKind& k) { return word == k.word; });
        if (kind == kBenchKinds.end()) {
            const bool sequential = std::any_of(kSequentialWords.begin(), kSequentialWords.end(),
                                                [&](const char* w) { return word == w; });
            if (sequential) {
                return Fail(m_problem, number, word + " is not combinational");
            }
            return Fail(m_problem, number, "unknown gate kind " + Quoted(word));
        }
        TNetGate gate;
        gate.kind = kind->kind;
        gate.line = number;
        // Takes one name per round up to the next comma. Empty parentheses skip the loop and leave
        // the count check below to refuse them.
        while (!arguments.empty()) {
            const std::size_t comma = arguments.find(',');
            const std::string_view name = Trim(arguments.substr(0, comma));
            if (!IsBenchName(name)) {
                return Fail(m_problem, number, kBenchShape);
            }
            gate.inputs.push_back(m_signals.Intern(name));
            m_signals.Use(gate.inputs.back(), number);
            if (comma == std::string_view::npos) {
                break;
            }
            arguments.remove_prefix(comma + 1);
            // Without this test AND(a,) would pass as AND(a): the rest after the last comma is
            // empty and the loop would simply end.
            if (Trim(arguments).empty()) {
                return Fail(m_problem, number, kBenchShape);
            }
        }
        // NOT and the buffers take exactly one input; the other kinds take one or more, so AND(a)
        // is accepted.
        const bool oneInput = gate.kind == TNetKind::Not || gate.kind == TNetKind::Buffer;
        if (gate.inputs.empty() || (oneInput && gate.inputs.size() != 1)) {
            return Fail(m_problem, number,
                        word + (oneInput ? " takes one input, not " : " needs inputs, not ") +
                            std::to_string(gate.inputs.size()));
        }
        gate.output = m_signals.Intern(target);
        m_signals.Define(gate.output, number);
        m_netlist.gates.push_back(std::move(gate));
        return true;
    }

    TNetlist& m_netlist;
    TNetlistProblem& m_problem;
    TSignalTable m_signals;
};

// ---- BLIF ----

std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    while (true) {
        line = Trim(line);
        if (line.empty()) {
            return words;
        }
        const auto* const end =
            std::find_if(line.begin(), line.end(), [](char c) { return IsBlank(c); });
        const std::size_t length = std::size_t(end - line.begin());
        words.push_back(line.substr(0, length));
        line.remove_prefix(length);
    }
}

struct TLiteral {
    int signal;
    bool positive;

    // Ordering by signal first puts a signal's two literals side by side in a sorted cube, the
    // negative one first. Row relies on this to spot repeats and contradictions by comparing
    // neighbours.
    friend bool operator<(const TLiteral& a, const TLiteral& b) {
        return a.signal != b.signal ? a.signal < b.signal : a.positive < b.positive;
    }
    friend bool operator==(const TLiteral&, const TLiteral&) = default;
};

// A .names block while its rows are read.
struct TCover {
    int line = 0;
    std::vector<int> inputs;
    int output = -1;
    int outputBit = -1; // 1 on-set rows, 0 off-set rows, -1 no row yet
    std::vector<std::vector<TLiteral>> cubes;
    bool tautology = false; // a row of don't-cares only
};

// Covers of XOR and its complement are recognised up to this many inputs (2^(n-1) rows).
constexpr std::size_t kWidestParityCover = 6;

constexpr std::array<const char*, 6> kSequentialCommands = {".latch", ".mlatch", ".subckt",
                                                            ".gate",  ".clock",  ".start_kiss"};

class TBlifReader {
public:
    TBlifReader(TNetlist& netlist, TNetlistProblem& problem)
        : m_netlist(netlist), m_problem(problem), m_signals(netlist) {}

    // One line with its continuations joined.
    bool Line(int number, std::string_view line) {
        if (m_ended) {
            return true;
        }
        const std::vector<std::string_view> words = Words(line);
        if (words.empty()) {
            return true;
        }
        if (words[0].front() != '.') {
            return Row(number, words);
        }
        // Must come before the command is handled, because .names overwrites m_cover and the gates
        // of the cover before it would be lost.
        if (!FinishCover()) {
            return false;
        }
        const std::string_view command = words[0];
        if (command == ".model") {
            if (m_sawModel) {
                return Fail(m_problem, number,
                            "a second .model: only netlists of one model can be read");
            }
            m_sawModel = true;
            m_netlist.model = words.size() > 1 ? std::string(words[1]) : std::string();
            return true;
        }
        if (command == ".inputs" || command == ".outputs") {
            const bool inputs = command == ".inputs";
            for (std::size_t i = 1; i < words.size(); ++i) {
                const int signal = m_signals.Intern(words[i]);
                if (inputs) {
                    m_signals.Define(signal, number);
                    m_netlist.inputs.push_back(signal);
                    m_netlist.inputLines.push_back(number);
                } else {
                    m_signals.Use(signal, number);
                    m_netlist.outputs.push_back(signal);
                    m_netlist.outputLines.push_back(number);
                }
            }
            return true;
        }
        if (command == ".names") {
            if (words.size() < 2) {
                return Fail(m_problem, number, ".names needs at least its output's name");
            }
            // A fresh cover clears the rows, the output bit and the tautology mark of the one
            // before.
            m_cover = TCover{};
            m_cover.line = number;
            m_inCover = true;
            // The last name is the output and those before it the inputs, so ".names f" has no
            // inputs and describes a constant.
            for (std::size_t i = 1; i + 1 < words.size(); ++i) {
                m_cover.inputs.push_back(m_signals.Intern(words[i]));
                m_signals.Use(m_cover.inputs.back(), number);
            }
            m_cover.output = m_signals.Intern(words.back());
            m_signals.Define(m_cover.output, number);
            return true;
        }
        if (command == ".end" || command == ".exdc") {
            m_ended = true; // what follows is another model or the don't-care network
            return true;
        }
        const bool sequential = std::any_of(kSequentialCommands.begin(), kSequentialCommands.end(),
                                            [&](const char* c) { return command == c; });
        if (sequential) {
            return Fail(m_problem, number, std::string(command) + " is not combinational");
        }
        return Fail(m_problem, number, "unknown BLIF command " + Quoted(command));
    }

    // The last cover may still be open when the text ends without .end, so it is closed before the
    // signals are checked.
    bool Finish() { return FinishCover() && m_signals.Check(m_problem); }

private:
    bool Row(int number, const std::vector<std::string_view>& words) {
        if (!m_inCover) {
            return Fail(m_problem, number, "a cover row outside .names");
        }
        const std::size_t width = m_cover.inputs.size();
        const std::string_view plane = width == 0 ? std::string_view() : words[0];
        const std::string_view out = words.back();
        // With inputs a row has two words, the plane and the output; without inputs it is the
        // output alone. The plane must be one word: for two inputs "11 1" fits and "1 1 1" does
        // not.
        const bool shaped = words.size() == (width == 0 ? 1U : 2U) && plane.size() == width &&
                            std::all_of(plane.begin(), plane.end(),
                                        [](char c) { return c == '0' || c == '1' || c == '-'; }) &&
                            (out == "0" || out == "1");
        if (!shaped) {
            return Fail(m_problem, number,
                        "a cover row is " + std::to_string(width) +
                            " input columns of 0, 1 or - and an output of 0 or 1");
        }
        const int bit = out == "1" ? 1 : 0;
        if (m_cover.outputBit != -1 && m_cover.outputBit != bit) {
            return Fail(m_problem, number,
                        "a cover mixes on-set rows (output 1) and off-set rows (output 0)");
        }
        // Set before the row can be dropped as contradictory, so that FinishCover can tell a cover
        // without rows from one whose rows cover nothing.
        m_cover.outputBit = bit;
        std::vector<TLiteral> cube;
        for (std::size_t i = 0; i < width; ++i) {
            if (plane[i] != '-') {
                cube.push_back(TLiteral{m_cover.inputs[i], plane[i] == '1'});
            }
        }
        // The same signal may stand in several columns. Sorting and removing repeats leaves one
        // literal for each value asked of it, so for ".names a a f" the row "11 1" becomes just a.
        std::sort(cube.begin(), cube.end());
        cube.erase(std::unique(cube.begin(), cube.end()), cube.end());
        for (std::size_t i = 1; i < cube.size(); ++i) {
            if (cube[i].signal == cube[i - 1].signal) {
                return true; // a signal both 0 and 1: the row covers nothing
            }
        }
        if (cube.empty()) {
            m_cover.tautology = true;
        }
        m_cover.cubes.push_back(std::move(cube));
        return true;
    }

    // Every gate made from a cover carries the line of its .names command, helper gates included.
    void Emit(TNetKind kind, std::vector<int> inputs, int output) {
        TNetGate gate;
        gate.kind = kind;
        gate.inputs = std::move(inputs);
        gate.output = output;
        gate.line = m_cover.line;
        m_netlist.gates.push_back(std::move(gate));
    }

    // The signal of NOT s, one NOT gate per signal however many covers ask for it.
    int NotOf(int signal) {
        const auto found = m_nots.find(signal);
        if (found != m_nots.end()) {
            return found->second;
        }
        const int negated = m_signals.Anonymous(m_cover.line);
        Emit(TNetKind::Not, {signal}, negated);
        m_nots.emplace(signal, negated);
        return negated;
    }

    static bool AllNegative(const std::vector<TLiteral>& cube) {
        return std::none_of(cube.begin(), cube.end(), [](const TLiteral& l) { return l.positive; });
    }

    static std::vector<int> SignalsOf(const std::vector<TLiteral>& cube) {
        std::vector<int> signals;
        signals.reserve(cube.size());
        for (const TLiteral& literal : cube) {
            signals.push_back(literal.signal);
        }
        return signals;
    }

    // May emit NOT gates as it goes. Callers use it as an argument of Emit, so those gates enter
    // the list before the gate they feed.
    std::vector<int> LiteralSignals(const std::vector<TLiteral>& cube) {
        std::vector<int> signals;
        signals.reserve(cube.size());
        for (const TLiteral& literal : cube) {
            signals.push_back(literal.positive ? literal.signal : NotOf(literal.signal));
        }
        return signals;
    }

    // One cube as a signal of its own: a literal, a NOR of negative literals or an AND.
    int Term(const std::vector<TLiteral>& cube) {
        if (cube.size() == 1) {
            return cube[0].positive ? cube[0].signal : NotOf(cube[0].signal);
        }
        const int term = m_signals.Anonymous(m_cover.line);
        if (AllNegative(cube)) {
            Emit(TNetKind::Nor, SignalsOf(cube), term);
        } else {
            Emit(TNetKind::And, LiteralSignals(cube), term);
        }
        return term;
    }

    // Keeps the order of first appearance, so the gate's pins follow the .names line.
    std::vector<int> DistinctInputs() const {
        std::vector<int> inputs;
        for (const int signal : m_cover.inputs) {
            if (std::find(inputs.begin(), inputs.end(), signal) == inputs.end()) {
                inputs.push_back(signal);
            }
        }
        return inputs;
    }

    // 1 when the rows are exactly the assignments of the (two or more) inputs with an odd
    // number of ones, 0 when exactly those with an even number, else -1.
    int Parity() const {
        const std::size_t n = DistinctInputs().size();
        const auto& cubes = m_cover.cubes;
        if (n < 2 || n > kWidestParityCover || cubes.size() != (std::size_t(1) << (n - 1))) {
            return -1;
        }
        std::vector<std::vector<TLiteral>> rows = cubes;
        std::sort(rows.begin(), rows.end());
        if (std::adjacent_find(rows.begin(), rows.end()) != rows.end()) {
            return -1;
        }
        int parity = -1;
        for (const auto& row : rows) {
            if (row.size() != n) {
                return -1;
            }
            const int ones = int(std::count_if(row.begin(), row.end(),
                                               [](const TLiteral& l) { return l.positive; }));
            if (parity != -1 && ones % 2 != parity) {
                return -1;
            }
            parity = ones % 2;
        }
        return parity;
    }

    // The cover as gates: the OR of its cubes, negated for an off-set.
    bool FinishCover() {
        if (!m_inCover) {
            return true;
        }
        m_inCover = false;
        // True also for a cover without rows, where outputBit is still -1; the constant case below
        // handles that one by itself.
        const bool on = m_cover.outputBit != 0;
        const int f = m_cover.output;
        // A row given twice is one row.
        std::set<std::vector<TLiteral>> seen;
        auto& all = m_cover.cubes;
        all.erase(std::remove_if(all.begin(), all.end(),
                                 [&](const auto& cube) { return !seen.insert(cube).second; }),
                  all.end());
        const auto& cubes = m_cover.cubes;
        // Rows may exist and yet leave no cube, when each asks a signal to be both 0 and 1. Then
        // the set is empty: an on-set gives constant 0, an off-set constant 1.
        if (m_cover.outputBit == -1 || cubes.empty() || m_cover.tautology) {
            // No row: never true. A row of don't-cares: always the row's output.
            const bool value = m_cover.tautology ? on : (m_cover.outputBit == -1 ? false : !on);
            Emit(value ? TNetKind::Const1 : TNetKind::Const0, {}, f);
            return true;
        }
        if (const int parity = Parity(); parity >= 0) {
            // Every row of one parity: an XOR, or its complement, of the inputs.
            const bool odd = (parity == 1) == on;
            Emit(odd ? TNetKind::Xor : TNetKind::Xnor, DistinctInputs(), f);
            return true;
        }
        if (cubes.size() == 1) {
            const std::vector<TLiteral>& cube = cubes[0];
            if (cube.size() == 1) {
                // The output follows the input when literal and output bit agree: "1 1" and "0 0"
                // give a buffer, "0 1" and "1 0" a NOT.
                Emit(cube[0].positive == on ? TNetKind::Buffer : TNetKind::Not, {cube[0].signal},
                     f);
            } else if (AllNegative(cube)) {
                // Negative literals alone need no NOT gates: "00 1" is NOR(a, b) and "00 0" is
                // OR(a, b).
                Emit(on ? TNetKind::Nor : TNetKind::Or, SignalsOf(cube), f);
            } else {
                // A mixed cube gets NOT gates for its negative literals: "10 1" becomes AND(a, NOT
                // b), and "10 0" the NAND of the same two signals.
                Emit(on ? TNetKind::And : TNetKind::Nand, LiteralSignals(cube), f);
            }
            return true;
        }
        const bool negatedLiterals =
            std::all_of(cubes.begin(), cubes.end(), [](const std::vector<TLiteral>& cube) {
                return cube.size() == 1 && !cube[0].positive;
            });
        if (negatedLiterals) {
            // !a + !b is NAND(a, b); its complement AND(a, b).
            std::vector<int> signals;
            signals.reserve(cubes.size());
            for (const auto& cube : cubes) {
                signals.push_back(cube[0].signal);
            }
            Emit(on ? TNetKind::Nand : TNetKind::And, std::move(signals), f);
            return true;
        }
        std::vector<int> terms;
        terms.reserve(cubes.size());
        for (const auto& cube : cubes) {
            terms.push_back(Term(cube));
        }
        // The rows "11- 1" and "--1 1" over a, b and c give OR(AND(a, b), c); with output 0 the
        // last gate is a NOR.
        Emit(on ? TNetKind::Or : TNetKind::Nor, std::move(terms), f);
        return true;
    }

    TNetlist& m_netlist;
    TNetlistProblem& m_problem;
    TSignalTable m_signals;
    TCover m_cover;
    bool m_inCover = false;
    bool m_sawModel = false;
    bool m_ended = false;
    // Maps a signal to the output of its NOT gate, across all covers of the netlist.
    std::unordered_map<int, int> m_nots;
};

} // namespace

// On failure the netlist keeps what was read up to that point, so its contents count only when
// true is returned.
bool ReadBench(std::string_view text, TNetlist& netlist, TNetlistProblem& problem) {
    // One more than the line feeds, as the last line may lack one; this bounds both the signals
    // defined and the gates.
    TBenchReader reader(netlist, problem,
                        std::size_t(std::count(text.begin(), text.end(), '\n')) + 1);
    if (!ForEachLine(
            text, [&](int number, std::string_view line) { return reader.Line(number, line); })) {
        return false;
    }
    return reader.Finish();
}

bool ReadBlif(std::string_view text, TNetlist& netlist, TNetlistProblem& problem) {
    TBlifReader reader(netlist, problem);
    // A line ending in a backslash goes on on the next line; the joined line keeps the number
    // of its first.
    std::string joined;
    // Number of the first line of the group being joined; 0 means that no group is open.
    int first = 0;
    const bool read = ForEachLine(text, [&](int number, std::string_view line) {
        // The comment and trailing blanks go first, so a backslash followed by either still
        // continues the line.
        line = WithoutComment(line);
        if (joined.empty() && first == 0) {
            first = number;
        }
        if (!line.empty() && line.back() == '\\') {
            joined.append(line.substr(0, line.size() - 1));
            // The blank keeps the last word of this line apart from the first of the next.
            joined += ' ';
            return true;
        }
        joined.append(line);
        const bool ok = reader.Line(first, joined);
        joined.clear();
        first = 0;
        return ok;
    });
    if (!read) {
        return false;
    }
    // The text ended on a line with a backslash, so the joined line has not been handed over yet.
    if (first != 0 && !reader.Line(first, joined)) {
        return false;
    }
    return reader.Finish();
}
