#pragma once

#include <QMdiSubWindow>

#include <functional>
#include <string>

class CVoltrixDoc;
class CVoltrixView;
class TCircuit;
class TDialogRunner;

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
    // The Build, Edit and Tools commands on the window's own circuit. Each draws on the
    // document's picture and shows it; none redraws the picture from scratch.
    void OnCompile();
    void OnRun();
    void OnStepOver();
    void OnInitialize();
    void OnRefresh();
    void OnSelectAll();
    void OnCircuitInfo();
    void OnInsertLink();

    // The dialogs of the Build and Tools commands are shown through `runner` from now on (the
    // modal loop until then).
    void SetDialogRunner(TDialogRunner& runner) { m_dialogRunner = &runner; }

signals:
    // The window has closed and left its document.
    void Closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The window's circuit; null when its document has none.
    TCircuit* Circuit() const;
    // The same for Compile and Run, which say so when there is none.
    TCircuit* BuildCircuit() const;
    // A refusal in a "Build Error" box with the stop icon.
    void ShowBuildError(CVoltrixDoc& document, const char* text) const;
    // A note in a plain box: the application's title as caption, OK.
    void ShowNote(CVoltrixDoc& document, const std::string& text) const;
    // Erases the whole circuit, makes the change, draws the whole circuit and shows it.
    void Redraw(CVoltrixDoc& document, TCircuit& circuit,
                const std::function<void()>& change) const;

    CVoltrixView* m_view;
    TDialogRunner* m_dialogRunner;
    bool m_asksBeforeClosing = true;
};
