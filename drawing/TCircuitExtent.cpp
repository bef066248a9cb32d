/*
 * Keeps a box round a circuit's painted areas as the circuit reports its edits. Additions and
 * finished moves go through Widen, while removals and starting moves go through Leaving, which
 * only sets m_mayBeWide. Measure rebuilds the box from the records when Follow changes circuit, or
 * when Tighten finds the flag set.
 */
#include "TCircuitExtent.h"

#include "PaintedArea.h"
#include "RecordWalk.h"
#include "TCircuit.h"
#include "WorkParts.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

// A measure walks the records in chunks of this many, side by side.
constexpr std::size_t kChunk = 16384;

} // namespace

TCircuitExtent::~TCircuitExtent() {
    // Leaves the circuit's listeners, so the circuit holds no reference to a destroyed object.
    Follow(nullptr);
}

void TCircuitExtent::Follow(const TCircuit* circuit) {
    if (circuit == m_circuit) {
        return;
    }
    if (m_circuit) {
        m_circuit->RemoveListener(*this);
    }
    m_circuit = circuit;
    if (m_circuit) {
        m_circuit->AddListener(*this);
    }
    Measure();
}

void TCircuitExtent::Tighten() {
    if (m_mayBeWide) {
        Measure();
    }
}

void TCircuitExtent::Measure() {
    // Reset before the null test, so following no circuit leaves an empty box.
    m_box = TPixelRect{};
    m_mayBeWide = false;
    if (!m_circuit) {
        return;
    }
    // The records are measured in chunks side by side (WorkParts.h); the box round the chunks'
    // boxes is the box round every record.
    const TCircuit& circuit = *m_circuit;
    const std::array<std::size_t, 4> counts{
        std::size_t(circuit.Inputs().GetCount()), std::size_t(circuit.Gates().GetCount()),
        std::size_t(circuit.InputLinks().GetCount()), std::size_t(circuit.GateLinks().GetCount())};
    const std::size_t records = counts[0] + counts[1] + counts[2] + counts[3];
    // Rounded up: 16385 records need two boxes, none need no box. Each chunk writes only its own
    // box, so the chunks share no result.
    std::vector<TPixelRect> boxes((records + kChunk - 1) / kChunk);
    RunWorkChunks(records, kChunk, [&](std::size_t begin, std::size_t end, std::size_t chunk) {
        TPixelRect& box = boxes[chunk];
        std::size_t first = 0;
        const auto measure = [&](const auto& list, std::size_t count, auto area) {
            // The four lists count as one run, and `first` is where this list starts in it. With
            // 10 inputs and 20000 gates, chunk 0 takes all the inputs and gates 0 to 16373; chunk
            // 1 takes no inputs and starts at gate 16374.
            const std::size_t from = std::clamp(begin, first, first + count) - first;
            const std::size_t to = std::clamp(end, first, first + count) - first;
            first += count;
            drawing::WalkRangeAhead(list, from, to, [&](const auto& record, std::size_t) {
                box = drawing::Union(box, area(record));
            });
        };
        const auto element = [](const TGate& element) { return drawing::ElementArea(element); };
        const auto link = [](const auto& link) { return drawing::LinkArea(link); };
        // These calls must keep the order of `counts`, since each moves `first` on for the next.
        measure(circuit.Inputs(), counts[0], element);
        measure(circuit.Gates(), counts[1], element);
        measure(circuit.InputLinks(), counts[2], link);
        measure(circuit.GateLinks(), counts[3], link);
    });
    for (const TPixelRect& box : boxes) {
        Widen(box);
    }
}

void TCircuitExtent::Widen(const TPixelRect& rect) {
    m_box = drawing::Union(m_box, rect);
}

void TCircuitExtent::Leaving(const TPixelRect& rect) {
    if (rect.Empty() || m_box.Empty()) {
        return;
    }
    // Only a record that reaches an edge can have been holding it there. With the box's right edge
    // at 99, a record ending at 99 sets the flag and one ending at 98 does not.
    if (rect.left <= m_box.left || rect.top <= m_box.top || rect.right >= m_box.right ||
        rect.bottom >= m_box.bottom) {
        m_mayBeWide = true;
    }
}

void TCircuitExtent::Added(TGate& element) {
    Widen(drawing::ElementArea(element));
}
void TCircuitExtent::Added(TInputLink& link) {
    Widen(drawing::LinkArea(link));
}
void TCircuitExtent::Added(TGateLink& link) {
    Widen(drawing::LinkArea(link));
}
void TCircuitExtent::Removing(TGate& element) {
    Leaving(drawing::ElementArea(element));
}
void TCircuitExtent::Removing(TInputLink& link) {
    Leaving(drawing::LinkArea(link));
}
void TCircuitExtent::Removing(TGateLink& link) {
    Leaving(drawing::LinkArea(link));
}
// Reads the area at the old place, so it has to run before the coordinates change; Moved then
// reads the new one.
void TCircuitExtent::Moving(TGate& element) {
    Leaving(drawing::ElementArea(element));
}
void TCircuitExtent::Moved(TGate& element) {
    Widen(drawing::ElementArea(element));
}
void TCircuitExtent::Moving(TInputLink& link) {
    Leaving(drawing::LinkArea(link));
}
void TCircuitExtent::Moved(TInputLink& link) {
    Widen(drawing::LinkArea(link));
}
void TCircuitExtent::Moving(TGateLink& link) {
    Leaving(drawing::LinkArea(link));
}
void TCircuitExtent::Moved(TGateLink& link) {
    Widen(drawing::LinkArea(link));
}

void TCircuitExtent::CircuitGoing() {
    // With the pointer cleared, a later Follow or the destructor does not call RemoveListener on a
    // circuit that is gone.
    m_circuit = nullptr;
    m_box = TPixelRect{};
    m_mayBeWide = false;
}
