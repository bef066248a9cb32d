#include "TCircuitExtent.h"

#include "PaintedArea.h"
#include "TCircuit.h"

TCircuitExtent::~TCircuitExtent() {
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
    m_box = TPixelRect{};
    m_mayBeWide = false;
    if (!m_circuit) {
        return;
    }
    for (const TInput* input : m_circuit->Inputs()) {
        Widen(drawing::ElementArea(*input));
    }
    for (const TGate* gate : m_circuit->Gates()) {
        Widen(drawing::ElementArea(*gate));
    }
    for (const TInputLink* link : m_circuit->InputLinks()) {
        Widen(drawing::LinkArea(*link));
    }
    for (const TGateLink* link : m_circuit->GateLinks()) {
        Widen(drawing::LinkArea(*link));
    }
}

void TCircuitExtent::Widen(const TPixelRect& rect) {
    m_box = drawing::Union(m_box, rect);
}

void TCircuitExtent::Leaving(const TPixelRect& rect) {
    if (rect.Empty() || m_box.Empty()) {
        return;
    }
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
    m_circuit = nullptr;
    m_box = TPixelRect{};
    m_mayBeWide = false;
}
