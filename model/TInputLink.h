#pragma once

class TInput;
class TGate;

// A link from an input element to an input pin of a gate. The end point is laid out on the
// gate's left edge; the start is always the source's centre.
struct TInputLink {
    TInputLink(TInput* source, TGate* target) : m_source(source), m_target(target) {}

    int m_id = 0;
    int m_endX = 0;
    int m_endY = 0;
    int m_drawn = 0;
    int m_selected = 0;
    TInput* const m_source;
    TGate* const m_target;
};
