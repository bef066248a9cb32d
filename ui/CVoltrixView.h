#pragma once

#include "TCircuitExtent.h"
#include "TPicture.h"
#include "TReducedPicture.h"
#include "TReducedTiles.h"
#include "TSurface.h"
#include "TViewEditor.h"

#include <QTimer>
#include <QWidget>

#include <optional>
#include <string>

class CVoltrixDoc;
class QScrollBar;
class TCircuit;
struct TPixelRect;

// The circuit window's drawing area: shows its own picture of its document's circuit, and edits
// the circuit with the mouse and keys (TViewEditor). It scrolls over the circuit and zooms: one
// place maps widget pixels to schematic pixels (the origin, the schematic point at the top-left
// corner, and the zoom), every gesture works in schematic pixels, and the zoom changes only the
// presentation: at 100 % and more each schematic pixel of the picture becomes a square of widget
// pixels; below, a reduced picture (TReducedPicture.h) is shown instead, its origin on whole
// reduced pixels, filled from reduced tiles the view keeps of more of the circuit than it shows
// (TReducedTiles.h): the tiles a zoom step or a scroll from here would show are drawn while the
// program is idle, and every edit brings the kept tiles up to date. Scroll bars appear
// while the circuit reaches past the part shown. The picture is redrawn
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
    // Scrolls so that this schematic point is at the top-left corner: the pixels that stay in
    // view move, and only what comes into view is drawn.
    void ScrollTo(int x, int y);
    // Scrolls by this many schematic pixels, no further than the scroll bars reach.
    void ScrollBy(int dx, int dy);
    int OriginX() const { return m_originX; }
    int OriginY() const { return m_originY; }

    // The zoom steps, in per cent.
    static constexpr int kZoomSteps[] = {10, 25, 50, 100, 200, 400, 800};
    int Zoom() const { return m_zoom; }
    // Zooms to one of the steps keeping the schematic point under this widget point in place.
    void SetZoom(int percent, const QPoint& around);
    // One step in or out around the widget point; nothing past the last step.
    void ZoomStep(int steps, const QPoint& around);
    // 100 % at the origin.
    void ResetZoom();
    // The largest step at which the whole circuit fits the window, centred.
    void ZoomToCircuit();

    // The part of the widget that shows the schematic: all of it but the scroll bars.
    QRect Viewport() const;
    QScrollBar* HorizontalBar() const { return m_hBar; }
    QScrollBar* VerticalBar() const { return m_vBar; }
    // The box round everything the circuit paints, in schematic pixels.
    TPixelRect CircuitExtent();
    // The widget pixels that show a rectangle of schematic pixels, and the schematic point
    // that a widget pixel shows (below 100 % the middle of the square it stands for).
    QRect WidgetRect(const TPixelRect& area) const;
    QPoint SchematicPoint(const QPoint& widgetPoint) const;
    // Whether the pointer left the window during a gesture and the view scrolls after it.
    bool Autoscrolling() const { return m_autoscroll.isActive(); }
    // The reduced picture shown below 100 %, and the tiles it is filled from.
    const TReducedPicture& ReducedPicture() const { return m_reduced; }
    const TReducedTiles& ReducedTiles() const { return m_tiles; }
    // Whether tiles that a zoom step or scroll from here would show are still to be drawn.
    bool Preparing() const { return m_prepare.isActive(); }

signals:
    // The zoom is now `text` ("Zoom 200 %"), for the status bar's message pane.
    void ZoomShown(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // An editor on the document's circuit; null while the document has none.
    std::optional<TViewEditor> Editor();
    // The views show what the editor drew.
    void Present(const TViewEditor& editor);
    // Another view, or a command, drew on a picture of the document.
    void OnDrawn(const TSurface* drawnOn, const TPixelRect& area, bool whole);
    void OpenContextMenu(const QPoint& point);
    // The document's circuit, made now when it has none.
    TCircuit& CircuitToArm();

    // The scroll and zoom keys; whether the key was one of them.
    bool ViewKey(const QKeyEvent& event);
    // The scroll bars' ranges and places for the extent, origin and zoom as they are now.
    void UpdateBars();
    void OnBarMoved();
    // The rubber figure of the gesture this view carries, drawn once more by exclusive-or on
    // the picture (which takes it off or puts it back on).
    void ToggleFeedback();
    void DrawReducedFeedback(QPainter& painter) const;
    // The zoom and origin from now on, with the message that tells the zoom.
    void ApplyZoom(int percent, int originX, int originY);
    // Gives the picture the size and place the zoom needs.
    void PlacePictures();
    void AutoscrollStep();
    // The reduced picture's pixels (x0, y0) to (x1, y1), from the tiles when its origin lies
    // on their grid.
    void FillReduced(int x0, int y0, int x1, int y1);
    // The tiles wanted from here on are drawn when the program is idle, a few at a time.
    void SchedulePrepare();
    void PrepareStep();
    // An origin on whole reduced pixels below 100 %, the nearest one.
    int Snapped(int coordinate) const;
    // Schematic pixels per widget pixel below 100 %, widget pixels per schematic pixel from 100 %.
    int Divisor() const { return 100 / m_zoom; }
    int Factor() const { return m_zoom / 100; }
    bool Reduced() const { return m_zoom < 100; }

    CVoltrixDoc* m_document;
    TSurface m_surface;
    bool m_rebuildPending = true;
    int m_originX = 0;
    int m_originY = 0;
    int m_zoom = 100;
    TReducedPicture m_reduced;
    TReducedTiles m_tiles;
    // The circuit the tiles show.
    const TCircuit* m_tilesCircuit = nullptr;
    QTimer m_prepare;
    TCircuitExtent m_extent;
    QScrollBar* m_hBar;
    QScrollBar* m_vBar;
    bool m_settingBars = false;
    // This view carries the left-button gesture now under way.
    bool m_carriesGesture = false;
    QTimer m_autoscroll;
    QPoint m_pointer; // widget point of the last motion
    // The caption of the editor's plain boxes, looked up once rather than at every motion.
    const std::string m_appTitle;
};
