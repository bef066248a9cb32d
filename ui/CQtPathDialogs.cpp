/*
 * Asks for a single path with a Qt file dialog set up for opening or saving; an empty string means
 * the user chose nothing.
 */
#include "CQtPathDialogs.h"

#include "Resources.h"

#include <QApplication>
#include <QFileDialog>
#include <QStringList>

namespace {

QString RunDialog(QFileDialog& dialog) {
    // Cancelling and accepting without a selection look the same to the caller.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().constFirst();
}

} // namespace

QString CQtPathDialogs::AskOpenPath(const QString& directory) {
    QFileDialog dialog(QApplication::activeWindow(), QStringLiteral("Open"), directory);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({DocumentString(DocFilter), QStringLiteral("All Files (*)")});
    return RunDialog(dialog);
}

QString CQtPathDialogs::AskSavePath(const QString& suggestedPath) {
    QFileDialog dialog(QApplication::activeWindow(), QStringLiteral("Save As"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Lets the user type the name of a file that does not exist yet.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(DocumentString(DocFilter));
    // ".vtx" without its dot: the dialog adds it to names typed without an extension.
    dialog.setDefaultSuffix(DocumentString(DocExtension).mid(1));
    // An absolute path also moves the dialog to that file's directory, so no directory is passed
    // above.
    dialog.selectFile(suggestedPath);
    return RunDialog(dialog);
}
