/*
 * Shows a circuit in a scrolling, zooming widget and turns mouse and key input into edits. From
 * 100 % up the picture is m_surface, enlarged by a whole factor at paint time; below that it is
 * m_reduced, filled from kept tiles or directly. An input event is mapped to schematic pixels,
 * handed to a short-lived TViewEditor, and its changed area goes through the document back to
 * OnDrawn in this and the other views. m_rebuildPending puts a full redraw off until the next
 * paint, so code that draws on the picture must call RebuildSurface first when it is set.
 */
#include "CVoltrixView.h"

#include "CEditKeys.h"
#include "CInputFlip.h"
#include "CVoltrixDoc.h"
#include "CircuitDrawing.h"
#include "CommandActions.h"
#include "CommandIds.h"
#include "CommandTable.h"
#include "ElementEdits.h"
#include "GateKind.h"
#include "Resources.h"
#include "RubberFeedback.h"
#include "SurfaceScroll.h"
#include "TCircuit.h"
#include "TViewEditor.h"
#include "TViewGestures.h"

#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <chrono>
#include <memory>
#include <utility>
#include <vector>

namespace {

// How far one notch of the wheel, an arrow of a scroll bar and one autoscroll step of a pointer
// just past the edge move the picture, in widget pixels.
constexpr int kWheelStep = 60;
constexpr int kLineStep = 20;
constexpr int kAutoscrollMs = 30;
// How long one idle turn draws tiles before it lets other events in.
constexpr std::chrono::milliseconds kPrepareTurn{6};

// Rounds down, where plain division rounds towards zero. FloorDiv(-1, 4) is -1 and FloorDiv(-8, 4)
// is -2. Without this, the pixels on both sides of zero would fall together on 0. The divisor must
// be positive.
int FloorDiv(int value, int divisor) {
    int quotient = value / divisor;
    if (value % divisor != 0 && value < 0) {
        --quotient;
    }
    return quotient;
}

} // namespace

CVoltrixView::CVoltrixView(CVoltrixDoc& document, QWidget* parent)
    : QWidget(parent), m_document(&document), m_hBar(new QScrollBar(Qt::Horizontal, this)),
      m_vBar(new QScrollBar(Qt::Vertical, this)),
      m_appTitle(LoadResourceString(StrAppName).toStdString()) {
    // Every pixel comes from the picture, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    // Every motion is seen, so that the last pointer position is known.
    setMouseTracking(true);
    // The redraw itself waits for the paint, so several of these signals before one paint cost a
    // single rebuild.
    connect(&document, &CVoltrixDoc::RedrawRequested, this, [this] {
        m_tiles.Clear();
        m_rebuildPending = true;
        UpdateBars();
        update();
    });
    connect(&document, &CVoltrixDoc::Drawn, this, &CVoltrixView::OnDrawn);
    // Paired with RemoveView in Detach; the document lives as long as this count is above zero.
    document.AddView();
    // Undo, redo, cut, copy and paste.
    new CEditKeys(*this);
    for (QScrollBar* bar : {m_hBar, m_vBar}) {
        bar->hide();
        // The keys must keep coming to the view, so a click on a bar may not take the focus.
        bar->setFocusPolicy(Qt::NoFocus);
        connect(bar, &QScrollBar::valueChanged, this, &CVoltrixView::OnBarMoved);
    }
    m_autoscroll.setInterval(kAutoscrollMs);
    connect(&m_autoscroll, &QTimer::timeout, this, &CVoltrixView::AutoscrollStep);
    // Fires once, as soon as the event loop has nothing else waiting. PrepareStep starts it again
    // itself while tiles are left to draw.
    m_prepare.setSingleShot(true);
    m_prepare.setInterval(0);
    connect(&m_prepare, &QTimer::timeout, this, &CVoltrixView::PrepareStep);
}

CVoltrixView::~CVoltrixView() {
    m_extent.Follow(nullptr);
    Detach();
}

void CVoltrixView::OnUpdate() {
    update();
}

void CVoltrixView::Detach() {
    // The pointer is cleared first, so a second call, such as the destructor's, does nothing.
    // RemoveView comes last because the document may be destroyed inside it; by then the
    // connections and the extent have let go of it.
    CVoltrixDoc* document = std::exchange(m_document, nullptr);
    if (!document) {
        return;
    }
    disconnect(document, nullptr, this, nullptr);
    m_extent.Follow(nullptr);
    document->RemoveView();
}

bool CVoltrixView::OnCommand(int command) {
    return RunCommand(command, TCommandTargets{.view = this});
}

// Makes a circuit when the document has none, so that an insert command works there too;
// SetCircuit also attaches it to the edit history. The callers have checked m_document, which is
// not checked again here.
TCircuit& CVoltrixView::CircuitToArm() {
    if (!m_document->GetCircuit()) {
        m_document->SetCircuit(std::make_unique<TCircuit>());
    }
    return *m_document->GetCircuit();
}

void CVoltrixView::OnInsertGate(int kind) {
    if (!m_document) {
        return;
    }
    ArmPlacement(CircuitToArm(), kind);
}

void CVoltrixView::OnInsertInput(int index) {
    if (!m_document) {
        return;
    }
    ArmPlacement(CircuitToArm(), index == 0 ? kPlaceTrueInput : kPlaceFalseInput);
}

void CVoltrixView::OnLink() {
    if (!m_document || !m_document->GetCircuit()) {
        return;
    }
    ArmLinkMode(*m_document->GetCircuit());
}

void CVoltrixView::OnDelete() {
    std::optional<TViewEditor> editor = Editor();
    if (!editor) {
        return;
    }
    editor->Delete();
    Present(*editor);
}

// Takes schematic pixels, not widget ones. Without a circuit the answer is 0.
int CVoltrixView::ContextPopupAt(const QPoint& point) const {
    const TCircuit* circuit = m_document ? m_document->GetCircuit() : nullptr;
    if (!circuit) {
        return 0;
    }
    return ::ContextPopupAt(*circuit, point.x(), point.y());
}

// Makes an editor for a single event; the caller runs one edit on it and then calls Present. It is
// empty when there is no circuit, which callers treat as nothing to do. The editor draws on
// m_surface itself, so it must not outlive the view.
std::optional<TViewEditor> CVoltrixView::Editor() {
    if (!m_document || !m_document->GetCircuit()) {
        return std::nullopt;
    }
    // The edit draws on this view's picture, which must show the circuit first.
    if (m_rebuildPending) {
        RebuildSurface();
    }
    return std::optional<TViewEditor>(std::in_place, *m_document->GetCircuit(), m_surface,
                                      m_document->Index(), m_document->Boxes(), m_appTitle);
}

void CVoltrixView::Present(const TViewEditor& editor) {
    const TChangedArea& changed = editor.Changed();
    if (changed.whole) {
        m_document->PresentDrawnAll(m_surface);
    } else if (!changed.Empty()) {
        // The changed area ends one past its last pixel, while a TPixelRect includes its last. A
        // change with left 10 and right 20 becomes 10 to 19.
        m_document->PresentDrawn(m_surface, TPixelRect{changed.left, changed.top, changed.right - 1,
                                                       changed.bottom - 1});
    }
    // The edit may have moved the edge of the circuit, and with it the range of the bars.
    UpdateBars();
}

QRect CVoltrixView::WidgetRect(const TPixelRect& area) const {
    if (Reduced()) {
        // Rounded down at both ends, so a reduced pixel that is touched in part is included. With
        // a divisor of 4 and the origin at 0, the columns 5 to 9 give the reduced columns 1 to 2.
        const int d = Divisor();
        return QRect(
            QPoint(FloorDiv(area.left - m_originX, d), FloorDiv(area.top - m_originY, d)),
            QPoint(FloorDiv(area.right - m_originX, d), FloorDiv(area.bottom - m_originY, d)));
    }
    // A schematic pixel becomes a square of f widget pixels, and the far edge is the last pixel of
    // the last square. With a factor of 2 and the origin at 0, the columns 3 to 4 give 6 to 9.
    const int f = Factor();
    return QRect(
        QPoint((area.left - m_originX) * f, (area.top - m_originY) * f),
        QPoint((area.right - m_originX + 1) * f - 1, (area.bottom - m_originY + 1) * f - 1));
}

// The reverse of WidgetRect for one point. Below 100 % a widget pixel stands for a block of
// schematic pixels and its middle is taken: with a divisor of 4, pixel 3 covers 12 to 15 and gives
// 14. Enlarged by 2, pixels 6 and 7 both give 3.
QPoint CVoltrixView::SchematicPoint(const QPoint& widgetPoint) const {
    if (Reduced()) {
        const int d = Divisor();
        return QPoint(m_originX + widgetPoint.x() * d + d / 2,
                      m_originY + widgetPoint.y() * d + d / 2);
    }
    const int f = Factor();
    return QPoint(m_originX + FloorDiv(widgetPoint.x(), f),
                  m_originY + FloorDiv(widgetPoint.y(), f));
}

// Runs in all views on the document, the one that drew included. A view that drew the change
// itself just shows it, another view draws the same part on its own picture first, and a reduced
// view also has to refill its reduced pixels in both cases.
void CVoltrixView::OnDrawn(const TSurface* drawnOn, const TPixelRect& area, bool whole) {
    TCircuit* circuit = m_document ? m_document->GetCircuit() : nullptr;
    // The kept tiles follow every change, whatever the zoom.
    if (circuit && whole) {
        m_tiles.Clear();
        SchedulePrepare();
    } else if (circuit) {
        m_tiles.Repaint(*circuit, m_document->Index(), area);
    }
    if (Reduced() && circuit && !m_rebuildPending) {
        // The picture shown is the reduced one: what changed is reduced afresh, on this view's
        // edits as on the others'.
        if (drawnOn != &m_surface) {
            drawing::RepaintRect(*circuit, m_surface, m_document->Index(),
                                 whole ? drawing::SurfaceRect(m_surface) : area);
        }
        if (whole) {
            FillReduced(0, 0, m_reduced.Width() - 1, m_reduced.Height() - 1);
            update();
        } else {
            const QRect pixels = WidgetRect(area);
            FillReduced(pixels.left(), pixels.top(), pixels.right(), pixels.bottom());
            update(pixels);
        }
        return;
    }
    // Nothing to draw here: the picture is either up to date already or about to be rebuilt by the
    // paint that this asks for.
    if (drawnOn == &m_surface || m_rebuildPending) {
        if (whole) {
            update();
        } else {
            update(WidgetRect(area));
        }
        return;
    }
    if (!circuit) {
        return;
    }
    // Another picture changed: the same part of this one is drawn afresh.
    drawing::RepaintRect(*circuit, m_surface, m_document->Index(),
                         whole ? drawing::SurfaceRect(m_surface) : area);
    if (whole) {
        update();
    } else {
        update(WidgetRect(area));
    }
}

void CVoltrixView::FillReduced(int x0, int y0, int x1, int y1) {
    TCircuit* circuit = m_document ? m_document->GetCircuit() : nullptr;
    if (!circuit) {
        return;
    }
    // Tiles belong to the circuit they were drawn from. When the document has been given another
    // one, the old tiles would show the wrong circuit.
    if (m_tilesCircuit != circuit) {
        m_tiles.Clear();
        m_tilesCircuit = circuit;
    }
    // While most of the tiles are still to be drawn (the first paint after a change all over,
    // a strip a scroll uncovered), only the pixels asked for are drawn, and the idle work
    // draws the tiles.
    const auto [missing, all] = m_tiles.Missing(m_reduced, x0, y0, x1, y1);
    // Tiles are used when at most half of those needed are missing: with 10 needed, 5 missing
    // still fills from tiles and 6 does not.
    if (TReducedTiles::Fits(m_reduced) && 2 * missing <= all) {
        m_tiles.Fill(*circuit, m_document->Index(), m_reduced, x0, y0, x1, y1);
    } else {
        m_reduced.RepaintPixels(*circuit, m_document->Index(), x0, y0, x1, y1);
    }
}

// Below 100 % the origin is kept on a multiple of the divisor, so that a scroll moves the picture
// by whole reduced pixels. This gives the nearest one: with a divisor of 4, 5 gives 4, 6 gives 8
// and -3 gives -4.
int CVoltrixView::Snapped(int coordinate) const {
    if (!Reduced()) {
        return coordinate;
    }
    const int d = Divisor();
    return FloorDiv(coordinate + d / 2, d) * d;
}

// Opens a new round for the tiles before starting the idle timer. PrepareStep restarts the timer
// alone, since it is going on with the same round.
void CVoltrixView::SchedulePrepare() {
    m_tiles.NewRound();
    m_prepare.start();
}

void CVoltrixView::PrepareStep() {
    TCircuit* circuit = m_document ? m_document->GetCircuit() : nullptr;
    // At exactly 100 % the work still runs, because the next zoom step out will want tiles. Above
    // that, or before the first rebuild for this circuit, there is nothing to prepare.
    if (!circuit || m_rebuildPending || m_zoom > 100 || m_tilesCircuit != circuit) {
        return;
    }
    // A tile drawn marks the links it shows drawn, which a gesture under way must not see
    // happen; the gesture's end starts the work again.
    if (m_carriesGesture || circuit->GetDragging() || g_bandShown || g_linkStarted) {
        return;
    }
    const QRect viewport = Viewport();
    // Finds the neighbouring zoom steps, with 0 for none at either end. This relies on m_zoom
    // being one of kZoomSteps, which SetZoom checks; otherwise step + 1 would lie beyond the end
    // of the table.
    const int* step = std::find(std::begin(kZoomSteps), std::end(kZoomSteps), m_zoom);
    const int out = step != std::begin(kZoomSteps) ? step[-1] : 0;
    const int in = step + 1 != std::end(kZoomSteps) ? step[1] : 0;
    const std::vector<TReducedTiles::TWanted> wanted = TReducedTiles::WantedAround(
        m_zoom, out, in, m_originX, m_originY, viewport.width(), viewport.height());
    // What any of them keeps stays before a tile is drawn for another.
    m_tiles.Want(wanted);
    const auto start = std::chrono::steady_clock::now();
    while (m_tiles.PrepareNext(*circuit, m_document->Index(), wanted)) {
        // The clock is read after a tile is drawn, so a turn draws at least one and overruns its
        // time by no more than one tile. The restarted timer goes on after the waiting events.
        if (std::chrono::steady_clock::now() - start >= kPrepareTurn) {
            m_prepare.start();
            return;
        }
    }
}

void CVoltrixView::RebuildSurface() {
    m_rebuildPending = false;
    if (!m_document) {
        return;
    }
    m_document->CountRebuild();
    if (m_extent.Followed() != m_document->GetCircuit()) {
        // A circuit the bars have not measured yet (the document was given one); the bars
        // change once the paint is over.
        QMetaObject::invokeMethod(this, &CVoltrixView::UpdateBars, Qt::QueuedConnection);
    }
    if (TCircuit* circuit = m_document->GetCircuit()) {
        drawing::RepaintAll(*circuit, m_surface, m_document->Index());
        if (Reduced()) {
            FillReduced(0, 0, m_reduced.Width() - 1, m_reduced.Height() - 1);
        } else if (m_carriesGesture) {
            // RepaintAll has wiped the rubber figure off the picture. It is put back so that the
            // next toggle takes it off instead of leaving a stray one behind.
            ToggleFeedback();
        }
        // FillReduced has already done this below 100 %; from 100 % up it happens here, before
        // PrepareStep compares the two.
        if (m_tilesCircuit != circuit) {
            m_tiles.Clear();
            m_tilesCircuit = circuit;
        }
        SchedulePrepare();
    }
}

// The picture at 100 % grows with the window but does not shrink: an 800 by 600 picture in a 1000
// by 500 window becomes 1000 by 600. When it already covers the window, no rebuild is asked for.
void CVoltrixView::CoverView(int width, int height) {
    if (m_zoom != 100) {
        // The picture has the size the zoom gives it (PlacePictures).
        return;
    }
    width = std::max(width, m_surface.Width());
    height = std::max(height, m_surface.Height());
    if (width == m_surface.Width() && height == m_surface.Height()) {
        return;
    }
    // Elements that lay beyond the old edges were clipped: draw the whole circuit again.
    m_surface.Resize(width, height);
    m_rebuildPending = true;
}

// Gives the picture that the zoom shows its size and makes the other one as small as it can be.
// The contents of both are stale afterwards, hence the pending rebuild.
void CVoltrixView::PlacePictures() {
    const QRect viewport = Viewport();
    m_surface.SetOrigin(m_originX, m_originY);
    if (Reduced()) {
        // Edits still need a surface to draw on, so one pixel is kept. The new surface does not
        // know the origin given to the old one, so it is set again.
        m_surface = TSurface(1, 1);
        m_surface.SetOrigin(m_originX, m_originY);
        m_reduced.SetPlace(viewport.width(), viewport.height(), m_originX, m_originY, Divisor());
    } else {
        m_reduced.SetPlace(0, 0, m_originX, m_originY, 1);
        const int f = Factor();
        if (f == 1) {
            CoverView(width(), height());
        } else {
            // Enlarged, the window shows a part of the schematic that much smaller.
            m_surface.Resize((width() + f - 1) / f, (height() + f - 1) / f);
        }
    }
    m_rebuildPending = true;
}

// Moves the view without reusing pixels; the next paint draws all of it. ScrollTo comes here when
// there is no valid picture to move.
void CVoltrixView::SetOrigin(int x, int y) {
    m_originX = x;
    m_originY = y;
    m_surface.SetOrigin(x, y);
    m_reduced.SetPlace(m_reduced.Width(), m_reduced.Height(), x, y, m_reduced.Divisor());
    m_rebuildPending = true;
    UpdateBars();
    update();
}

void CVoltrixView::ScrollTo(int x, int y) {
    x = Snapped(x);
    y = Snapped(y);
    // Compared after snapping, because a small move may come to nothing: with a divisor of 4 and
    // the origin at 0, a move to 1 snaps back to 0.
    if (x == m_originX && y == m_originY) {
        return;
    }
    TCircuit* circuit = m_document ? m_document->GetCircuit() : nullptr;
    if (!circuit || m_rebuildPending) {
        SetOrigin(x, y);
        return;
    }
    m_originX = x;
    m_originY = y;
    if (Reduced()) {
        m_surface.SetOrigin(x, y);
        drawing::RepaintAll(*circuit, m_surface, m_document->Index());
        // The pixels still in view are moved, and only the strips that this uncovers are filled.
        for (const TPixelRect& pixels : m_reduced.MovePixels(x, y)) {
            FillReduced(pixels.left, pixels.top, pixels.right, pixels.bottom);
        }
    } else {
        // The rubber figure comes off before the pixels move and goes back on after, so the
        // part that comes into view shows it too.
        if (m_carriesGesture) {
            ToggleFeedback();
        }
        drawing::ScrollSurface(*circuit, m_surface, m_document->Index(), x, y);
        if (m_carriesGesture) {
            ToggleFeedback();
        }
    }
    UpdateBars();
    update(Viewport());
    SchedulePrepare();
}

void CVoltrixView::ScrollBy(int dx, int dy) {
    // Within the scroll bars' range (which holds the origin as it is).
    UpdateBars();
    ScrollTo(std::clamp(m_originX + dx, m_hBar->minimum(), m_hBar->maximum()),
             std::clamp(m_originY + dy, m_vBar->minimum(), m_vBar->maximum()));
}

// Draws the rubber figure in such a way that a second call with the same values takes it off
// again, so calls around a scroll must come in pairs. The figure's values are globals shared by
// all views; callers check m_carriesGesture first, so that a view without the gesture does not
// draw it.
void CVoltrixView::ToggleFeedback() {
    if (g_bandShown) {
        drawing::DrawRubberRect(m_surface, g_anchorX, g_anchorY, g_bandX, g_bandY);
    }
    if (g_linkStarted && g_linkShown == 1) {
        drawing::DrawRubberLink(m_surface, g_linkStartX, g_linkStartY, g_linkEndX, g_linkEndY);
    }
}

// Below 100 % the rubber figure is not part of the picture but is painted over it at each paint,
// so there is nothing to take off before a scroll or a redraw.
void CVoltrixView::DrawReducedFeedback(QPainter& painter) const {
    if (!m_carriesGesture) {
        return;
    }
    QPen pen(Qt::white, 1, Qt::DotLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    if (g_bandShown) {
        // The band may be dragged in any direction from its anchor, so the corners are put in
        // order first.
        const QRect band =
            WidgetRect(TPixelRect{std::min(g_anchorX, g_bandX), std::min(g_anchorY, g_bandY),
                                  std::max(g_anchorX, g_bandX), std::max(g_anchorY, g_bandY)});
        // A one-pixel outline reaches one pixel further right and down than its rectangle, so both
        // are taken back by one.
        painter.drawRect(band.adjusted(0, 0, -1, -1));
    }
    if (g_linkStarted && g_linkShown == 1) {
        const QPoint start =
            WidgetRect(TPixelRect{g_linkStartX, g_linkStartY, g_linkStartX, g_linkStartY})
                .topLeft();
        const QPoint end =
            WidgetRect(TPixelRect{g_linkEndX, g_linkEndY, g_linkEndX, g_linkEndY}).topLeft();
        // The link runs vertically from its start and then horizontally to its end.
        const QPoint bend(start.x(), end.y());
        painter.drawLine(start, bend);
        painter.drawLine(bend, end);
    }
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

TPixelRect CVoltrixView::CircuitExtent() {
    m_extent.Follow(m_document ? m_document->GetCircuit() : nullptr);
    return m_extent.Box();
}

// The part of the widget that the visible bars leave free. It depends on which bars show, so it
// has to be asked for again after UpdateBars.
QRect CVoltrixView::Viewport() const {
    const int right = m_vBar->isVisible() ? width() - m_vBar->sizeHint().width() : width();
    const int bottom = m_hBar->isVisible() ? height() - m_hBar->sizeHint().height() : height();
    return QRect(0, 0, std::max(right, 0), std::max(bottom, 0));
}

void CVoltrixView::UpdateBars() {
    // Setting a bar's range or value below makes it signal a move. The flag keeps OnBarMoved from
    // scrolling in answer and this method from running inside itself.
    if (m_settingBars) {
        return;
    }
    m_settingBars = true;
    const TPixelRect extent = CircuitExtent();
    const int barWidth = m_vBar->sizeHint().width();
    const int barHeight = m_hBar->sizeHint().height();
    const auto schematic = [this](int widgetPixels) {
        return Reduced() ? widgetPixels * Divisor() : widgetPixels / Factor();
    };
    bool needH = false;
    bool needV = false;
    int shownW = 0;
    int shownH = 0;
    int lowX = 0;
    int highX = 0;
    int lowY = 0;
    int highY = 0;
    // A bar takes room from the other direction, which may then need its bar too.
    for (int pass = 0; pass < 3; ++pass) {
        // Example at 100 % with bars 20 wide, a 500 by 400 window and a circuit of 500 by 450 at
        // the origin. The first pass finds the height too small and wants the vertical bar. The
        // second has 480 columns left and wants the horizontal bar too. The third changes nothing
        // and stops.
        shownW = std::max(schematic(width() - (needV ? barWidth : 0)), 1);
        shownH = std::max(schematic(height() - (needH ? barHeight : 0)), 1);
        // The extent and the window at the origin, which a new window shows.
        lowX = extent.Empty() ? 0 : std::min(extent.left, 0);
        highX = extent.Empty() ? shownW - 1 : std::max(extent.right, shownW - 1);
        lowY = extent.Empty() ? 0 : std::min(extent.top, 0);
        highY = extent.Empty() ? shownH - 1 : std::max(extent.bottom, shownH - 1);
        // A bar is also wanted when the view has moved away from an empty or small circuit, since
        // low is at most 0 and high reaches at least the window's size at the origin. This leaves
        // a way back.
        const bool wantH = lowX < m_originX || highX > m_originX + shownW - 1;
        const bool wantV = lowY < m_originY || highY > m_originY + shownH - 1;
        if (wantH == needH && wantV == needV) {
            break;
        }
        needH = wantH;
        needV = wantV;
    }
    const bool changed = needH != m_hBar->isVisible() || needV != m_vBar->isVisible();
    m_hBar->setVisible(needH);
    m_vBar->setVisible(needV);
    const QRect viewport = Viewport();
    m_hBar->setGeometry(0, height() - barHeight, viewport.width(), barHeight);
    m_vBar->setGeometry(width() - barWidth, 0, barWidth, viewport.height());
    // Steps of whole reduced pixels below 100 %, so that the pixels in view can move.
    const int line = std::max(schematic(kLineStep), 1);
    // The range is stretched to hold the present origin, which an autoscroll may have taken past
    // the circuit; otherwise setValue would clamp it and bar and picture would disagree. The
    // highest value puts the last column at the window's edge: with the last at 999 and 400 shown,
    // it is 600.
    m_hBar->setRange(std::min(lowX, m_originX), std::max(highX - shownW + 1, m_originX));
    m_hBar->setPageStep(shownW);
    m_hBar->setSingleStep(line);
    m_hBar->setValue(m_originX);
    m_vBar->setRange(std::min(lowY, m_originY), std::max(highY - shownH + 1, m_originY));
    m_vBar->setPageStep(shownH);
    m_vBar->setSingleStep(line);
    m_vBar->setValue(m_originY);
    m_settingBars = false;
    // The reduced picture has exactly the viewport's size, so a bar that comes or goes means a new
    // one. The full-scale picture is sized by the whole widget and needs a repaint at most.
    if (changed && Reduced() &&
        (m_reduced.Width() != viewport.width() || m_reduced.Height() != viewport.height())) {
        PlacePictures();
        update();
    } else if (changed) {
        update();
    }
}

void CVoltrixView::OnBarMoved() {
    if (m_settingBars) {
        return;
    }
    ScrollTo(m_hBar->value(), m_vBar->value());
}

void CVoltrixView::ApplyZoom(int percent, int originX, int originY) {
    // What the last step wanted may make room for what this one shows.
    m_tiles.NewRound();
    // Set before the origin, because Snapped rounds to the divisor of the zoom now in force.
    m_zoom = percent;
    m_originX = Snapped(originX);
    m_originY = Snapped(originY);
    PlacePictures();
    // May show or hide a bar and then place the reduced picture once more, now at its final size.
    UpdateBars();
    update();
    emit ZoomShown(QStringLiteral("Zoom %1 %").arg(m_zoom));
}

void CVoltrixView::SetZoom(int percent, const QPoint& around) {
    if (percent == m_zoom ||
        std::find(std::begin(kZoomSteps), std::end(kZoomSteps), percent) == std::end(kZoomSteps)) {
        return;
    }
    // The schematic pixel under `around` stays under it.
    const QPoint under = SchematicPoint(around);
    const int oldZoom = m_zoom;
    const int oldX = m_originX;
    const int oldY = m_originY;
    // The new zoom is put in for a moment with the origin at 0, so that SchematicPoint tells how
    // far `around` lies from the view's corner at that zoom. From 100 % at origin 0 to a factor of
    // 2 around column 300, that distance is 150, so the new origin is 150 and 300 stays under the
    // pointer. Below 100 % snapping may shift it slightly.
    m_zoom = percent;
    m_originX = 0;
    m_originY = 0;
    const QPoint offset = SchematicPoint(around);
    m_zoom = oldZoom;
    m_originX = oldX;
    m_originY = oldY;
    ApplyZoom(percent, under.x() - offset.x(), under.y() - offset.y());
}

void CVoltrixView::ZoomStep(int steps, const QPoint& around) {
    const int* step = std::find(std::begin(kZoomSteps), std::end(kZoomSteps), m_zoom);
    // Steps past either end stop at the last zoom there, which SetZoom then ignores if it is
    // already shown.
    const long index = std::clamp(long(step - std::begin(kZoomSteps)) + steps, 0L,
                                  long(std::size(kZoomSteps)) - 1);
    SetZoom(kZoomSteps[index], around);
}

void CVoltrixView::ResetZoom() {
    // Goes through ApplyZoom and not SetZoom, which would do nothing at 100 % and leave the origin
    // where it is.
    ApplyZoom(100, 0, 0);
}

void CVoltrixView::ZoomToCircuit() {
    m_extent.Follow(m_document ? m_document->GetCircuit() : nullptr);
    m_extent.Tighten();
    const TPixelRect extent = m_extent.Box();
    if (extent.Empty()) {
        ResetZoom();
        return;
    }
    // Room for both bars, which a circuit far from the origin brings.
    const int roomW = std::max(width() - m_vBar->sizeHint().width(), 1);
    const int roomH = std::max(height() - m_hBar->sizeHint().height(), 1);
    // Both edges are inside the extent, hence the added one. The wide type keeps the products with
    // the percentage below from overflowing.
    const long long extentW = (long long)extent.right - extent.left + 1;
    const long long extentH = (long long)extent.bottom - extent.top + 1;
    int chosen = kZoomSteps[0];
    // The steps rise, so the last one that fits is the largest; if none fits, the first stays
    // chosen. A width of 1000 in a room of 600 fits at 50 % (50000 against 60000) but not at 75 %.
    for (int percent : kZoomSteps) {
        if (extentW * percent <= (long long)roomW * 100 &&
            extentH * percent <= (long long)roomH * 100) {
            chosen = percent;
        }
    }
    // Centred in the window.
    const long long shownW = (long long)roomW * 100 / chosen;
    const long long shownH = (long long)roomH * 100 / chosen;
    ApplyZoom(chosen, int(extent.left - (shownW - extentW) / 2),
              int(extent.top - (shownH - extentH) / 2));
}

void CVoltrixView::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    const QPoint point = SchematicPoint(event->position().toPoint());
    if (event->button() == Qt::RightButton) {
        OpenContextMenu(event->position().toPoint());
        return;
    }
    if (event->button() != Qt::LeftButton) {
        return;
    }
    // Qt keeps sending this view the mouse until the button comes up, so a release outside
    // the window still ends the gesture.
    std::optional<TViewEditor> editor = Editor();
    if (!editor) {
        return;
    }
    // Set before Press, so that whatever is drawn from here on counts the rubber figure as this
    // view's own.
    m_carriesGesture = true;
    m_pointer = event->position().toPoint();
    editor->Press(point.x(), point.y(), event->modifiers().testFlag(Qt::ShiftModifier));
    Present(*editor);
}

void CVoltrixView::mouseMoveEvent(QMouseEvent* event) {
    QWidget::mouseMoveEvent(event);
    // Motion is passed on without a button held as well; leftHeld tells the editor which it is.
    std::optional<TViewEditor> editor = Editor();
    if (!editor) {
        return;
    }
    m_pointer = event->position().toPoint();
    const bool leftHeld = event->buttons().testFlag(Qt::LeftButton);
    const QPoint point = SchematicPoint(m_pointer);
    editor->Motion(point.x(), point.y(), leftHeld);
    Present(*editor);
    // Past the edge with the button held, the view scrolls after the pointer.
    if (leftHeld && m_carriesGesture && !Viewport().contains(m_pointer)) {
        // Starting a running timer would begin its interval anew, and steady pointer motion could
        // then hold off the scroll for good.
        if (!m_autoscroll.isActive()) {
            m_autoscroll.start();
        }
    } else {
        m_autoscroll.stop();
    }
}

void CVoltrixView::AutoscrollStep() {
    const QRect viewport = Viewport();
    if (!m_carriesGesture || viewport.contains(m_pointer)) {
        m_autoscroll.stop();
        return;
    }
    // The distance past the nearest edge, 0 within: with the right edge at 799, a pointer at 829
    // gives 30. The further out the pointer is, the faster the view scrolls.
    const auto beyond = [](int value, int low, int high) {
        return value < low ? value - low : value > high ? value - high : 0;
    };
    const int dx = beyond(m_pointer.x(), viewport.left(), viewport.right());
    const int dy = beyond(m_pointer.y(), viewport.top(), viewport.bottom());
    const auto schematic = [this](int widgetPixels) {
        if (widgetPixels == 0) {
            return 0;
        }
        const int step = Reduced() ? widgetPixels * Divisor() : widgetPixels / Factor();
        // At least one schematic pixel, in the right direction: 3 widget pixels at a factor of 4
        // would divide to 0 and the view would stand still.
        return step != 0 ? step : (widgetPixels < 0 ? -1 : 1);
    };
    // Past the range too: the gesture may take the circuit further out.
    ScrollTo(m_originX + schematic(dx), m_originY + schematic(dy));
    // The gesture follows the pointer to the schematic point it is now over.
    std::optional<TViewEditor> editor = Editor();
    if (!editor) {
        return;
    }
    const QPoint point = SchematicPoint(m_pointer);
    editor->Motion(point.x(), point.y(), true);
    Present(*editor);
}

void CVoltrixView::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton) {
        return;
    }
    m_autoscroll.stop();
    std::optional<TViewEditor> editor = Editor();
    if (!editor) {
        m_carriesGesture = false;
        return;
    }
    const QPoint point = SchematicPoint(event->position().toPoint());
    editor->Release(point.x(), point.y());
    // Cleared after Release, which still ends a gesture of this view, and before Present, so that
    // the repaint no longer shows the rubber figure.
    m_carriesGesture = false;
    Present(*editor);
    // The figure was painted over the reduced picture and may lie outside the changed area, so the
    // whole view is painted again without it.
    if (Reduced()) {
        update();
    }
    // PrepareStep gives up while a gesture is under way without starting its timer again, so the
    // idle work has to be resumed here.
    SchedulePrepare();
}

void CVoltrixView::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click is not a press of its own.
    event->accept();
}

void CVoltrixView::wheelEvent(QWheelEvent* event) {
    event->accept();
    QPoint delta = event->angleDelta();
    if (event->modifiers().testFlag(Qt::ControlModifier)) {
        // Qt counts 120 to a notch of a common wheel, so 240 is two zoom steps. A finer movement
        // below 120 rounds to 0 and does not zoom.
        const int notches = (delta.y() != 0 ? delta.y() : delta.x()) / 120;
        if (notches != 0) {
            ZoomStep(notches, event->position().toPoint());
        }
        return;
    }
    // Shift turns a vertical wheel into a horizontal one, unless the device already reports a
    // horizontal movement.
    if (event->modifiers().testFlag(Qt::ShiftModifier) && delta.x() == 0) {
        delta = QPoint(delta.y(), 0);
    }
    const auto schematic = [this](int widgetPixels) {
        return Reduced() ? widgetPixels * Divisor() : widgetPixels / Factor();
    };
    // Turning the wheel away from the user is positive and moves towards smaller coordinates,
    // hence the minus. One notch of 120 is 60 widget pixels, or 30 schematic pixels at a factor of
    // 2.
    ScrollBy(-schematic(delta.x() * kWheelStep / 120), -schematic(delta.y() * kWheelStep / 120));
}

// Handles the keys that move or zoom the view and returns whether the key was used. Plus, minus, 0
// and 9 count only with Control; without it they are handed on to keyPressEvent.
bool CVoltrixView::ViewKey(const QKeyEvent& event) {
    const bool control = event.modifiers().testFlag(Qt::ControlModifier);
    const QRect viewport = Viewport();
    const int shownH = Reduced() ? viewport.height() * Divisor() : viewport.height() / Factor();
    switch (event.key()) {
    case Qt::Key_PageUp:
        ScrollBy(0, -shownH);
        return true;
    case Qt::Key_PageDown:
        ScrollBy(0, shownH);
        return true;
    case Qt::Key_Home:
        ScrollTo(0, 0);
        return true;
    case Qt::Key_Plus:
    // On many keyboards plus is the shifted equals key, so Control with that key zooms in without
    // Shift too.
    case Qt::Key_Equal:
        if (control) {
            ZoomStep(1, viewport.center());
        }
        return control;
    case Qt::Key_Minus:
        if (control) {
            ZoomStep(-1, viewport.center());
        }
        return control;
    case Qt::Key_0:
        if (control) {
            ResetZoom();
        }
        return control;
    case Qt::Key_9:
        if (control) {
            ZoomToCircuit();
        }
        return control;
    default:
        return false;
    }
}

void CVoltrixView::keyPressEvent(QKeyEvent* event) {
    if (ViewKey(*event)) {
        event->accept();
        return;
    }
    int dx = 0;
    int dy = 0;
    switch (event->key()) {
    case Qt::Key_Delete:
        event->accept();
        OnDelete();
        return;
    case Qt::Key_Space:
        event->accept();
        if (m_document) {
            // The flip draws on this view's picture, which must show the circuit first.
            if (m_rebuildPending) {
                RebuildSurface();
            }
            // The flip does not go through a TViewEditor, so the rebuild that Editor would have
            // done is done above.
            FlipSelectedInputs(*m_document, m_surface, *this);
        }
        return;
    case Qt::Key_Left:
        dx = -kKeyMoveStep;
        break;
    case Qt::Key_Right:
        dx = kKeyMoveStep;
        break;
    case Qt::Key_Up:
        dy = -kKeyMoveStep;
        break;
    case Qt::Key_Down:
        dy = kKeyMoveStep;
        break;
    default:
        // The base class leaves the key unaccepted, so that Qt offers it to the parent widget.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    std::optional<TViewEditor> editor = Editor();
    if (!editor) {
        return;
    }
    editor->MoveSelection(dx, dy);
    Present(*editor);
}

void CVoltrixView::OpenContextMenu(const QPoint& point) {
    // exec returns when the menu has closed, and the menu is deleted right after instead of
    // staying a child of the view until the view goes.
    const std::unique_ptr<QMenu> menu(CreatePopupMenu(kContextMenu,
                                                      ContextPopupAt(SchematicPoint(point)), this,
                                                      [this](int command) { OnCommand(command); }));
    menu->exec(mapToGlobal(point));
}

void CVoltrixView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect viewport = Viewport();
    const QRect area = event->rect();
    if (!m_document) {
        painter.fillRect(area, Qt::white);
        return;
    }
    // Where a postponed redraw is finally done. It must come before the pictures are wrapped
    // below, as it draws the pixels that they show.
    if (m_rebuildPending) {
        RebuildSurface();
    }
    // The corner between two bars.
    for (const QRect& rest : QRegion(area).subtracted(QRegion(viewport))) {
        painter.fillRect(rest, palette().window());
    }
    const QRect wanted = area.intersected(viewport);
    if (wanted.isEmpty()) {
        return;
    }
    QRect covered;
    if (Reduced()) {
        // The image borrows the picture's memory, at four bytes a pixel, and must not be used
        // after the picture is resized.
        const QImage picture(reinterpret_cast<const uchar*>(m_reduced.Data()), m_reduced.Width(),
                             m_reduced.Height(), m_reduced.Width() * 4, QImage::Format_RGB32);
        covered = wanted.intersected(picture.rect());
        if (!covered.isEmpty()) {
            painter.drawImage(covered.topLeft(), picture, covered);
        }
    } else {
        const TSurface& surface = m_surface;
        // The surface's pixels as they are, without a copy; 0x00RRGGBB is RGB32's layout.
        const QImage picture(reinterpret_cast<const uchar*>(surface.Data()), surface.Width(),
                             surface.Height(), surface.Width() * 4, QImage::Format_RGB32);
        // Each picture pixel becomes a square of widget pixels, never a blend.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        const int f = Factor();
        // The widget pixels asked for are widened to whole picture pixels. At a factor of 4, the
        // columns 5 to 9 need the picture columns 1 to 2, which are drawn over 4 to 11.
        const QRect source = QRect(QPoint(wanted.left() / f, wanted.top() / f),
                                   QPoint(wanted.right() / f, wanted.bottom() / f))
                                 .intersected(picture.rect());
        if (!source.isEmpty()) {
            covered =
                QRect(source.x() * f, source.y() * f, source.width() * f, source.height() * f);
            if (f == 1) {
                painter.drawImage(covered.topLeft(), picture, source);
            } else {
                painter.drawImage(covered, picture, source);
            }
        }
    }
    // Where the picture does not reach, white is painted by hand, because an opaque widget gets no
    // background from Qt.
    for (const QRect& rest : QRegion(wanted).subtracted(QRegion(covered))) {
        painter.fillRect(rest, Qt::white);
    }
    if (Reduced()) {
        painter.setClipRect(viewport);
        DrawReducedFeedback(painter);
    }
}

void CVoltrixView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!m_document) {
        return;
    }
    // Comes before PlacePictures, because the bars decide the viewport that the reduced picture
    // has to fill.
    UpdateBars();
    if (m_zoom != 100) {
        PlacePictures();
    } else {
        CoverView(width(), height());
    }
    m_rebuildPending = true;
}

void CVoltrixView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Until the view is on screen its bars do not count as visible, so Viewport gave them no room.
    // Both the bars and the picture are worked out again now that they do.
    m_rebuildPending = true;
    UpdateBars();
}
