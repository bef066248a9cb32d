#pragma once

#include "TDialogRunner.h"

#include <QString>

#include <deque>
#include <functional>
#include <vector>

class QListWidget;
class QWidget;

// Shows each dialog without a modal loop and works its controls from a script, so that tests
// send real mouse and key events to a dialog a command opened. A dialog that the script left
// open is cancelled; one with no script queued is cancelled at once.
class TScriptedDialogRunner : public TDialogRunner {
public:
    using TScript = std::function<void(QDialog&)>;

    void Queue(TScript script) { m_scripts.push_back(std::move(script)); }
    int Run(QDialog& dialog) override;

    // The captions of the dialogs shown, in order.
    const std::vector<QString>& Shown() const { return m_shown; }

private:
    std::deque<TScript> m_scripts;
    std::vector<QString> m_shown;
};

// A left click in the middle of the widget.
void ClickWidget(QWidget& widget, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// A left click on item `row` of the list, scrolled into view first.
void ClickItem(QListWidget& list, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// The texts of the list's items, top to bottom.
std::vector<std::string> ItemTexts(const QListWidget& list);
