#include "TCompileErrorsDlg.h"

#include "CompileErrorText.h"
#include "TCircuit.h"

#include <QLabel>
#include <QListWidget>

namespace {

using K = TControlKind;
using D = TCompileErrorsDlg;

// Template 257. The three texts above the list read as one sentence: "The following 003
// errors have been detected in the current logical circuit".
constexpr TControlTemplate kTemplate[] = {
    {K::DefaultButton, D::kOk, "OK", 357, 25, 50, 14},
    {K::Button, D::kCancel, "Cancel", 357, 42, 50, 14},
    {K::ListBox, D::kErrorList, nullptr, 7, 25, 344, 108},
    {K::Text, D::kNoNumber, kCompileReportLead, 67, 10, 50, 8},
    {K::Text, D::kErrorCount, nullptr, 113, 10, 16, 13},
    {K::Text, D::kNoNumber, kCompileReportTail, 129, 10, 182, 8},
};

} // namespace

TCompileErrorsDlg::TCompileErrorsDlg(TCircuit& circuit, QWidget* parent)
    : TTemplateDialog("Compile Errors", 415, 145, parent) {
    AddControls(kTemplate);
    QListWidget* errors = List(kErrorList);
    QLabel* count = Text(kErrorCount);

    circuit.CheckIntegrity();
    count->setText(QString::fromStdString(ThreeDigits(circuit.GetErrorCount())));
    // The sorted list's order, as the model sorts the sentences.
    for (const std::string& line : SortedCompileErrorLines(circuit)) {
        errors->addItem(QString::fromStdString(line));
    }
}
