// Any bytes as a netlist, .bench when the first byte is even, BLIF when odd: a netlist that
// reads is built and laid out, its circuit passes the check with no two squares on each other,
// writes and reads back as the same text, and its .bench and BLIF exports read again.
#include "CircuitFile.h"
#include "CompileCheck.h"
#include "NetlistCircuit.h"
#include "NetlistReader.h"
#include "NetlistWriter.h"
#include "TCircuit.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

std::string Written(const TCircuit& circuit) {
    std::ostringstream out;
    WriteCircuit(out, circuit, "fuzz.vtx");
    return out.str();
}

void ExpectReadable(const std::string& text, bool bench) {
    TNetlist netlist;
    TNetlistProblem problem;
    if (!(bench ? ReadBench(text, netlist, problem) : ReadBlif(text, netlist, problem))) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const bool bench = data[0] % 2 == 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    TNetlist netlist;
    TNetlistProblem problem;
    if (!(bench ? ReadBench(text, netlist, problem) : ReadBlif(text, netlist, problem))) {
        if (problem.line <= 0 || problem.message.empty()) {
            std::abort();
        }
        return 0;
    }
    TCircuit circuit;
    std::vector<TNetlistWarning> warnings;
    TNetlistFigures figures;
    if (!BuildNetlistCircuit(netlist, {}, circuit, warnings, figures)) {
        return 0;
    }
    if (circuit.Inputs().GetCount() == 0 && circuit.Gates().GetCount() == 0) {
        return 0;
    }
    // A netlist whose gates read no input, such as a gate that reads itself, becomes a circuit
    // without input elements, which Compile declines to check.
    const bool hasInputs = circuit.Inputs().GetCount() != 0;
    if (CompileCircuit(circuit) !=
        (hasInputs ? TCompileOutcome::Passed : TCompileOutcome::NoInputs)) {
        std::abort();
    }
    for (const TGate* gate : circuit.Gates()) {
        if (gate->m_inputCount > kMaxGateInputs || gate->m_x <= 32 || gate->m_y <= 32) {
            std::abort();
        }
    }
    const std::string first = Written(circuit);
    TCircuit back;
    if (ReadCircuit(first, back) != 1 || Written(back) != first) {
        std::abort();
    }
    if (!hasInputs) {
        return 0;
    }
    ExpectReadable(NetlistText(circuit, TNetlistFormat::Bench, "fuzz"), true);
    ExpectReadable(NetlistText(circuit, TNetlistFormat::Blif, "fuzz"), false);
    return 0;
}
