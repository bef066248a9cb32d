#pragma once

#include <QWidget>

class CVoltrixDoc;

// The circuit window's drawing area: shows its document's picture pixel for pixel. The picture
// is redrawn from the circuit (erase all, draw all) when the view is first shown, resized or
// told that the document changed; every other paint only presents it. The view knows only its
// document, below it.
class CVoltrixView : public QWidget {
    Q_OBJECT

public:
    explicit CVoltrixView(CVoltrixDoc& document, QWidget* parent = nullptr);
    ~CVoltrixView() override;

    // Null once the window has left its document (while it closes).
    CVoltrixDoc* GetDocument() const { return m_document; }

    // The document changed: the picture is shown again at the next paint.
    void OnUpdate();
    // Leaves the document; the document closes with its last view.
    void Detach();
    // Runs one of the view's own commands through the command table, as its context menu
    // does; whether the command was one of them.
    bool OnCommand(int command);

    // The editing commands (rows of the command table). Placing, linking and deleting arrive
    // with the view's mouse handling.
    // Insert gate: `kind` is the GateKind, AND 0 to EQUIVALENCE 7.
    void OnInsertGate(int kind);
    // Insert input: `index` 0 for TRUE, 1 for FALSE.
    void OnInsertInput(int index);
    void OnLink();
    void OnDelete();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    CVoltrixDoc* m_document;
};
