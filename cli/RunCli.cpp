#include "RunCli.h"

#include "CircuitFile.h"
#include "CircuitImage.h"
#include "CircuitSvg.h"
#include "CliCommon.h"
#include "CompileCheck.h"
#include "CompileErrorText.h"
#include "FileIo.h"
#include "GateKind.h"
#include "NetlistCommands.h"
#include "PngWriter.h"
#include "TCircuit.h"
#include "TFileError.h"
#include "TFlatCircuit.h"
#include "TSurface.h"
#include "TableTest.h"
#include "TruthCommands.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <new>
#include <ostream>
#include <string>
#include <string_view>

namespace {

using Arguments = TArguments;

struct TCommand {
    const char* name;
    int minArguments;
    int maxArguments;
    const char* synopsis; // how the usage text shows the command line
    const char* summary;
    int (*handler)(const Arguments& args, std::ostream& out, std::ostream& err);
};

void PrintUsage(std::ostream& stream);

std::string MessageOf(const TFileError& error, const std::string& path, const char* fallback) {
    if (!error.message.empty()) {
        return error.Text();
    }
    return path + ": " + fallback;
}

std::string_view ValueWord(int value) {
    if (value == kTrue) {
        return "TRUE";
    }
    return value == kFalse ? "FALSE" : "UNKNOWN";
}

// The word of a gate kind, "?" for none, with its length known, as each line takes one.
std::string_view KindWord(int kind) {
    static const auto words = [] {
        std::array<std::string_view, EQUIVALENCE + 1> all{};
        for (int k = 0; k <= EQUIVALENCE; ++k) {
            all[std::size_t(k)] = GateKindWord(k) ? GateKindWord(k) : "?";
        }
        return all;
    }();
    return kind >= 0 && kind <= EQUIVALENCE ? words[std::size_t(kind)] : "?";
}

// "gate ID KIND VALUE" and a line end, added to the text.
void AppendGateLine(std::string& text, int gateId, int gateKind, int value) {
    char id[16];
    const auto [end, status] = std::to_chars(std::begin(id), std::end(id), gateId);
    (void)status; // an int always fits
    text += "gate ";
    text.append(id, end);
    text += ' ';
    text += KindWord(gateKind);
    text += ' ';
    text += ValueWord(value);
    text += '\n';
}

// Lines for `out`, handed over a large piece at a time.
class TPiecewiseOut {
public:
    explicit TPiecewiseOut(std::ostream& out) : m_out(out) { m_text.reserve(kPiece + 64); }
    TPiecewiseOut(const TPiecewiseOut&) = delete;
    TPiecewiseOut& operator=(const TPiecewiseOut&) = delete;
    ~TPiecewiseOut() { m_out << m_text; }

    std::string& Text() { return m_text; }
    // After each line: the piece goes once it is large.
    void LineDone() {
        if (m_text.size() >= kPiece) {
            m_out << m_text;
            m_text.clear();
        }
    }

private:
    static constexpr std::size_t kPiece = 1 << 16;
    std::ostream& m_out;
    std::string m_text;
};

// Every gate's line in list order.
void PrintGates(std::ostream& out, const TFlatCircuit& circuit,
                const std::vector<std::uint8_t>& values) {
    TPiecewiseOut pieces(out);
    for (std::size_t i = 0; i < values.size(); ++i) {
        AppendGateLine(pieces.Text(), circuit.gateIds[i], circuit.gateKinds[i], values[i]);
        pieces.LineDone();
    }
}

int Check(const Arguments& args, std::ostream& out, std::ostream& err) {
    TFlatCircuit circuit;
    if (!LoadFlat(circuit, args[0], err)) {
        return kCliBadFileOrUsage;
    }
    if (!PassesCheck(circuit, out)) {
        return kCliFaults;
    }
    out << "No errors\n";
    return kCliOk;
}

int Run(const Arguments& args, std::ostream& out, std::ostream& err) {
    TFlatCircuit circuit;
    if (!LoadFlat(circuit, args[0], err)) {
        return kCliBadFileOrUsage;
    }
    if (!PassesCheck(circuit, out)) {
        return kCliFaults;
    }
    std::vector<std::uint8_t> values;
    const int unknown = RunFlatCircuit(circuit, values);
    PrintGates(out, circuit, values);
    return unknown > 0 ? kCliUnknownGates : kCliOk;
}

// Step Over, repeated until it evaluates nothing: each time the last ready gate of the list
// that does not show its value yet.
int Step(const Arguments& args, std::ostream& out, std::ostream& err) {
    TFlatCircuit circuit;
    if (!LoadFlat(circuit, args[0], err)) {
        return kCliBadFileOrUsage;
    }
    if (!PassesCheck(circuit, out)) {
        return kCliFaults;
    }
    int steps = 0;
    TStepStatus last = TStepStatus::Blocked;
    {
        TPiecewiseOut pieces(out);
        last = StepFlatCircuit(circuit, [&](int position, int value) {
            char number[16];
            const auto [end, status] = std::to_chars(std::begin(number), std::end(number), ++steps);
            (void)status; // an int always fits
            pieces.Text().append("step ").append(number, end) += ' ';
            const std::size_t i = std::size_t(position);
            AppendGateLine(pieces.Text(), circuit.gateIds[i], circuit.gateKinds[i], value);
            pieces.LineDone();
        });
    }
    return last == TStepStatus::AllTraversed ? kCliOk : kCliUnknownGates;
}

// Reads a file and writes it again, with the link ends laid out afresh and the title naming
// the new path. The writer replaces OUT only after a complete write.
int Resave(const Arguments& args, std::ostream&, std::ostream& err) {
    TCircuit circuit;
    if (!Load(circuit, args[0], err)) {
        return kCliBadFileOrUsage;
    }
    TFileError error;
    if (SaveToFile(circuit, args[1], &error) != 1) {
        err << MessageOf(error, args[1], "the file could not be written") << '\n';
        return kCliBadFileOrUsage;
    }
    return kCliOk;
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The picture as vector graphics, one unit a pixel of the PNG, written as it is made. Like
// the PNG, the file is replaced only once it is complete.
bool WriteSvg(const TCircuit& circuit, const TSurface& image, const std::string& path,
              std::ostream& err) {
    TFileError error;
    const auto produce = [&](const TByteSink& write) {
        drawing::WriteCircuitSvg(circuit, image, write);
    };
    if (ReplaceFileWith(path, produce, &error) != 1) {
        err << MessageOf(error, path, "the file could not be written") << '\n';
        return false;
    }
    return true;
}

// The picture a freshly opened window shows of the circuit, as a PNG or SVG by the extension
// of OUT; with --run after a Compile and Run that passed, so that every gate shows its value.
int Render(const Arguments& args, std::ostream& out, std::ostream& err) {
    std::string outPath;
    bool run = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--run") {
            run = true;
        } else if (args[i] == "-o" && i + 1 < args.size()) {
            outPath = args[++i];
        } else {
            return UsageError(err, "render: unexpected \"" + args[i] + "\"");
        }
    }
    if (outPath.empty()) {
        return UsageError(err, "render needs -o OUT.png or -o OUT.svg");
    }
    const bool svg = EndsWith(outPath, ".svg");
    if (!svg && !EndsWith(outPath, ".png")) {
        return UsageError(err, "render: OUT must end in .png or .svg, not \"" + outPath + "\"");
    }
    TCircuit circuit;
    if (!Load(circuit, args[0], err)) {
        return kCliBadFileOrUsage;
    }
    int unknown = 0;
    if (run) {
        if (!PassesCheck(circuit, out)) {
            return kCliFaults;
        }
        unknown = RunCircuit(circuit);
    }
    TSurface image;
    std::string error;
    if (!drawing::RenderCircuit(circuit, image, &error)) {
        err << args[0] << ": " << error << '\n';
        return kCliBadFileOrUsage;
    }
    if (svg) {
        if (!WriteSvg(circuit, image, outPath, err)) {
            return kCliBadFileOrUsage;
        }
    } else if (!WritePng(image, outPath, &error)) {
        err << error << '\n';
        return kCliBadFileOrUsage;
    }
    return unknown > 0 ? kCliUnknownGates : kCliOk;
}

int Help(const Arguments&, std::ostream& out, std::ostream&) {
    PrintUsage(out);
    return kCliOk;
}

int Version(const Arguments&, std::ostream& out, std::ostream&) {
    out << "voltrix-cli " << VOLTRIX_VERSION << '\n';
    return kCliOk;
}

// Every command of the tool, in the order the usage text lists them. The counts only bound a
// command's words; one with options of its own reads them in its handler.
constexpr TCommand kCommands[] = {
    {"check", 1, 1, "check FILE", "check the circuit and list its faults", Check},
    {"run", 1, 1, "run FILE", "check, then evaluate every gate and print its value", Run},
    {"step", 1, 1, "step FILE", "check, then Step Over until no gate is ready", Step},
    {"resave", 2, 2, "resave IN OUT", "read IN and write the circuit to OUT", Resave},
    {"render", 3, 4, "render FILE -o OUT [--run]",
     "draw it as a new window shows it, OUT.png or OUT.svg (--run: after Compile and Run)", Render},
    {"table", 1, 5, "table FILE [--outputs all]",
     "check, then print the truth table (up to 24 inputs; --max-inputs N for more)", Table},
    {"equiv", 2, 8, "equiv A B [--map FILE] [--timeout S]",
     "check both, then tell whether they compute the same function (undecided in S s, 60 by "
     "default: exit 5)",
     Equiv},
    {"test", 2, 2, "test FILE TABLE",
     "check, then compare with a table as table prints it, any rows (fail: exit 4)", TestTable},
    {"import", 3, 5, "import NETLIST -o OUT.vtx [--inputs BITS]",
     "lay out a .bench or BLIF netlist as a circuit (BITS: the inputs' values, in order)", Import},
    {"export", 3, 3, "export FILE -o OUT",
     "check, then write the circuit as OUT.v (Verilog), OUT.blif or OUT.bench", Export},
    {"--help", 0, 0, "--help", "show this text", Help},
    {"--version", 0, 0, "--version", "show the version", Version},
};

void PrintUsage(std::ostream& stream) {
    std::size_t width = 0;
    for (const TCommand& command : kCommands) {
        width = std::max(width, std::strlen(command.synopsis));
    }
    stream << "Usage: voltrix-cli COMMAND [ARGUMENTS]\n\nCommands:\n";
    for (const TCommand& command : kCommands) {
        const std::size_t length = std::strlen(command.synopsis);
        stream << "  " << command.synopsis << std::string(width - length + 3, ' ')
               << command.summary << '\n';
    }
    stream
        << "\nExit status: 0 done; 1 the circuit has faults, or too many inputs for a table; 2 a\n"
           "file could not be read or written, or the command line is wrong; 3 some gates never\n"
           "got a value; 4 the circuits differ; 5 equiv could not tell within its time.\n";
}

const TCommand* FindCommand(const std::string& name) {
    for (const TCommand& command : kCommands) {
        if (name == command.name) {
            return &command;
        }
    }
    return nullptr;
}

} // namespace

namespace {

bool LoadWith(TCircuit& circuit, const std::string& path, std::ostream& err, TLinkEnds ends) {
    TFileError error;
    if (LoadFromFile(circuit, path, &error, ends) == 1) {
        return true;
    }
    err << MessageOf(error, path, "the file could not be read") << '\n';
    return false;
}

} // namespace

bool Load(TCircuit& circuit, const std::string& path, std::ostream& err) {
    return LoadWith(circuit, path, err, TLinkEnds::LaidOut);
}

bool LoadForEvaluation(TCircuit& circuit, const std::string& path, std::ostream& err) {
    return LoadWith(circuit, path, err, TLinkEnds::AsStored);
}

bool LoadFlat(TFlatCircuit& circuit, const std::string& path, std::ostream& err) {
    TFileError error;
    if (LoadFlatFromFile(path, circuit, &error) == 1) {
        return true;
    }
    err << MessageOf(error, path, "the file could not be read") << '\n';
    return false;
}

bool PassesCheck(const TFlatCircuit& circuit, std::ostream& out) {
    std::vector<std::string> faults;
    const TCompileOutcome outcome = CheckFlatCircuit(circuit, faults);
    if (outcome == TCompileOutcome::Passed) {
        return true;
    }
    if (outcome == TCompileOutcome::NoInputs) {
        out << kNoInputsMessage << '\n';
        return false;
    }
    out << CompileReportHeading(int(faults.size())) << '\n';
    for (const std::string& line : faults) {
        out << line << '\n';
    }
    return false;
}

bool PassesCheck(TCircuit& circuit, std::ostream& out) {
    const TCompileOutcome outcome = CompileCircuit(circuit);
    if (outcome == TCompileOutcome::Passed) {
        return true;
    }
    if (outcome == TCompileOutcome::NoInputs) {
        out << kNoInputsMessage << '\n';
        return false;
    }
    out << CompileReportHeading(circuit.GetErrorCount()) << '\n';
    for (const std::string& line : SortedCompileErrorLines(circuit)) {
        out << line << '\n';
    }
    return false;
}

int UsageError(std::ostream& err, const std::string& reason) {
    err << "voltrix-cli: " << reason << "\n\n";
    PrintUsage(err);
    return kCliBadFileOrUsage;
}

namespace {

int RunCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) {
        return UsageError(err, "no command given");
    }
    const TCommand* command = FindCommand(args[0]);
    if (!command) {
        return UsageError(err, "unknown command \"" + args[0] + "\"");
    }
    const Arguments own(args.begin() + 1, args.end());
    const int count = static_cast<int>(own.size());
    if (count < command->minArguments || count > command->maxArguments) {
        return UsageError(err, std::string("wrong number of arguments for ") + command->name);
    }
    return command->handler(own, out, err);
}

} // namespace

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // Memory that runs out anywhere in a command ends it with the usual words; a file it was
    // writing is replaced only once complete, so nothing of it is left behind.
    try {
        return RunCommand(args, out, err);
    } catch (const std::bad_alloc&) {
        err << "voltrix-cli: there is not enough memory\n";
        return kCliBadFileOrUsage;
    }
}
