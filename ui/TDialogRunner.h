#pragma once

class QDialog;

// Shows the circuit window's modal dialogs. The program's runner waits in the dialog's modal
// loop; tests put one in its place that works the dialog's controls while it is shown.
class TDialogRunner {
public:
    virtual ~TDialogRunner() = default;

    // Shows the dialog until it is closed; QDialog::Accepted or QDialog::Rejected.
    virtual int Run(QDialog& dialog) = 0;
};

// The program's runner: the dialog's own modal loop.
TDialogRunner& ModalDialogRunner();
