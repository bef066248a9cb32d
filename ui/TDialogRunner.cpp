/*
 * Opens dialogs in their own modal loop through one runner, built at first use.
 */
#include "TDialogRunner.h"

#include <QDialog>

namespace {

class TModalDialogRunner : public TDialogRunner {
public:
    int Run(QDialog& dialog) override { return dialog.exec(); }
};

} // namespace

TDialogRunner& ModalDialogRunner() {
    static TModalDialogRunner runner;
    return runner;
}
