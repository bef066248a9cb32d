/*
 * Checks the dialog that lists a circuit's inputs and gates and shows the value, picture, position
 * and input count of the element picked. A test fills the fixture's circuit first and calls Open()
 * afterwards, so the lists are tested as they stand when the dialog opens. It then reads controls
 * by identifier or clicks list rows and reads the fields again. Message boxes go to a recorder,
 * which lets a test assert both that a box appeared and that none did.
 */
#include "TCircuitInfoDlg.h"

#include "CircuitBuilder.h"
#include "DialogLayout.h"
#include "PictureImages.h"
#include "Pictures.h"
#include "TCircuit.h"
#include "TRecordingMessageBoxes.h"
#include "TScriptedDialogRunner.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class CircuitInfoDlgTest : public ::testing::Test {
protected:
    // The dialog on the test's circuit, shown so that it takes mouse events.
    TCircuitInfoDlg& Open() {
        // A second call would replace and destroy the earlier dialog, so references taken from it
        // would dangle.
        m_dialog = std::make_unique<TCircuitInfoDlg>(m_circuit, m_boxes);
        // EXPECT is used because Open() returns a value, and GoogleTest's ASSERT macros compile
        // only in functions returning void.
        EXPECT_TRUE(ShowDialog(*m_dialog));
        return *m_dialog;
    }
    std::string TextOf(int control) const { return m_dialog->Text(control)->text().toStdString(); }
    // Whether the picture control shows exactly stored picture `number`.
    bool ShowsPicture(int control, int number) const {
        // The leading :: picks the free function. Without it the member of the same name would
        // hide it and the call would not compile.
        return ::ShowsPicture(*m_dialog->Text(control), number);
    }
    // A QLabel that holds no picture returns a null pixmap, so this tells a blank control from one
    // with a wrong picture.
    bool ShowsNoPicture(int control) const { return m_dialog->Text(control)->pixmap().isNull(); }

    TCircuit m_circuit;
    TRecordingMessageBoxes m_boxes;
    // Declared last so that it is destroyed first, while the circuit and the boxes it was built on
    // still exist.
    std::unique_ptr<TCircuitInfoDlg> m_dialog;
};

} // namespace

TEST_F(CircuitInfoDlgTest, TemplateLayout) {
    const TCircuitInfoDlg& dialog = Open();
    ExpectTemplate(dialog, "Logical Circuit Configuration", 409, 266);
    // A row gives identifier, text, then position and size in template units. Captions share the
    // identifier -1, so that number alone cannot tell them apart. The rows with an empty text are
    // the fields that the empty-circuit test reads back.
    const TControlRow rows[] = {
        {1, "OK", 344, 44, 50, 14},
        {2, "Cancel", 343, 62, 50, 14},
        {-1, "I N P U T      I N F O R M A T I O N", 37, 13, 113, 8},
        {-1, "The current circuit contains\nthe following inputs", 33, 35, 109, 17},
        {1001, nullptr, 15, 60, 68, 120},
        {-1, "Input Value", 91, 65, 61, 8},
        {1007, "", 91, 86, 59, 12},
        {-1, "Input Bitmap", 91, 107, 61, 8},
        {1006, nullptr, 91, 126, 59, 48},
        {-1, "Input Coordinates", 33, 192, 105, 11},
        {1008, "", 55, 215, 37, 15},
        {1009, "", 114, 215, 37, 15},
        {-1, "G A T E S      I N F O R M A T I O N", 207, 13, 115, 8},
        {-1, "The current circuit contains\nthe following gates", 201, 35, 109, 17},
        {1000, nullptr, 183, 60, 68, 120},
        {-1, "Gate Type", 259, 65, 61, 8},
        {1005, "", 259, 86, 59, 12},
        {-1, "Gate Bitmap", 261, 107, 61, 8},
        {1004, nullptr, 259, 126, 59, 48},
        {-1, "Gate Coordinates", 200, 191, 111, 11},
        {1010, "", 223, 215, 37, 11},
        {1011, "", 280, 215, 37, 13},
        {-1, "Input Number", 216, 241, 50, 8},
        {1015, "", 270, 241, 24, 8},
    };
    ExpectLayout(dialog, rows);
    // The X and Y labels of both panes.
    int labels = 0;
    // These labels are not in the table above, so they are looked up by place. The places go
    // through Units() because pos() is in pixels.
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        const QPoint at = label->pos();
        const TDialogUnits& u = dialog.Units();
        for (const QPoint place : {QPoint(u.X(26), u.Y(215)), QPoint(u.X(87), u.Y(215)),
                                   QPoint(u.X(196), u.Y(215)), QPoint(u.X(251), u.Y(215))}) {
            // The bool adds 1 on a match. The four places differ, so one label counts at most
            // once.
            labels += at == place && (label->text() == "X" || label->text() == "Y");
        }
    }
    EXPECT_EQ(labels, 4);
    EXPECT_TRUE(dialog.Button(1)->isDefault());
    for (const int list : {TCircuitInfoDlg::kGateList, TCircuitInfoDlg::kInputList}) {
        // In this mode Qt lets Control and a click deselect the selected item, which
        // AChangeWithoutASelectionSaysErrorInSetFocus depends on.
        EXPECT_EQ(dialog.List(list)->selectionMode(), QAbstractItemView::SingleSelection);
    }
    for (const int value : {TCircuitInfoDlg::kInputValue, TCircuitInfoDlg::kGateType}) {
        // The & tests only the horizontal part and leaves the vertical alignment open. The
        // pictures below are compared exactly, centred both ways.
        EXPECT_TRUE(dialog.Text(value)->alignment() & Qt::AlignHCenter);
    }
    for (const int picture : {TCircuitInfoDlg::kInputPicture, TCircuitInfoDlg::kGatePicture}) {
        EXPECT_EQ(dialog.Text(picture)->frameShape(), QFrame::Box);
        EXPECT_EQ(dialog.Text(picture)->alignment(), Qt::AlignCenter);
    }
}

// The dialog shows the first element of each list on opening, so this covers the case where there
// is no first element.
TEST_F(CircuitInfoDlgTest, EmptyCircuitOpensWithEmptyListsAndBlankFields) {
    Open();
    EXPECT_EQ(m_dialog->List(TCircuitInfoDlg::kInputList)->count(), 0);
    EXPECT_EQ(m_dialog->List(TCircuitInfoDlg::kGateList)->count(), 0);
    for (const int field : {1007, 1008, 1009, 1005, 1010, 1011, 1015}) {
        EXPECT_EQ(TextOf(field), "") << field;
    }
    EXPECT_TRUE(ShowsNoPicture(TCircuitInfoDlg::kInputPicture));
    EXPECT_TRUE(ShowsNoPicture(TCircuitInfoDlg::kGatePicture));
}

TEST_F(CircuitInfoDlgTest, OneFalseInputAndNoGates) {
    // The arguments after the circuit are the value, X and Y. The fields pad to three digits: 48
    // reads "048" and 7 reads "007".
    AddTestInput(m_circuit, 0, 48, 7);
    Open();
    EXPECT_EQ(ItemTexts(*m_dialog->List(TCircuitInfoDlg::kInputList)),
              std::vector<std::string>{"Input01"});
    EXPECT_EQ(TextOf(TCircuitInfoDlg::kInputValue), "FALSE INPUT");
    EXPECT_TRUE(ShowsPicture(TCircuitInfoDlg::kInputPicture, 174));
    EXPECT_EQ(TextOf(TCircuitInfoDlg::kInputX), "048");
    EXPECT_EQ(TextOf(TCircuitInfoDlg::kInputY), "007");
    EXPECT_EQ(m_dialog->List(TCircuitInfoDlg::kGateList)->count(), 0);
    EXPECT_EQ(TextOf(TCircuitInfoDlg::kGateType), "");
    // The fields are filled from the first input although no row is selected.
    EXPECT_TRUE(m_dialog->List(TCircuitInfoDlg::kInputList)->selectedItems().isEmpty());
}

TEST_F(CircuitInfoDlgTest, ListsByPositionAfterADeletionAndShowsThePickedElement) {
    TInput* t = AddTestInput(m_circuit, 1, 100, 80);
    AddTestInput(m_circuit, 0, 100, 200);
    TGate* first = AddTestGate(m_circuit, NAND, 300, 100);
    AddTestGate(m_circuit, XOR, 300, 200);
    TGate* third = AddTestGate(m_circuit, EQUIVALENCE, 256, 64);
    AddTestLink(m_circuit, t, first);
    AddTestLink(m_circuit, first, third);
    AddTestLink(m_circuit, t, third);
    // EQUIVALENCE moves from position 2 to position 1 and is listed as "Gate02": a label is the
    // position plus one, with no gap left by the removed gate.
    m_circuit.RemoveGateAt(1); // the gate with identifier 2
    Open();
    EXPECT_EQ(ItemTexts(*m_dialog->List(TCircuitInfoDlg::kGateList)),
              (std::vector<std::string>{"Gate01", "Gate02"}));
    EXPECT_EQ(ItemTexts(*m_dialog->List(TCircuitInfoDlg::kInputList)),
              (std::vector<std::string>{"Input01", "Input02"}));
    // The first of each list is shown, nothing is selected.
    EXPECT_EQ(TextOf(TCircuitInfoDlg::kGateType), "NAND GATE");
    EXPECT_TRUE(ShowsPicture(TCircuitInfoDlg::kGatePicture, 168));
    EXPECT_EQ(TextOf(TCircuitInfoDlg::kGateX), "300");
    EXPECT_EQ(TextOf(TCircuitInfoDlg::kGateY), "100");
    // The count is the number of links coming in. NAND has one, from t; EQUIVALENCE has two, from
    // t and from NAND, and reads "002" once picked.
    EXPECT_EQ(TextOf(TCircuitInfoDlg::kGateInputCount), "001");
    EXPECT_EQ(TextOf(TCircuitInfoDlg::kInputValue), "TRUE INPUT");
    EXPECT_TRUE(ShowsPicture(TCircuitInfoDlg::kInputPicture, 173));

    ClickItem(*m_dialog->List(TCircuitInfoDlg::kGateList), 1);
    EXPECT_EQ(TextOf(TCircuitInfoDlg::kGateType), "EQUIV GATE");
    EXPECT_TRUE(ShowsPicture(TCircuitInfoDlg::kGatePicture, 167));
    EXPECT_EQ(TextOf(TCircuitInfoDlg::kGateX), "256");
    EXPECT_EQ(TextOf(TCircuitInfoDlg::kGateY), "064");
    EXPECT_EQ(TextOf(TCircuitInfoDlg::kGateInputCount), "002");

    ClickItem(*m_dialog->List(TCircuitInfoDlg::kInputList), 1);
    EXPECT_EQ(TextOf(TCircuitInfoDlg::kInputValue), "FALSE INPUT");
    EXPECT_TRUE(ShowsPicture(TCircuitInfoDlg::kInputPicture, 174));
    EXPECT_EQ(TextOf(TCircuitInfoDlg::kInputY), "200");
    // Ordinary picks must not raise the box that a change without a selection raises.
    EXPECT_TRUE(m_boxes.Calls().empty());
}

TEST_F(CircuitInfoDlgTest, EveryGateKindHasItsTextAndPicture) {
    struct TCase {
        int kind;
        const char* text;
        int picture;
    };
    const TCase cases[] = {
        {AND, "AND GATE", 172},       {OR, "OR GATE", 171},
        {NAND, "NAND GATE", 168},     {NOR, "NOR GATE", 169},
        {NOT, "NOT GATE", 170},       {XOR, "XOR GATE", 165},
        {BUFFER, "BUFFER GATE", 166}, {EQUIVALENCE, "EQUIV GATE", 167},
    };
    for (const TCase& c : cases) {
        // Gates are listed in the order they are added, so a list row doubles as the index into
        // cases below.
        AddTestGate(m_circuit, c.kind);
    }
    Open();
    QListWidget& gates = *m_dialog->List(TCircuitInfoDlg::kGateList);
    for (int row = 0; row < gates.count(); ++row) {
        ClickItem(gates, row);
        EXPECT_EQ(TextOf(TCircuitInfoDlg::kGateType), cases[row].text);
        EXPECT_TRUE(ShowsPicture(TCircuitInfoDlg::kGatePicture, cases[row].picture)) << row;
    }
}

TEST_F(CircuitInfoDlgTest, AChangeWithoutASelectionSaysErrorInSetFocus) {
    AddTestGate(m_circuit, AND, 300, 100);
    AddTestGate(m_circuit, OR, 400, 200);
    AddTestInput(m_circuit, 1);
    Open();
    for (const int list : {TCircuitInfoDlg::kGateList, TCircuitInfoDlg::kInputList}) {
        // Drops the box of the gate list's round; otherwise the input list's round would count
        // two.
        m_boxes.Clear();
        ClickItem(*m_dialog->List(list), 0);
        // Control and a click on the selected item take the selection away.
        ClickItem(*m_dialog->List(list), 0, Qt::ControlModifier);
        ASSERT_TRUE(m_dialog->List(list)->selectedItems().isEmpty()) << list;
        // The count covers both clicks, so the selecting click must stay silent. ASSERT also keeps
        // front() from running on an empty list.
        ASSERT_EQ(m_boxes.Calls().size(), 1u) << list;
        EXPECT_EQ(m_boxes.Calls().front(),
                  (TBoxCall{"Error in SetFocus", "Voltrix", TBoxIcon::None, TBoxButtons::Ok}));
    }
}

TEST_F(CircuitInfoDlgTest, ListsKeepPositionOrderPastNinetyNine) {
    for (int i = 0; i < 120; ++i) {
        // One gate and one input differ from the rest, and positions rise with i, so a wrong row
        // shows up in both the type or value and the X field.
        AddTestGate(m_circuit, i == 104 ? OR : AND, 40 + i, 50 + i);
        AddTestInput(m_circuit, i == 110 ? 0 : 1, 10 + i, 20 + i);
    }
    Open();
    const std::vector<std::string> gates = ItemTexts(*m_dialog->List(TCircuitInfoDlg::kGateList));
    ASSERT_EQ(gates.size(), 120u);
    // Numbers are padded to two digits only, so position 8 gives "Gate09" and position 99 gives
    // "Gate100". Sorting by text would put "Gate100" before "Gate11" and break the match between
    // row and position.
    EXPECT_EQ(gates[8], "Gate09");
    EXPECT_EQ(gates[99], "Gate100");
    EXPECT_EQ(gates[104], "Gate105");
    ClickItem(*m_dialog->List(TCircuitInfoDlg::kGateList), 104);
    // The label picked names the gate shown: Gate105 is the gate at position 104.
    EXPECT_EQ(TextOf(TCircuitInfoDlg::kGateType), "OR GATE");
    // X is 40 + 104 = 144 for this gate; for the input at position 110 below it is 10 + 110 = 120.
    EXPECT_EQ(TextOf(TCircuitInfoDlg::kGateX), "144");
    ClickItem(*m_dialog->List(TCircuitInfoDlg::kInputList), 110);
    EXPECT_EQ(m_dialog->List(TCircuitInfoDlg::kInputList)->item(110)->text().toStdString(),
              "Input111");
    EXPECT_EQ(TextOf(TCircuitInfoDlg::kInputValue), "FALSE INPUT");
    EXPECT_EQ(TextOf(TCircuitInfoDlg::kInputX), "120");
}

TEST_F(CircuitInfoDlgTest, OnlyReadsTheCircuit) {
    TInput* input = AddTestInput(m_circuit, 1);
    AddTestLink(m_circuit, input, AddTestGate(m_circuit, NOT));
    // Both flags are set after the circuit is built, so whatever building does to them, they are 1
    // when the dialog opens.
    m_circuit.SetSaved(1);
    m_circuit.SetCompiled(1);
    Open();
    ClickItem(*m_dialog->List(TCircuitInfoDlg::kGateList), 0);
    ClickWidget(*m_dialog->Button(TTemplateDialog::kOk));
    EXPECT_EQ(m_dialog->result(), QDialog::Accepted);
    EXPECT_EQ(m_circuit.GetSaved(), 1);
    EXPECT_EQ(m_circuit.GetCompiled(), 1);
    // Picking the gate in the list must not mark it as selected in the circuit itself.
    EXPECT_EQ(m_circuit.Gates().GetAt(0)->m_selected, 0);
}
