/*
 * Carries out two commands that convert between netlist text and circuit files. Import reads a
 * netlist, builds a circuit from it and saves that; Export loads a circuit, checks it and writes
 * it as a netlist. Both take the file to read as args[0], share one option parser and choose the
 * netlist format by the file name's ending. Each step that fails prints its message and returns a
 * status at once, so the output file is written only after the steps before it have passed.
 */
#include "NetlistCommands.h"

#include "CircuitFile.h"
#include "FileIo.h"
#include "NetlistCircuit.h"
#include "NetlistReader.h"
#include "NetlistWriter.h"
#include "RunCli.h"
#include "TCircuit.h"
#include "TFileError.h"

#include <algorithm>
#include <filesystem>
#include <new>
#include <ostream>

namespace {

// The size is compared first because the subtraction is unsigned: for "a.v" and ".blif", 3 - 5
// would wrap to a huge position.
bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The fallback serves a failure that left no message of its own in the error.
std::string FileMessage(const TFileError& error, const std::string& path, const char* fallback) {
    return error.message.empty() ? path + ": " + fallback : error.Text();
}

// "-o OUT" and, where allowed, "--inputs BITS" after the command's file.
bool ParseOptions(const TArguments& args, const std::string& command, bool inputsAllowed,
                  std::string& outPath, std::string& bits, std::ostream& err, int& status) {
    // Starts at 1 because args[0] is the command's file. An option given twice keeps its last
    // value, and one without a value after it is reported as unexpected. `status` is set only when
    // the answer is false.
    for (std::size_t i = 1; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "-o" && hasValue) {
            outPath = args[++i];
        } else if (inputsAllowed && args[i] == "--inputs" && hasValue) {
            bits = args[++i];
            // As an empty word is refused, empty `bits` later means that --inputs was not given.
            if (bits.empty() || !std::all_of(bits.begin(), bits.end(),
                                             [](char c) { return c == '0' || c == '1'; })) {
                status = UsageError(err, "import: --inputs takes a word of 0s and 1s, one a "
                                         "netlist input in its order");
                return false;
            }
        } else {
            status = UsageError(err, command + ": unexpected \"" + args[i] + "\"");
            return false;
        }
    }
    return true;
}

} // namespace

int Import(const TArguments& args, std::ostream& out, std::ostream& err) {
    std::string outPath;
    std::string bits;
    int status = kCliOk;
    if (!ParseOptions(args, "import", true, outPath, bits, err, status)) {
        return status;
    }
    const std::string& path = args[0];
    // The ending alone picks the reader below; the contents are not looked at to tell the formats
    // apart.
    const bool bench = EndsWith(path, ".bench");
    if (!bench && !EndsWith(path, ".blif")) {
        return UsageError(err, "import: NETLIST must end in .bench or .blif, not \"" + path + "\"");
    }
    if (outPath.empty() || !EndsWith(outPath, ".vtx")) {
        return UsageError(err, "import needs -o OUT.vtx");
    }
    try {
        std::string text;
        TFileError error;
        if (ReadWholeFile(path, text, &error) != 1) {
            err << FileMessage(error, path, "the file could not be read") << '\n';
            return kCliBadFileOrUsage;
        }
        TNetlist netlist;
        TNetlistProblem problem;
        if (!(bench ? ReadBench(text, netlist, problem) : ReadBlif(text, netlist, problem))) {
            err << path << ':' << problem.line << ": " << problem.message << '\n';
            return kCliFaults;
        }
        text = std::string();
        if (netlist.inputs.empty() && netlist.gates.empty()) {
            err << path << ": the netlist has no inputs and no gates\n";
            return kCliFaults;
        }
        // The number of inputs is known only once the netlist has been read, so the length of the
        // word is checked here and not with the options. Two bits for a netlist of three inputs
        // stop the import before a circuit is built.
        if (!bits.empty() && bits.size() != netlist.inputs.size()) {
            err << path << ": --inputs gives " << bits.size() << " values for "
                << netlist.inputs.size() << " inputs\n";
            return kCliBadFileOrUsage;
        }
        // One value per netlist input, in order: "10" gives kTrue, kFalse. Without --inputs the
        // list stays empty.
        std::vector<int> values;
        for (const char bit : bits) {
            values.push_back(bit == '1' ? kTrue : kFalse);
        }
        TCircuit circuit;
        std::vector<TNetlistWarning> warnings;
        TNetlistFigures figures;
        if (!BuildNetlistCircuit(netlist, values, circuit, warnings, figures)) {
            err << path << ": there is not enough memory for the circuit\n";
            return kCliBadFileOrUsage;
        }
        // Warnings go to the error stream but do not stop the import or change its status.
        for (const TNetlistWarning& warning : warnings) {
            err << path << ':' << warning.line << ": " << warning.message << '\n';
        }
        if (SaveToFile(circuit, outPath, &error) != 1) {
            err << FileMessage(error, outPath, "the file could not be written") << '\n';
            return kCliBadFileOrUsage;
        }
        // Printed only after the save has succeeded, so this line on the output stream means the
        // file was written.
        out << outPath << ": " << figures.inputs << " inputs, " << figures.gates << " gates in "
            << figures.columns << " columns, " << figures.crossings << " crossings, "
            << figures.width << " x " << figures.height << " pixels\n";
        return kCliOk;
    } catch (const std::bad_alloc&) {
        err << path << ": there is not enough memory for the netlist\n";
        return kCliBadFileOrUsage;
    }
}

int Export(const TArguments& args, std::ostream& out, std::ostream& err) {
    std::string outPath;
    std::string bits;
    int status = kCliOk;
    if (!ParseOptions(args, "export", false, outPath, bits, err, status)) {
        return status;
    }
    // Verilog is set first, so an ending of .v passes through the tests below without a branch of
    // its own. With no -o the path is empty, matches no ending and gets the usage error.
    TNetlistFormat format = TNetlistFormat::Verilog;
    if (EndsWith(outPath, ".blif")) {
        format = TNetlistFormat::Blif;
    } else if (EndsWith(outPath, ".bench")) {
        format = TNetlistFormat::Bench;
    } else if (!EndsWith(outPath, ".v")) {
        return UsageError(err, "export needs -o OUT.v, OUT.blif or OUT.bench");
    }
    TCircuit circuit;
    if (!Load(circuit, args[0], err)) {
        return kCliBadFileOrUsage;
    }
    // The check comes before any writing, so a circuit that does not pass leaves an existing
    // output file as it was.
    if (!PassesCheck(circuit, out)) {
        return kCliFaults;
    }
    // Made from the file name without its directory and last extension: "dir/adder.vtx" hands
    // "adder" to NetlistName.
    const std::string name = NetlistName(std::filesystem::path(args[0]).stem().string());
    TFileError error;
    // The whole text is made in memory before ReplaceFile is called.
    if (ReplaceFile(outPath, NetlistText(circuit, format, name), &error) != 1) {
        err << FileMessage(error, outPath, "the file could not be written") << '\n';
        return kCliBadFileOrUsage;
    }
    return kCliOk;
}
