/*
 * Runs a dialog without blocking: shows it, hands it to the next queued script and returns the
 * result the script's clicks and keys left. The free functions are the usual means by which a
 * script works the controls.
 */
#include "TScriptedDialogRunner.h"

#include <QDialog>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

int TScriptedDialogRunner::Run(QDialog& dialog) {
    m_shown.push_back(dialog.windowTitle());
    // A result left from earlier use of the dialog must not pass for this run's answer.
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    if (!m_scripts.empty()) {
        // Taken off the queue before it runs, so a script that leads to another Run() gets the
        // next script there.
        const TScript script = std::move(m_scripts.front());
        m_scripts.pop_front();
        script(dialog);
    }
    if (dialog.isVisible()) {
        dialog.reject();
    }
    return dialog.result();
}

void ClickWidget(QWidget& widget, Qt::KeyboardModifiers modifiers) {
    QTest::mouseClick(&widget, Qt::LeftButton, modifiers, widget.rect().center());
}

void ClickItem(QListWidget& list, int row, Qt::KeyboardModifiers modifiers) {
    QListWidgetItem* item = list.item(row);
    // A failed ASSERT leaves just this helper; the calling test carries on.
    ASSERT_NE(item, nullptr) << "no item " << row;
    list.scrollToItem(item);
    // The rectangle is in viewport coordinates, hence the click on the viewport and not on the
    // list.
    const QRect place = list.visualItemRect(item);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, modifiers, place.center());
}

std::vector<std::string> ItemTexts(const QListWidget& list) {
    std::vector<std::string> texts;
    for (int row = 0; row < list.count(); ++row) {
        texts.push_back(list.item(row)->text().toStdString());
    }
    return texts;
}
