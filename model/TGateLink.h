#pragma once

class TGate;

// A link from one gate's output pin to an input pin of another gate.
struct TGateLink {
    TGateLink(TGate* source, TGate* target) : m_source(source), m_target(target) {}

    int m_id = 0;
    int m_startX = 0;
    int m_startY = 0;
    int m_endX = 0;
    int m_endY = 0;
    int m_selected = 0;
    int m_drawn = 0;
    TGate* const m_source;
    TGate* const m_target;
};
