#pragma once

#include "TTemplateDialog.h"

class TCircuit;

// The Compile Errors dialog: how many faults the circuit's integrity check found, and one
// sentence per fault in a sorted list. It offers nothing but closing.
class TCompileErrorsDlg : public TTemplateDialog {
    Q_OBJECT

public:
    static constexpr int kErrorList = 1016;
    static constexpr int kErrorCount = 1018;

    // Checks the circuit again, so that the faults shown are its present ones.
    explicit TCompileErrorsDlg(TCircuit& circuit, QWidget* parent = nullptr);
};
