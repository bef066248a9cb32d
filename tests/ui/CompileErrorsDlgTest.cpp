/*
 * Checks the dialog that lists a circuit's compile errors: its template geometry, the list it
 * holds once constructed, and its state for a circuit without faults. Each test builds a circuit
 * in memory, passes it to the dialog's constructor and reads the controls back by number, without
 * showing the dialog.
 */
#include "TCompileErrorsDlg.h"

#include "CircuitBuilder.h"
#include "CompileErrorText.h"
#include "DialogLayout.h"
#include "TCircuit.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A NOT gate with two inputs (its line ends at the identifier), an OR gate with identifier 7
// and one input, and a TRUE input element linked twice.
std::unique_ptr<TCircuit> ThreeFaults() {
    auto circuit = std::make_unique<TCircuit>();
    TInput* twice = AddTestInput(*circuit, 1, 100, 100);
    TInput* other = AddTestInput(*circuit, 0, 100, 200);
    TGate* notGate = AddTestGate(*circuit, NOT, 300, 100);
    notGate->m_id = 1234;
    TGate* orGate = AddTestGate(*circuit, OR, 300, 200);
    orGate->m_id = 7;
    // The links decide the faults: NOT receives `twice` and `other`, OR receives `twice` alone,
    // and `twice` thereby feeds two gates. That makes three faults, which the dialog has to count
    // as 003.
    AddTestLink(*circuit, twice, notGate);
    AddTestLink(*circuit, twice, orGate);
    AddTestLink(*circuit, other, notGate);
    return circuit;
}

} // namespace

TEST(CompileErrorsDlgTest, TemplateLayout) {
    TCircuit circuit;
    const TCompileErrorsDlg dialog(circuit);
    ExpectTemplate(dialog, "Compile Errors", 415, 145);
    // Rows numbered -1 are looked up by their text, so that text has to match exactly. A null text
    // leaves only the place to be checked.
    const TControlRow rows[] = {
        {1, "OK", 357, 25, 50, 14},
        {2, "Cancel", 357, 42, 50, 14},
        {1016, nullptr, 7, 25, 344, 108},
        {-1, "The following ", 67, 10, 50, 8},
        {1018, nullptr, 113, 10, 16, 13},
        {-1, "errors have been detected in the current logical circuit", 129, 10, 182, 8},
    };
    ExpectLayout(dialog, rows);
    EXPECT_TRUE(dialog.Button(TTemplateDialog::kOk)->isDefault());
    EXPECT_FALSE(dialog.Button(TTemplateDialog::kCancel)->isDefault());
    const QListWidget& list = *dialog.List(TCompileErrorsDlg::kErrorList);
    EXPECT_EQ(list.selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_NE(list.frameShape(), QFrame::NoFrame);
    EXPECT_EQ(list.verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
}

TEST(CompileErrorsDlgTest, ShowsTheCountAndTheSortedSentencesOfAFreshCheck) {
    const std::unique_ptr<TCircuit> circuit = ThreeFaults();
    // The table the dialog shows is the check's at its opening, not an older one.
    circuit->SetErrorCount(0);
    // The count was set to 0 just before, so the 003 below has to come from a check made while the
    // dialog is constructed.
    const TCompileErrorsDlg dialog(*circuit);
    EXPECT_EQ(dialog.Text(TCompileErrorsDlg::kErrorCount)->text().toStdString(), "003");
    std::vector<std::string> lines;
    const QListWidget& list = *dialog.List(TCompileErrorsDlg::kErrorList);
    for (int row = 0; row < list.count(); ++row) {
        lines.push_back(list.item(row)->text().toStdString());
    }
    // The order is that of the text: "gate NOT", "gate OR", then "input". Identifiers are padded
    // to at least three digits, so 7 becomes 007 while 1234 keeps all four.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "The logical gate NOT with ID number 1234",
                         "The logical gate OR with ID number 007 has only one input",
                         "The logical input TRUE  with ID number 001 is not connected to a "
                         "logical gate",
                     }));
    EXPECT_EQ(lines, SortedCompileErrorLines(*circuit));
}

TEST(CompileErrorsDlgTest, ACircuitWithoutFaultsShowsZeroAndNoLines) {
    auto circuit = std::make_unique<TCircuit>();
    TInput* input = AddTestInput(*circuit, 1);
    // One input feeding one BUFFER is fault-free: the gate has its single input and the input goes
    // to a single gate.
    AddTestLink(*circuit, input, AddTestGate(*circuit, BUFFER));
    const TCompileErrorsDlg dialog(*circuit);
    EXPECT_EQ(dialog.Text(TCompileErrorsDlg::kErrorCount)->text().toStdString(), "000");
    EXPECT_EQ(dialog.List(TCompileErrorsDlg::kErrorList)->count(), 0);
}
