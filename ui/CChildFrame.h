#pragma once

#include <QMdiSubWindow>

class CVoltrixDoc;
class CVoltrixView;

// A document window: one view on a circuit document, opened maximized. Closing the last window
// on a circuit with unsaved changes asks whether to save it first. It knows its view and, through
// it, its document; it tells its owner through Closed that it has gone.
class CChildFrame : public QMdiSubWindow {
    Q_OBJECT

public:
    explicit CChildFrame(CVoltrixDoc& document, QWidget* parent = nullptr);

    CVoltrixView* GetActiveView() const { return m_view; }
    // The view's document; null once the window is closing.
    CVoltrixDoc* GetDocument() const;

    // Closes the window without the save question (the program is closing every window).
    void CloseWithoutAsking();

    // The commands of a circuit window (rows of the command table).
    void OnFileSave();
    void OnFileSaveAs();
    // The Build and Tools commands arrive with the circuit editing.
    void OnCompile();
    void OnRun();
    void OnStepOver();
    void OnInitialize();
    void OnRefresh();
    void OnSelectAll();
    void OnCircuitInfo();
    void OnInsertLink();

signals:
    // The window has closed and left its document.
    void Closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    CVoltrixView* m_view;
    bool m_asksBeforeClosing = true;
};
