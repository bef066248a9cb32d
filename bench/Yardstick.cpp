// voltrix_yardstick FILE: a minimal evaluator of sound circuit files, the measure that
// `voltrix-cli run` is timed against. It maps the file, reads only the numbers it needs,
// checks the element counts as Compile does and evaluates the gates in topological order
// (Kahn), then prints what `voltrix-cli run` prints, with the same exit status. It trusts the
// layout of the file: anything it cannot follow is refused with one line and status 2, where
// the real reader names the line and the fault.
#include "CompileCheck.h"
#include "CompileErrorText.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The exit statuses. A faulty circuit and one with no inputs both give 1, a wrong call or a failed
// write gives 2 like an unreadable file, and 3 means the values were printed but at least one gate
// has none.
constexpr int kOk = 0;
constexpr int kFaults = 1;
constexpr int kUnreadable = 2;
constexpr int kUnknownGates = 3;

// The order must match the enum below: Parse stores a word's position here as the gate's kind, and
// Evaluate switches on that number. Moving an entry in only one of them would silently change what
// a gate computes.
constexpr const char* kKindWords[] = {"AND", "OR",  "NAND",   "NOR",
                                      "NOT", "XOR", "BUFFER", "EQUIVALENCE"};
enum : std::uint8_t { kAnd, kOr, kNand, kNor, kNot, kXor, kBuffer, kEquivalence };
// Also the index of "UNKNOWN" in main's kValueWords, after 0 for FALSE and 1 for TRUE.
constexpr std::uint8_t kNoValue = 2;

// Words and numbers of the mapped text, trusting the file's layout.
class TScanner {
public:
    TScanner(const char* p, const char* end) : m_p(p), m_end(end) {}

    // Once cleared, the flag stays cleared, so a caller can read several fields in a row and test
    // it once afterwards.
    bool Ok() const { return m_ok; }

    void SkipLine() {
        // The search is bounded by m_end because the mapped text has no terminating zero. Without
        // a newline the scanner moves to the end.
        const void* lineEnd = std::memchr(m_p, '\n', std::size_t(m_end - m_p));
        m_p = lineEnd ? static_cast<const char*>(lineEnd) + 1 : m_end;
    }

    // The view points into the mapped text and is valid only while the mapping is. At the end of
    // the text it is empty and the scanner is marked as failed.
    std::string_view Word() {
        SkipSpace();
        const char* first = m_p;
        while (m_p != m_end && !IsSpace(*m_p)) {
            ++m_p;
        }
        if (first == m_p) {
            m_ok = false;
        }
        return {first, std::size_t(m_p - first)};
    }

    void SkipWords(int count) {
        for (int i = 0; i < count; ++i) {
            Word();
        }
    }

    int Number() {
        SkipSpace();
        const bool negative = m_p != m_end && *m_p == '-';
        m_p += negative ? 1 : 0;
        const char* first = m_p;
        std::int64_t value = 0;
        // The unsigned subtraction turns characters below '0' into huge values, so one comparison
        // tests both bounds. Stopping after ten digits keeps the sum within 64 bits; an eleventh
        // digit is then caught below as a character that is not a space.
        while (m_p != m_end && unsigned(*m_p - '0') <= 9 && m_p - first < 10) {
            value = value * 10 + (*m_p++ - '0');
        }
        // A number needs at least one digit and must end at a space or at the end of the text: "-"
        // and "12a" both fail, "-12" gives -12.
        if (first == m_p || (m_p != m_end && !IsSpace(*m_p))) {
            m_ok = false;
        }
        return int(negative ? -value : value);
    }

    // A section's heading ("Number of Logical Gates : N") and its rule; the count.
    int SectionCount() {
        // The five words before the count include the colon, which stands alone. The rule after
        // the count is read as one word.
        SkipWords(5);
        const int count = Number();
        Word();
        if (count < 0) {
            m_ok = false;
        }
        // Zero after any failure, so the callers size their arrays to nothing and skip their
        // loops.
        return m_ok ? count : 0;
    }

    bool AtEnd() {
        SkipSpace();
        return m_p == m_end;
    }

private:
    static bool IsSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }
    void SkipSpace() {
        while (m_p != m_end && IsSpace(*m_p)) {
            ++m_p;
        }
    }

    const char* m_p;
    const char* m_end;
    bool m_ok = true;
};

// Parallel arrays: the same index in inputIds and inputValues, or in gateIds and kinds, is the
// same element. Links hold these positions, not ID numbers, which serve only for printing.
struct TCircuitTables {
    std::vector<int> inputIds;
    std::vector<std::uint8_t> inputValues;
    std::vector<int> gateIds;
    std::vector<std::uint8_t> kinds;
    std::vector<int> inputLinkSources, inputLinkTargets;
    std::vector<int> gateLinkSources, gateLinkTargets;
};

// A links section: each link's source and target positions, within the families' sizes;
// the identifier and the `ends` coordinates after them are skipped.
bool ReadLinks(TScanner& in, int sources, int targets, int ends, std::vector<int>& from,
               std::vector<int>& to) {
    const int count = in.SectionCount();
    from.resize(std::size_t(count));
    to.resize(std::size_t(count));
    for (int i = 0; i < count && in.Ok(); ++i) {
        in.Number();
        const int source = in.Number();
        const int target = in.Number();
        in.SkipWords(ends);
        // The only range check on link ends. Check, Evaluate and main index their arrays with
        // these positions without testing them again.
        if (source < 0 || source >= sources || target < 0 || target >= targets) {
            return false;
        }
        from[std::size_t(i)] = source;
        to[std::size_t(i)] = target;
    }
    // Also reached when the scanner failed midway and ended the loop, so the caller must still
    // test Ok().
    return true;
}

// Fills the tables in file order: inputs, gates, input links, gate links. The scanner only moves
// forward, and the links can be checked only once both element counts are known.
bool Parse(TScanner& in, TCircuitTables& c) {
    in.SkipLine();
    in.Word();
    const int inputs = in.SectionCount();
    c.inputIds.resize(std::size_t(inputs));
    c.inputValues.resize(std::size_t(inputs));
    for (int i = 0; i < inputs && in.Ok(); ++i) {
        in.Number();
        c.inputIds[std::size_t(i)] = in.Number();
        in.SkipWords(2);
        // Any word other than TRUE counts as FALSE.
        c.inputValues[std::size_t(i)] = in.Word() == "TRUE" ? 1 : 0;
    }
    const int gates = in.SectionCount();
    c.gateIds.resize(std::size_t(gates));
    c.kinds.resize(std::size_t(gates));
    for (int i = 0; i < gates && in.Ok(); ++i) {
        in.Number();
        c.gateIds[std::size_t(i)] = in.Number();
        in.SkipWords(3);
        const std::string_view word = in.Word();
        const auto* kind = std::find(std::begin(kKindWords), std::end(kKindWords), word);
        if (kind == std::end(kKindWords)) {
            return false;
        }
        c.kinds[std::size_t(i)] = std::uint8_t(kind - std::begin(kKindWords));
    }
    // The operands run left to right, so the input links are consumed before the gate links, and
    // only space may follow the last one.
    return ReadLinks(in, inputs, gates, 2, c.inputLinkSources, c.inputLinkTargets) &&
           ReadLinks(in, gates, gates, 4, c.gateLinkSources, c.gateLinkTargets) && in.Ok() &&
           in.AtEnd();
}

bool CaseInsensitiveLess(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(
        a.begin(), a.end(), b.begin(), b.end(),
        [](unsigned char x, unsigned char y) { return std::tolower(x) < std::tolower(y); });
}

// Each input linked exactly once, each gate with its number of inputs; the fault report
// when not, as Compile gives it.
bool Check(const TCircuitTables& c, const std::vector<std::uint8_t>& fanIn, std::string& out) {
    std::vector<int> linksFrom(c.inputIds.size(), 0);
    for (const int source : c.inputLinkSources) {
        ++linksFrom[std::size_t(source)];
    }
    std::vector<std::string> lines;
    char number[16];
    for (std::size_t i = 0; i < c.inputIds.size(); ++i) {
        // An input with no link and one with several get the same line.
        if (linksFrom[i] != 1) {
            // Padded to at least three digits: 7 is printed as 007, 1234 as it is.
            std::snprintf(number, sizeof number, "%03d", c.inputIds[i]);
            lines.push_back(std::string("The logical input") +
                            (c.inputValues[i] ? " TRUE  " : " FALSE ") + "with ID number " +
                            number + " is not connected to a logical gate");
        }
    }
    for (std::size_t i = 0; i < c.gateIds.size(); ++i) {
        const bool oneInput = c.kinds[i] == kNot || c.kinds[i] == kBuffer;
        if (oneInput ? fanIn[i] != 1 : fanIn[i] < 2) {
            std::snprintf(number, sizeof number, "%03d", c.gateIds[i]);
            std::string line = std::string("The logical gate ") + kKindWords[c.kinds[i]] +
                               " with ID number " + number;
            // A NOT or BUFFER with two or more inputs gets neither ending, so its line stops after
            // the ID number.
            line += fanIn[i] == 0 ? " has no inputs" : fanIn[i] == 1 ? " has only one input" : "";
            lines.push_back(line);
        }
    }
    if (lines.empty()) {
        return true;
    }
    // Lines that differ only in case compare equal; the stable sort keeps those in the order they
    // were found, inputs before gates.
    std::stable_sort(lines.begin(), lines.end(), CaseInsensitiveLess);
    std::snprintf(number, sizeof number, "%03d", int(lines.size()));
    out += std::string(kCompileReportLead) + number + ' ' + kCompileReportTail + '\n';
    for (const std::string& line : lines) {
        out += line + '\n';
    }
    return false;
}

// Kahn's order over the gate links; each gate's value from the count of its TRUE inputs.
// Gates on a loop, and those fed by one, keep no value. Returns how many.
int Evaluate(const TCircuitTables& c, const std::vector<std::uint8_t>& fanIn,
             std::vector<std::uint8_t>& values) {
    const std::size_t n = c.gateIds.size();
    // For each gate, ones counts the TRUE inputs known so far and waiting the gate links whose
    // source has no value yet. Input elements are added at once, so only gate links hold a gate
    // back.
    std::vector<std::uint8_t> ones(n, 0);
    std::vector<std::uint8_t> waiting(n, 0);
    for (std::size_t k = 0; k < c.inputLinkTargets.size(); ++k) {
        ones[std::size_t(c.inputLinkTargets[k])] +=
            c.inputValues[std::size_t(c.inputLinkSources[k])];
    }
    // The targets of gate g will lie in outTargets from outStart[g] up to outStart[g + 1]. With
    // three gates and links 0-1, 0-2 and 1-2, the counts are 0, 2, 1, 0 and their running sums 0,
    // 2, 3, 3: gate 0 owns places 0 and 1, gate 1 owns place 2, gate 2 none.
    std::vector<int> outStart(n + 1, 0);
    for (std::size_t k = 0; k < c.gateLinkSources.size(); ++k) {
        ++outStart[std::size_t(c.gateLinkSources[k]) + 1];
        ++waiting[std::size_t(c.gateLinkTargets[k])];
    }
    for (std::size_t i = 0; i < n; ++i) {
        outStart[i + 1] += outStart[i];
    }
    std::vector<int> outTargets(c.gateLinkSources.size());
    {
        // A copy of the starts that advances as each target is placed, so outStart itself stays
        // intact for the loop below.
        std::vector<int> fill(outStart.begin(), outStart.end() - 1);
        for (std::size_t k = 0; k < c.gateLinkSources.size(); ++k) {
            outTargets[std::size_t(fill[std::size_t(c.gateLinkSources[k])]++)] =
                c.gateLinkTargets[k];
        }
    }
    // Entries are never removed; head walks over them instead. Each gate enters at most once, so
    // the final size is the number of gates evaluated.
    std::vector<int> queue;
    queue.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        if (waiting[i] == 0) {
            queue.push_back(int(i));
        }
    }
    values.assign(n, kNoValue);
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const std::size_t g = std::size_t(queue[head]);
        const int count = fanIn[g];
        const int trues = ones[g];
        int v = 0;
        switch (c.kinds[g]) {
        case kAnd:
            v = trues == count;
            break;
        case kOr:
            v = trues > 0;
            break;
        case kNand:
            v = trues != count;
            break;
        case kNor:
            v = trues == 0;
            break;
        case kNot:
            v = trues == 0;
            break;
        case kXor:
            v = trues & 1;
            break;
        case kBuffer:
            // Check has made sure of exactly one input, so the count is itself 0 or 1.
            v = trues;
            break;
        default:
            // EQUIVALENCE is the opposite of XOR for any number of inputs: two TRUE out of three
            // give TRUE, one or three give FALSE.
            v = (trues & 1) == 0;
            break;
        }
        values[g] = std::uint8_t(v);
        for (int k = outStart[g]; k < outStart[g + 1]; ++k) {
            const std::size_t t = std::size_t(outTargets[std::size_t(k)]);
            ones[t] += std::uint8_t(v);
            // waiting counts links rather than sources, so two links between the same gates are
            // both taken off before the target is queued.
            if (--waiting[t] == 0) {
                queue.push_back(int(t));
            }
        }
    }
    return int(n - queue.size());
}

bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    // write may take only part of the text, so the rest is offered again until all of it is out.
    while (done < text.size()) {
        const ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
        if (wrote <= 0) {
            return false;
        }
        done += std::size_t(wrote);
    }
    return true;
}

int Refuse(const char* path, const char* why) {
    std::fprintf(stderr, "voltrix_yardstick: %s: %s\n", path, why);
    return kUnreadable;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: voltrix_yardstick FILE.vtx\n");
        return kUnreadable;
    }
    const int fd = ::open(argv[1], O_RDONLY | O_CLOEXEC);
    struct stat status {};
    // Only a regular file is accepted, since its reported size is used as the length of the
    // mapping.
    if (fd < 0 || ::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        return Refuse(argv[1], "cannot be opened");
    }
    const std::size_t size = std::size_t(status.st_size);
    const char* text = "";
    // mmap rejects a length of zero, so an empty file is not mapped and is refused below by its
    // size.
    if (size > 0) {
        void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (mapped == MAP_FAILED) {
            return Refuse(argv[1], "cannot be mapped");
        }
        ::madvise(mapped, size, MADV_SEQUENTIAL);
        text = static_cast<const char*>(mapped);
    }
    TScanner scanner(text, text + size);
    TCircuitTables circuit;
    if (size == 0 || !Parse(scanner, circuit)) {
        return Refuse(argv[1], "not a circuit file this evaluator can follow");
    }
    // Links from inputs and from gates both count. Check compares the totals with each kind's
    // needs, and Evaluate uses them for AND and NAND.
    std::vector<std::uint8_t> fanIn(circuit.gateIds.size(), 0);
    for (const int target : circuit.inputLinkTargets) {
        ++fanIn[std::size_t(target)];
    }
    for (const int target : circuit.gateLinkTargets) {
        ++fanIn[std::size_t(target)];
    }
    std::string out;
    // Tested before Check, so a circuit without inputs gets this message alone and no list of
    // faulty gates.
    if (circuit.inputIds.empty()) {
        out = std::string(kNoInputsMessage) + '\n';
        return WriteAll(1, out) ? kFaults : kUnreadable;
    }
    if (!Check(circuit, fanIn, out)) {
        return WriteAll(1, out) ? kFaults : kUnreadable;
    }
    std::vector<std::uint8_t> values;
    const int unknown = Evaluate(circuit, fanIn, values);
    constexpr const char* kValueWords[] = {"FALSE", "TRUE", "UNKNOWN"};
    out.reserve(circuit.gateIds.size() * 24);
    char id[16];
    for (std::size_t i = 0; i < circuit.gateIds.size(); ++i) {
        char* idEnd = std::to_chars(id, id + sizeof id, circuit.gateIds[i]).ptr;
        out += "gate ";
        out.append(id, std::size_t(idEnd - id));
        out += ' ';
        out += kKindWords[circuit.kinds[i]];
        out += ' ';
        out += kValueWords[values[i]];
        out += '\n';
    }
    if (!WriteAll(1, out)) {
        return kUnreadable;
    }
    // Gates without a value are still printed, as UNKNOWN; only the status tells the caller.
    return unknown > 0 ? kUnknownGates : kOk;
}
