#pragma once

#include "TGate.h"

// An input element: a constant TRUE (1) or FALSE (0) that feeds one gate.
class TInput : public TGate {
public:
    explicit TInput(int value) : TGate(INPUT) { m_value = value; }
    ~TInput() override = default;
};
