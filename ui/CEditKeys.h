#pragma once

#include <QObject>
#include <QString>

class CVoltrixView;

// The editing keys of a circuit window beside its menus: Ctrl+Z takes back the last edit of
// the window's document, Ctrl+Y and Ctrl+Shift+Z make it again, Ctrl+C copies the selection,
// Ctrl+X cuts it and Ctrl+V pastes, through the clipboard, as a piece of circuit text under the
// program's own type and as plain text. The status bar's message pane says what a key did, or
// why it did nothing, for a few seconds. The keys act while the focus is in the window.
class CEditKeys : public QObject {
    Q_OBJECT

public:
    // The clipboard type of a piece of circuit.
    static constexpr const char* kPieceType = "application/x-voltrix-circuit";
    // How far each paste of the same piece away from the pointer goes right and down.
    static constexpr int kPasteStep = 20;

    // Keys on the view, owned by it.
    explicit CEditKeys(CVoltrixView& view);

    void Undo();
    void Redo();
    void Copy();
    void Cut();
    void Paste();

    // How long a message stays in the pane before the idle prompt comes back.
    static void SetMessageTime(int milliseconds);

private:
    void PutOnClipboard(const std::string& text);
    // Shows the message in the main window's message pane, for a while.
    void Tell(const QString& text);

    CVoltrixView& m_view;
};
