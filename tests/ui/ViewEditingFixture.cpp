/*
 * Starts the program for each test and keeps a pointer to the active view, to which gestures are
 * sent as synthetic Qt events. A filter on that view collects painted regions until a test takes
 * them. The picture functions give the shown pixels, the stored surface or a fresh drawing, so
 * that tests can compare them. Restarting replaces the view, so references to the view, document
 * or circuit must be fetched again afterwards.
 */
#include "ViewEditingFixture.h"

#include "PixelCompare.h"

#include "CChildFrame.h"
#include "CMainFrame.h"
#include "CVoltrixDoc.h"
#include "CVoltrixView.h"
#include "CircuitDrawing.h"
#include "TCircuit.h"
#include "TSurface.h"
#include "TViewGestures.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QTest>

#include <algorithm>
#include <utility>

namespace {

// Records the paint events of the view without keeping them from it.
class TPaintRecorder : public QObject {
public:
    // The region is held by reference and must outlive the recorder, which its parent object
    // deletes.
    TPaintRecorder(QRegion& painted, QObject* parent) : QObject(parent), m_painted(painted) {}

    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            // Regions are united, so several paints before the next take count as one area.
            m_painted += static_cast<QPaintEvent*>(event)->region();
        }
        // Returning false lets the event go on to the view, which still paints itself.
        return false;
    }

private:
    QRegion& m_painted;
};

// Here button is the one that changed and buttons are those held after the event. The event is
// delivered before the call returns, so a gesture has been handled when its helper ends.
void SendMouse(QWidget& view, QEvent::Type type, QPoint point, Qt::MouseButton button,
               Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    QMouseEvent event(type, QPointF(point), view.mapToGlobal(QPointF(point)), button, buttons,
                      modifiers);
    QApplication::sendEvent(&view, &event);
}

} // namespace

void TViewEditingFixture::SetUp() {
    // The gesture state is the program's, so every case starts it afresh.
    ResetViewGestures();
    ASSERT_TRUE(Start());
    WatchActiveView();
}

void TViewEditingFixture::Restart(const QStringList& files) {
    // The pointer is cleared before the program stops, so that it does not point to the old view
    // if the new start fails.
    m_view = nullptr;
    Stop();
    ResetViewGestures();
    ASSERT_TRUE(Start(files));
    WatchActiveView();
}

void TViewEditingFixture::WatchActiveView() {
    ASSERT_NE(ActiveFrame(), nullptr);
    m_view = ActiveFrame()->GetActiveView();
    ASSERT_NE(m_view, nullptr);
    ASSERT_NE(Document().GetCircuit(), nullptr);
    // The view owns the recorder, so each restart needs a new one. Settling and then emptying the
    // region keeps the first paints out of a test's results.
    m_view->installEventFilter(new TPaintRecorder(m_painted, m_view));
    Settle();
    m_painted = QRegion();
}

CVoltrixDoc& TViewEditingFixture::Document() const {
    // The view is dereferenced without a check, so this may be called only once the active view
    // has been stored.
    return *m_view->GetDocument();
}

TCircuit& TViewEditingFixture::Circuit() const {
    return *Document().GetCircuit();
}

void TViewEditingFixture::Press(QPoint point, Qt::KeyboardModifiers modifiers) {
    SendMouse(*m_view, QEvent::MouseButtonPress, point, Qt::LeftButton, Qt::LeftButton, modifiers);
}

void TViewEditingFixture::Move(QPoint point) {
    // A motion changes no button, so the left button appears only among the held ones.
    SendMouse(*m_view, QEvent::MouseMove, point, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
}

void TViewEditingFixture::Release(QPoint point) {
    // The release carries no modifiers, even when the press had Shift.
    SendMouse(*m_view, QEvent::MouseButtonRelease, point, Qt::LeftButton, Qt::NoButton,
              Qt::NoModifier);
}

void TViewEditingFixture::Click(QPoint point, Qt::KeyboardModifiers modifiers) {
    Press(point, modifiers);
    Release(point);
}

void TViewEditingFixture::Drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers) {
    Press(from, modifiers);
    // A drag from (100, 150) to (250, 150) passes through (175, 150), so the view gets a motion
    // before the one at the end point.
    Move((from + to) / 2);
    Move(to);
    Release(to);
}

void TViewEditingFixture::Key(int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(m_view, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(m_view, &release);
}

void TViewEditingFixture::FrameKey(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(&Frame(), key, modifiers);
    Settle();
}

void TViewEditingFixture::Command(int command) {
    EXPECT_TRUE(m_view->OnCommand(command)) << command;
}

void TViewEditingFixture::Place(int command, QPoint point) {
    Command(command);
    Click(point);
}

void TViewEditingFixture::LinkByDrag(QPoint from, QPoint to) {
    Command(32782);
    Drag(from, to);
}

QImage TViewEditingFixture::Shown() const {
    return ShownBy(*m_view);
}

QImage TViewEditingFixture::ShownBy(CVoltrixView& view) const {
    // Pending events run first, so that the grab follows the paints already asked for.
    Settle();
    // The part that shows the schematic, without the scroll bars that a circuit reaching past
    // the window brings.
    return view.grab(view.Viewport()).toImage().convertToFormat(QImage::Format_RGB32);
}

// The origin comes from the view's own surface, so a scrolled window is compared with the same
// part of the circuit. Link marks are not kept here as they are in FreshDrawingOf.
QImage TViewEditingFixture::FreshFor(CVoltrixView& view) const {
    const TSurface& surface = view.Surface();
    return FreshCircuitDrawing(Circuit(), view.Viewport().size(),
                               QPoint(surface.OriginX(), surface.OriginY()));
}

QImage TViewEditingFixture::SurfaceImage() const {
    const TSurface& surface = m_view->Surface();
    QImage image(m_view->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    // Only the area common to both is copied; where the view is larger than the surface, the white
    // fill remains.
    const int width = std::min(image.width(), surface.Width());
    for (int y = 0; y < std::min(image.height(), surface.Height()); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        // Rows lie one after another, so with a width of 800 row 2 starts at pixel 1600. The
        // factors are widened first so that the product is not computed in int.
        const TColor* pixels = surface.Data() + std::size_t(y) * std::size_t(surface.Width());
        for (int x = 0; x < width; ++x) {
            // The top byte is set to opaque: 0x00112233 becomes 0xFF112233, which makes the values
            // comparable with other RGB32 images.
            row[x] = 0xFF000000u | pixels[x];
        }
    }
    return image;
}

QImage TViewEditingFixture::FreshDrawing() const {
    return FreshDrawingOf(m_view->Viewport().size(), QPoint(m_view->OriginX(), m_view->OriginY()));
}

QImage TViewEditingFixture::FreshDrawingOf(QSize size, QPoint origin) const {
    // The passes mark which links are on their surface: the window's own marks stay.
    std::vector<int> drawn;
    for (const TInputLink* link : Circuit().InputLinks()) {
        drawn.push_back(link->m_drawn);
    }
    for (const TGateLink* link : Circuit().GateLinks()) {
        drawn.push_back(link->m_drawn);
    }
    const QImage image = FreshCircuitDrawing(Circuit(), size, origin);
    // Marks go back in the order they were read, input links before gate links. This relies on the
    // drawing neither adding, removing nor reordering links.
    auto mark = drawn.begin();
    for (TInputLink* link : Circuit().InputLinks()) {
        link->m_drawn = *mark++;
    }
    for (TGateLink* link : Circuit().GateLinks()) {
        link->m_drawn = *mark++;
    }
    return image;
}

int TViewEditingFixture::Differences(const QImage& a, const QImage& b) {
    return PixelDifferences(a, b);
}

// The loops use the size of the first image, so the second must be at least as large. A changed
// pixel adds one only if the region does not contain it.
int TViewEditingFixture::UnshownChanges(const QImage& before, const QImage& after,
                                        const QRegion& painted) {
    int count = 0;
    for (int y = 0; y < before.height(); ++y) {
        const auto* rowA = reinterpret_cast<const QRgb*>(before.constScanLine(y));
        const auto* rowB = reinterpret_cast<const QRgb*>(after.constScanLine(y));
        for (int x = 0; x < before.width(); ++x) {
            count += rowA[x] != rowB[x] && !painted.contains(QPoint(x, y));
        }
    }
    return count;
}

std::vector<std::string> TViewEditingFixture::Messages() const {
    std::vector<std::string> lines;
    for (const TBoxCall& call : m_boxes.Calls()) {
        lines.push_back(call.caption + ": " + call.text);
    }
    return lines;
}

int TViewEditingFixture::LinksEndingAt(const TGate& gate) const {
    int count = 0;
    for (const TInputLink* link : Circuit().InputLinks()) {
        // Targets are compared by address, so two links into the same gate count twice.
        count += link->m_target == &gate;
    }
    for (const TGateLink* link : Circuit().GateLinks()) {
        count += link->m_target == &gate;
    }
    return count;
}

// A negative position means nothing was found. No scroll origin is added, so the point is taken as
// a circuit coordinate.
TGate* TViewEditingFixture::GateAt(QPoint point) const {
    const int position = Circuit().FindGateAt(point.x(), point.y());
    return position < 0 ? nullptr : Circuit().Gates().GetAt(position);
}

TGate* TViewEditingFixture::InputAt(QPoint point) const {
    const int position = Circuit().FindInputAt(point.x(), point.y());
    return position < 0 ? nullptr : Circuit().Inputs().GetAt(position);
}

QRegion TViewEditingFixture::TakePainted() {
    // Settling first lets queued paints join this region instead of the next one.
    Settle();
    return std::exchange(m_painted, QRegion());
}
