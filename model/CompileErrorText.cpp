/*
 * Turns the entries of a circuit's fault table into English sentences. An entry names its element
 * by family and identifier, so the element is looked up to supply the rest, such as a gate's input
 * count or an input's value. The sentences come out in table order; sorting is a separate step,
 * open also to callers that hold only the sentences.
 */
#include "CompileErrorText.h"

#include "TCircuit.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <unordered_map>

namespace {

// Built once for a report, so that a fault costs a hash lookup instead of a walk through the list.
// The map borrows the records and must not outlive them.
template <class T> std::unordered_map<int, const T*> ById(const TList<T>& list) {
    std::unordered_map<int, const T*> index;
    index.reserve(std::size_t(list.GetCount()));
    for (const T* record : list) {
        index.emplace(record->m_id, record); // the first of an identifier wins, as a lookup does
    }
    return index;
}

std::string GateLine(const TGate& gate, int code) {
    return GateFaultLine(gate.m_kind, gate.m_id, gate.m_inputCount, code);
}

std::string InputLine(const TInput& input) {
    return InputFaultLine(input.m_id, input.m_value);
}

bool CaseInsensitiveLess(const std::string& a, const std::string& b) {
    // The unsigned char parameters keep bytes above 127 from reaching tolower as negative values,
    // where its behaviour is undefined.
    return std::lexicographical_compare(
        a.begin(), a.end(), b.begin(), b.end(),
        [](unsigned char x, unsigned char y) { return std::tolower(x) < std::tolower(y); });
}

} // namespace

std::string GateFaultLine(int kind, int id, int inputCount, int code) {
    std::string line = "The logical gate ";
    line += GateKindWord(kind) ? GateKindWord(kind) : "";
    line += " with ID number " + ThreeDigits(id);
    // With any other count or code the sentence stops after the identifier.
    if (code == kWrongInputCount && inputCount == 0) {
        line += " has no inputs";
    } else if (code == kWrongInputCount && inputCount == 1) {
        line += " has only one input";
    }
    return line;
}

std::string InputFaultLine(int id, int value) {
    return std::string("The logical input") + (value == kTrue ? " TRUE  " : " FALSE ") +
           "with ID number " + ThreeDigits(id) + " is not connected to a logical gate";
}

void SortCompileErrorLines(std::vector<std::string>& lines) {
    // Stable, so lines that differ only in case keep the order they came in.
    std::stable_sort(lines.begin(), lines.end(), CaseInsensitiveLess);
}

std::string ThreeDigits(int number) {
    // Room for any 32-bit int: at most eleven characters and the terminator. 7 gives 007, and 1234
    // keeps its four digits.
    char text[16];
    std::snprintf(text, sizeof text, "%03d", number);
    return text;
}

std::string CompileReportHeading(int errorCount) {
    return kCompileReportLead + ThreeDigits(errorCount) + ' ' + kCompileReportTail;
}

std::vector<std::string> CompileErrorLines(const TCircuit& circuit) {
    const auto gates = ById(circuit.Gates());
    const auto inputs = ById(circuit.Inputs());
    std::vector<std::string> lines;
    lines.reserve(std::size_t(circuit.GetErrorCount()));
    for (int i = 0; i < circuit.GetErrorCount(); ++i) {
        const TCompileError& entry = circuit.GetError(i);
        if (entry.elementKind != kInputFamily) {
            const auto gate = gates.find(entry.elementId);
            // An entry whose gate is not in the circuit is passed over, so there can be fewer
            // lines than entries.
            if (gate != gates.end()) {
                lines.push_back(GateLine(*gate->second, entry.code));
            }
        } else {
            const auto input = inputs.find(entry.elementId);
            if (input != inputs.end()) {
                lines.push_back(InputLine(*input->second));
            }
        }
    }
    return lines;
}

std::vector<std::string> SortedCompileErrorLines(const TCircuit& circuit) {
    std::vector<std::string> lines = CompileErrorLines(circuit);
    SortCompileErrorLines(lines);
    return lines;
}
