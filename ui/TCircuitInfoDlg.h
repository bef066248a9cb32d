#pragma once

#include "TTemplateDialog.h"

class TCircuit;
class TGate;
class TMessageBoxes;

// The Logical Circuit Configuration dialog: the circuit's input elements and gates in two
// lists, and for the element picked in each its picture, type or value, centre and, for a
// gate, number of inputs. It only reads the circuit.
class TCircuitInfoDlg : public TTemplateDialog {
    Q_OBJECT

public:
    static constexpr int kGateList = 1000;
    static constexpr int kInputList = 1001;
    static constexpr int kGatePicture = 1004;
    static constexpr int kGateType = 1005;
    static constexpr int kInputPicture = 1006;
    static constexpr int kInputValue = 1007;
    static constexpr int kInputX = 1008;
    static constexpr int kInputY = 1009;
    static constexpr int kGateX = 1010;
    static constexpr int kGateY = 1011;
    static constexpr int kGateInputCount = 1015;

    // "Error in SetFocus" goes through `boxes` when a list reports a change without a selection.
    TCircuitInfoDlg(const TCircuit& circuit, TMessageBoxes& boxes, QWidget* parent = nullptr);

private:
    void ShowInput(const TGate& input);
    void ShowGate(const TGate& gate);
    void OnInputSelected();
    void OnGateSelected();
    // The selected row of the list, or -1 after telling the user there is none.
    int SelectedRow(int list);

    const TCircuit& m_circuit;
    TMessageBoxes& m_boxes;
};
