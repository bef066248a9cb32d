#pragma once

#include "TSurface.h"
#include "TViewEditor.h"

#include <QWidget>

#include <optional>
#include <string>

class CVoltrixDoc;
class TCircuit;
struct TPixelRect;

// The circuit window's drawing area: shows its own picture of its document's circuit pixel for
// pixel, and edits the circuit with the mouse and keys (TViewEditor). The picture is redrawn
// from the circuit (erase all, draw all) when the view is first shown, resized or told that the
// document changed; an edit draws only what it changes on the picture of the view it was made
// in, which shows only that part, and every other view on the document draws that part afresh
// on its own picture. The view knows only its document, below it.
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

    // The editing commands (rows of the command table). The insert commands and Link only arm
    // the next press; Delete removes the selection at once.
    // Insert gate: `kind` is the GateKind, AND 0 to EQUIVALENCE 7.
    void OnInsertGate(int kind);
    // Insert input: `index` 0 for TRUE, 1 for FALSE.
    void OnInsertInput(int index);
    void OnLink();
    void OnDelete();

    // The popup of the context menu (menu 258) that a right click at the schematic point opens.
    int ContextPopupAt(const QPoint& point) const;

    // The view's picture of the circuit; its origin is the schematic point at the view's
    // top-left corner.
    TSurface& Surface() { return m_surface; }
    const TSurface& Surface() const { return m_surface; }
    // Whether the picture must be redrawn from the circuit before it is shown.
    bool RebuildPending() const { return m_rebuildPending; }
    // Redraws the circuit on the picture from a white background, as a window shows it after
    // its background was erased: nothing drawn before is left.
    void RebuildSurface();
    // The picture grows to cover this size, never shrinks; a grown picture is redrawn at the
    // next paint.
    void CoverView(int width, int height);
    // Shows the schematic from this point at the top-left corner on: the picture is drawn
    // again at the next paint.
    void SetOrigin(int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // An editor on the document's circuit; null while the document has none.
    std::optional<TViewEditor> Editor();
    // The views show what the editor drew.
    void Present(const TViewEditor& editor);
    // Another view, or a command, drew on a picture of the document.
    void OnDrawn(const TSurface* drawnOn, const TPixelRect& area, bool whole);
    // The widget pixels that show a rectangle of schematic pixels, and the schematic point
    // that a widget pixel shows.
    QRect WidgetRect(const TPixelRect& area) const;
    QPoint SchematicPoint(const QPoint& widgetPoint) const;
    void OpenContextMenu(const QPoint& point);
    // The document's circuit, made now when it has none.
    TCircuit& CircuitToArm();

    CVoltrixDoc* m_document;
    TSurface m_surface;
    bool m_rebuildPending = true;
    // The caption of the editor's plain boxes, looked up once rather than at every motion.
    const std::string m_appTitle;
};
