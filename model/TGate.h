#pragma once

#include "GateKind.h"
#include "TFanInTable.h"

// A logic gate placed on the schematic, by its centre. Its pictures are chosen and drawn by
// the drawing layer from the fields below; nothing of them is kept here.
class TGate {
public:
    explicit TGate(int kind) : m_kind(kind) {}
    // Virtual because an input element is a TGate too and may be destroyed as one.
    virtual ~TGate() = default;

    int m_inputCount = 0; // links ending at this gate
    int m_id = 0;
    int m_kind;
    int m_value = kUnknown;
    int m_visited = 0; // 1 once evaluated in the current Run or Step Over sequence: shows its value
    int m_x = 0;
    int m_y = 0;
    int m_selected = 0;
    TFanInTable m_slots; // the fan-in table

    bool IsInput() const { return m_kind == INPUT; }
};
