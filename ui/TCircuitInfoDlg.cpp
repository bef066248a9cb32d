/*
 * Fills two panes with the details of a circuit's input elements and gates, and refreshes a pane
 * when the selection in its list changes. The constructor creates the controls, fills both lists,
 * shows the first element of each and then connects the lists. From then on a selection change is
 * turned into a row, checked against the circuit's list and used as the position of the element to
 * show. Rows and positions must therefore agree, so the circuit's lists must keep their order
 * while the dialog is open.
 */
#include "TCircuitInfoDlg.h"

#include "CommandIds.h"
#include "CompileErrorText.h"
#include "PictureImages.h"
#include "Resources.h"
#include "TCircuit.h"
#include "TMessageBoxes.h"

#include <QLabel>
#include <QListWidget>

namespace {

using K = TControlKind;
using D = TCircuitInfoDlg;

// Template 106: inputs on the left, gates on the right, each pane in a black frame.
constexpr TControlTemplate kTemplate[] = {
    {K::DefaultButton, D::kOk, "OK", 344, 44, 50, 14},
    {K::Button, D::kCancel, "Cancel", 343, 62, 50, 14},

    {K::Frame, D::kNoNumber, nullptr, 7, 7, 163, 250},
    {K::Text, D::kNoNumber, "I N P U T      I N F O R M A T I O N", 37, 13, 113, 8},
    {K::Text, D::kNoNumber, "The current circuit contains\nthe following inputs", 33, 35, 109, 17},
    {K::ListBox, D::kInputList, nullptr, 15, 60, 68, 120},
    {K::Text, D::kNoNumber, "Input Value", 91, 65, 61, 8},
    {K::CentredText, D::kInputValue, nullptr, 91, 86, 59, 12},
    {K::Text, D::kNoNumber, "Input Bitmap", 91, 107, 61, 8},
    {K::Picture, D::kInputPicture, nullptr, 91, 126, 59, 48},
    {K::Text, D::kNoNumber, "Input Coordinates", 33, 192, 105, 11},
    {K::Text, D::kNoNumber, "X", 26, 215, 8, 8},
    {K::Text, D::kNoNumber, "Y", 87, 215, 8, 8},
    {K::Text, D::kInputX, nullptr, 55, 215, 37, 15},
    {K::Text, D::kInputY, nullptr, 114, 215, 37, 15},

    {K::Frame, D::kNoNumber, nullptr, 175, 7, 163, 250},
    {K::Text, D::kNoNumber, "G A T E S      I N F O R M A T I O N", 207, 13, 115, 8},
    {K::Text, D::kNoNumber, "The current circuit contains\nthe following gates", 201, 35, 109, 17},
    {K::ListBox, D::kGateList, nullptr, 183, 60, 68, 120},
    {K::Text, D::kNoNumber, "Gate Type", 259, 65, 61, 8},
    {K::CentredText, D::kGateType, nullptr, 259, 86, 59, 12},
    {K::Text, D::kNoNumber, "Gate Bitmap", 261, 107, 61, 8},
    {K::Picture, D::kGatePicture, nullptr, 259, 126, 59, 48},
    {K::Text, D::kNoNumber, "Gate Coordinates", 200, 191, 111, 11},
    {K::Text, D::kNoNumber, "X", 196, 215, 8, 8},
    {K::Text, D::kNoNumber, "Y", 251, 215, 8, 8},
    {K::Text, D::kGateX, nullptr, 223, 215, 37, 11},
    {K::Text, D::kGateY, nullptr, 280, 215, 37, 13},
    {K::Text, D::kNoNumber, "Input Number", 216, 241, 50, 8},
    {K::Text, D::kGateInputCount, nullptr, 270, 241, 24, 8},
};

const char* const kNoSelectionMessage = "Error in SetFocus";

// Pads short numbers with zeros, so 3 reads "003"; coordinates and input counts share this form.
QString Digits(int number) {
    return QString::fromStdString(ThreeDigits(number));
}

// The type text of a gate kind; null for a kind the dialog does not know.
const char* GateTypeText(int kind) {
    switch (kind) {
    case AND:
        return "AND GATE";
    case OR:
        return "OR GATE";
    case NAND:
        return "NAND GATE";
    case NOR:
        return "NOR GATE";
    case NOT:
        return "NOT GATE";
    case XOR:
        return "XOR GATE";
    case BUFFER:
        return "BUFFER GATE";
    case EQUIVALENCE:
        return "EQUIV GATE";
    default:
        return nullptr;
    }
}

const char* InputValueText(int value) {
    switch (value) {
    case kTrue:
        return "TRUE INPUT";
    case kFalse:
        return "FALSE INPUT";
    default:
        return nullptr;
    }
}

} // namespace

// Both references are kept, so the circuit and the message boxes must outlive the dialog.
TCircuitInfoDlg::TCircuitInfoDlg(const TCircuit& circuit, TMessageBoxes& boxes, QWidget* parent)
    : TTemplateDialog("Logical Circuit Configuration", 409, 266, parent), m_circuit(circuit),
      m_boxes(boxes) {
    AddControls(kTemplate);
    QListWidget* inputs = List(kInputList);
    QListWidget* gates = List(kGateList);

    // The items stay in list order however many there are, so the n-th item is always the
    // element at position n - 1 (labels of three digits would sort out of that order).
    for (int position = 0; position < circuit.Inputs().GetCount(); ++position) {
        // Labels count from 1 and positions from 0, so position 0 is given number 1. The Insert
        // Link dialog passes the position itself, so its label for the same element is one lower.
        inputs->addItem(NumberedLabel("Input", position + 1));
    }
    for (int position = 0; position < circuit.Gates().GetCount(); ++position) {
        gates->addItem(NumberedLabel("Gate", position + 1));
    }
    // The first element of each list is shown, though no item is selected yet.
    if (circuit.Inputs().GetCount() > 0) {
        ShowInput(*circuit.Inputs().GetAt(0));
    }
    if (circuit.Gates().GetCount() > 0) {
        ShowGate(*circuit.Gates().GetAt(0));
    }
    // Connected only after the lists are filled, so the constructor's own work cannot run a slot
    // or bring up the message box.
    connect(inputs, &QListWidget::itemSelectionChanged, this, &TCircuitInfoDlg::OnInputSelected);
    connect(gates, &QListWidget::itemSelectionChanged, this, &TCircuitInfoDlg::OnGateSelected);
}

// The coordinates are set before the value is looked up. A value without a text ends the method
// there, and the value text and picture stay as they were.
void TCircuitInfoDlg::ShowInput(const TGate& input) {
    Text(kInputX)->setText(Digits(input.m_x));
    Text(kInputY)->setText(Digits(input.m_y));
    const char* value = InputValueText(input.m_value);
    if (!value) {
        return;
    }
    Text(kInputValue)->setText(QString::fromLatin1(value));
    ShowPicture(kInputPicture, DialogPictureOf(input));
}

// Works like ShowInput, with the input count also set before the lookup: for a kind without a text
// only the coordinates and the count change.
void TCircuitInfoDlg::ShowGate(const TGate& gate) {
    Text(kGateX)->setText(Digits(gate.m_x));
    Text(kGateY)->setText(Digits(gate.m_y));
    Text(kGateInputCount)->setText(Digits(gate.m_inputCount));
    const char* type = GateTypeText(gate.m_kind);
    if (!type) {
        return;
    }
    Text(kGateType)->setText(QString::fromLatin1(type));
    ShowPicture(kGatePicture, DialogPictureOf(gate));
}

int TCircuitInfoDlg::SelectedRow(int list) {
    // Asks for the selection, not the current row, which a list can have with nothing selected.
    const QModelIndexList selected = List(list)->selectionModel()->selectedRows();
    if (selected.isEmpty()) {
        m_boxes.Show(kNoSelectionMessage, LoadResourceString(StrAppName).toStdString(),
                     TBoxIcon::None, TBoxButtons::Ok);
        // Rows start at 0, so -1 cannot be mistaken for the first element.
        return -1;
    }
    return selected.front().row();
}

void TCircuitInfoDlg::OnInputSelected() {
    const int row = SelectedRow(kInputList);
    // The -1 for no selection fails the first test; the second keeps the row inside the circuit's
    // list. With 3 inputs, rows 0 to 2 pass.
    if (row >= 0 && row < m_circuit.Inputs().GetCount()) {
        ShowInput(*m_circuit.Inputs().GetAt(row));
    }
}

void TCircuitInfoDlg::OnGateSelected() {
    const int row = SelectedRow(kGateList);
    if (row >= 0 && row < m_circuit.Gates().GetCount()) {
        ShowGate(*m_circuit.Gates().GetAt(row));
    }
}
