// Writing a circuit as .vtx text: a readable report that is also the circuit's only stored form.
#include "CircuitFile.h"
#include "CircuitFormat.h"
#include "CircuitText.h"

#include "TCircuit.h"

#include <cassert>
#include <charconv>
#include <initializer_list>
#include <ostream>
#include <string_view>
#include <unordered_map>

namespace {

using TPositions = std::unordered_map<const TGate*, int>;

// Link lines name their ends by list position. Identifiers are unique within a family, so
// the position of the record a link points at is the position of its identifier; one index
// built up front keeps the writer linear however many links there are.
template <class T> TPositions PositionsOf(const TList<T>& list) {
    TPositions positions;
    positions.reserve(std::size_t(list.GetCount()));
    int position = 0;
    for (const T* record : list) {
        positions.emplace(record, position++);
    }
    return positions;
}

int PositionOf(const TPositions& positions, const TGate* element) {
    const auto found = positions.find(element);
    assert(found != positions.end() && "a link points at an element outside the circuit");
    return found == positions.end() ? -1 : found->second;
}

void AppendNumber(std::string& text, int number) {
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, number);
    text.append(digits, result.ptr);
}

// One record line: the fields two spaces apart.
void AppendRecord(std::string& text, std::initializer_list<int> numbers,
                  std::string_view word = {}) {
    const char* separator = "";
    for (const int number : numbers) {
        text += separator;
        AppendNumber(text, number);
        separator = "  ";
    }
    if (!word.empty()) {
        text += separator;
        text += word;
    }
    text += '\n';
}

void AppendSectionHead(std::string& text, std::string_view heading, int count) {
    text += heading;
    text += ' ';
    AppendNumber(text, count);
    text += '\n';
    text.append(kSectionRuleLength, kRuleCharacter);
    text += '\n';
}

std::string_view ValueWord(const TInput& input) {
    assert((input.m_value == kTrue || input.m_value == kFalse) && "an input is TRUE or FALSE");
    return input.m_value == kFalse ? kFalseWord : kTrueWord;
}

const char* KindWord(const TGate& gate) {
    const char* word = GateKindWord(gate.m_kind);
    assert(word && "a gate in the gate list has a gate kind");
    return word ? word : "?";
}

} // namespace

std::string CircuitText(const TCircuit& circuit, const std::string& titlePath) {
    std::string text(kTitlePrefix);
    // The title is one line of plain text whatever the path holds, so that the file reads
    // back and shows no terminal control when it is printed.
    for (const char c : titlePath) {
        const auto byte = static_cast<unsigned char>(c);
        text += byte < 0x20 || byte == 0x7F ? '?' : c;
    }
    text += '\n';
    text.append(kTitleRuleLength, kRuleCharacter);
    text += "\n\n";

    AppendSectionHead(text, kInputsHeading, circuit.Inputs().GetCount());
    int position = 0;
    for (const TInput* input : circuit.Inputs()) {
        AppendRecord(text, {position++, input->m_id, input->m_x, input->m_y}, ValueWord(*input));
    }
    text += '\n';

    AppendSectionHead(text, kGatesHeading, circuit.Gates().GetCount());
    position = 0;
    for (const TGate* gate : circuit.Gates()) {
        AppendRecord(text, {position++, gate->m_id, gate->m_inputCount, gate->m_x, gate->m_y},
                     KindWord(*gate));
    }
    text += '\n';

    const TPositions inputPositions = PositionsOf(circuit.Inputs());
    const TPositions gatePositions = PositionsOf(circuit.Gates());

    AppendSectionHead(text, kInputLinksHeading, circuit.InputLinks().GetCount());
    for (const TInputLink* link : circuit.InputLinks()) {
        AppendRecord(text, {link->m_id, PositionOf(inputPositions, link->m_source),
                            PositionOf(gatePositions, link->m_target), link->m_endX, link->m_endY});
    }
    text += '\n';

    AppendSectionHead(text, kGateLinksHeading, circuit.GateLinks().GetCount());
    for (const TGateLink* link : circuit.GateLinks()) {
        AppendRecord(text, {link->m_id, PositionOf(gatePositions, link->m_source),
                            PositionOf(gatePositions, link->m_target), link->m_startX,
                            link->m_startY, link->m_endX, link->m_endY});
    }
    return text;
}

void WriteCircuit(std::ostream& out, const TCircuit& circuit, const std::string& titlePath) {
    const std::string text = CircuitText(circuit, titlePath);
    out.write(text.data(), std::streamsize(text.size()));
}
