/*
 * Binds the editing keys to one circuit view and turns each into a call on the view's document,
 * followed where needed by a message in the status bar. Copy and Cut take text from the document
 * and share PutOnClipboard; Paste reads the clipboard back and chooses where the piece lands. The
 * paste count and the message time are shared by all circuit windows, so a run of pastes goes on
 * counting when the user changes windows. Each action does nothing once the view has no document.
 */
#include "CEditKeys.h"

#include "CMainFrame.h"
#include "CVoltrixDoc.h"
#include "CVoltrixView.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QKeySequence>
#include <QMimeData>
#include <QPointer>
#include <QShortcut>
#include <QStatusTipEvent>
#include <QTimer>

#include <string>

namespace {

// In milliseconds; read when a message is shown, so a change leaves timers already running as they
// are.
int g_messageTime = 4000;

// The piece last pasted away from the pointer and how often, so that each paste of it lands
// one step further on; a new copy or cut starts again.
std::string g_lastPasted;
int g_pastes = 0;

// "Undone" and a step named "Move" give "Undone: Move".
QString StepText(const char* done, const std::string& name) {
    return QString::fromLatin1(done) + QStringLiteral(": ") + QString::fromStdString(name);
}

} // namespace

CEditKeys::CEditKeys(CVoltrixView& view) : QObject(&view), m_view(view) {
    const struct {
        QKeySequence keys;
        void (CEditKeys::*act)();
    } bindings[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_Z), &CEditKeys::Undo},
        {QKeySequence(Qt::CTRL | Qt::Key_Y), &CEditKeys::Redo},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), &CEditKeys::Redo},
        {QKeySequence(Qt::CTRL | Qt::Key_C), &CEditKeys::Copy},
        {QKeySequence(Qt::CTRL | Qt::Key_X), &CEditKeys::Cut},
        {QKeySequence(Qt::CTRL | Qt::Key_V), &CEditKeys::Paste},
    };
    for (const auto& binding : bindings) {
        // The view owns the shortcuts as it owns this object, so they go together.
        auto* shortcut = new QShortcut(binding.keys, &view);
        // Only the window with the focus: each circuit window has its own.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, binding.act);
    }
}

void CEditKeys::SetMessageTime(int milliseconds) {
    g_messageTime = milliseconds;
}

void CEditKeys::Undo() {
    CVoltrixDoc* document = m_view.GetDocument();
    if (!document) {
        return;
    }
    const TEditHistory::TOutcome outcome = document->Undo();
    Tell(outcome.done ? StepText("Undone", outcome.name) : QStringLiteral("Nothing to undo"));
}

void CEditKeys::Redo() {
    CVoltrixDoc* document = m_view.GetDocument();
    if (!document) {
        return;
    }
    const TEditHistory::TOutcome outcome = document->Redo();
    Tell(outcome.done ? StepText("Redone", outcome.name) : QStringLiteral("Nothing to redo"));
}

void CEditKeys::Copy() {
    CVoltrixDoc* document = m_view.GetDocument();
    if (!document) {
        return;
    }
    const std::string text = document->CopySelection();
    // Returns before the clipboard is touched, so an earlier copy stays available.
    if (text.empty()) {
        Tell(QStringLiteral("Nothing selected to copy"));
        return;
    }
    PutOnClipboard(text);
}

void CEditKeys::Cut() {
    CVoltrixDoc* document = m_view.GetDocument();
    if (!document) {
        return;
    }
    const std::string text = document->CutSelection();
    if (text.empty()) {
        Tell(QStringLiteral("Nothing selected to cut"));
        return;
    }
    PutOnClipboard(text);
}

void CEditKeys::PutOnClipboard(const std::string& text) {
    auto* data = new QMimeData;
    const QByteArray bytes = QByteArray::fromStdString(text);
    // The program's own type lets Paste recognise a piece; the plain text beside it lets other
    // programs take it.
    data->setData(QString::fromLatin1(kPieceType), bytes);
    data->setText(QString::fromStdString(text));
    // The clipboard takes ownership of the data.
    QApplication::clipboard()->setMimeData(data);
    // Needed even when the new text equals the old one: without it, copying the same piece again
    // would carry on the old count.
    g_lastPasted.clear();
    g_pastes = 0;
}

void CEditKeys::Paste() {
    CVoltrixDoc* document = m_view.GetDocument();
    if (!document) {
        return;
    }
    const QMimeData* data = QApplication::clipboard()->mimeData();
    std::string text;
    // The program's own type wins over plain text when both are there.
    if (data && data->hasFormat(QString::fromLatin1(kPieceType))) {
        text = data->data(QString::fromLatin1(kPieceType)).toStdString();
    } else if (data && data->hasText()) {
        text = data->text().toStdString();
    }
    // On the pointer while it is over the window's schematic, else a step further from where
    // the piece was copied with every paste of it.
    const QPoint pointer = m_view.mapFromGlobal(QCursor::pos());
    // The pointer is in the view's coordinates here, as the viewport is; the document gets the
    // schematic point instead.
    const bool onPointer = m_view.Viewport().contains(pointer);
    const QPoint point = m_view.SchematicPoint(pointer);
    const TPiecePoint at{point.x(), point.y()};
    // After a copy the first paste counts 1 and lands 20 away, the next two 40 and 60. Another
    // text starts at 1 again.
    const int pastes = text == g_lastPasted ? g_pastes + 1 : 1;
    const TPasteOutcome pasted =
        document->Paste(text, onPointer ? &at : nullptr, onPointer ? 0 : pastes * kPasteStep);
    if (pasted.result == TPasteOutcome::NoCircuit) {
        Tell(QStringLiteral("The clipboard holds no circuit"));
        return;
    }
    // Only a paste that succeeded away from the pointer moves the count on, so a failed one or one
    // at the pointer leaves no gap in the steps.
    if (pasted.result == TPasteOutcome::Pasted && !onPointer) {
        g_lastPasted = text;
        g_pastes = pastes;
    }
}

void CEditKeys::Tell(const QString& text) {
    QWidget* window = m_view.window();
    QStatusTipEvent shown(text);
    QApplication::sendEvent(window, &shown);
    // The idle prompt comes back unless the pane says something else by then.
    QTimer::singleShot(g_messageTime, window, [window = QPointer<QWidget>(window), text] {
        // The window may have been destroyed while the timer ran; the guarded pointer is then
        // null, and so is the frame.
        auto* frame = qobject_cast<CMainFrame*>(window.data());
        if (frame && frame->StatusText() == text) {
            QStatusTipEvent idle{QString()};
            QApplication::sendEvent(frame, &idle);
        }
    });
}
