#pragma once

#include <QMdiSubWindow>

class CVoltrixApp;
class CVoltrixDoc;
class CVoltrixView;

// A document window: one view on a circuit document, opened maximized. Closing the last window
// on a circuit with unsaved changes asks whether to save it first.
class CChildFrame : public QMdiSubWindow {
    Q_OBJECT

public:
    CChildFrame(CVoltrixApp& app, CVoltrixDoc& document, QWidget* parent = nullptr);

    CVoltrixView* GetActiveView() const { return m_view; }
    // The view's document; null once the window is closing.
    CVoltrixDoc* GetDocument() const;

    // The commands of a circuit window: Save, Save As, New Window, and the circuit commands,
    // which go to the view first. Whether the window took the command.
    bool OnCommand(int command);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    CVoltrixApp& m_app;
    CVoltrixView* m_view;
};
