// Scrolling and zooming through the real window: wheel, keys, scroll bars and the pointer past
// the edge, each picture compared with a fresh drawing of the part shown.
#include "ViewEditingFixture.h"

#include "CChildFrame.h"
#include "CMainFrame.h"
#include "CVoltrixDoc.h"
#include "CVoltrixView.h"
#include "CircuitBuilder.h"
#include "CircuitDrawing.h"
#include "CommandIds.h"
#include "GateKind.h"
#include "TCircuit.h"
#include "TSurface.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QProcess>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <functional>
#include <string>
#include <vector>

namespace {

void SendWheel(QWidget& view, QPoint point, QPoint angle, Qt::KeyboardModifiers modifiers) {
    QWheelEvent event(QPointF(point), view.mapToGlobal(QPointF(point)), QPoint(), angle,
                      Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&view, &event);
}

void SendMouse(QWidget& view, QEvent::Type type, QPoint point, Qt::MouseButton button,
               Qt::MouseButtons buttons) {
    QMouseEvent event(type, QPointF(point), view.mapToGlobal(QPointF(point)), button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(&view, &event);
}

// A left-button drag in any window; a click when the points are the same.
void SendDrag(QWidget& view, QPoint from, QPoint to) {
    SendMouse(view, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    if (to != from) {
        SendMouse(view, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
        SendMouse(view, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    }
    SendMouse(view, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

void SendKey(QWidget& view, int key, Qt::KeyboardModifiers modifiers) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(&view, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(&view, &release);
}

// Each pixel of the picture as a square of factor x factor pixels.
QImage Enlarged(const QImage& picture, int factor, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(picture.constScanLine(y / factor));
        auto* to = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            to[x] = from[x / factor];
        }
    }
    return image;
}

class ViewScrollZoomTest : public TViewEditingFixture {
protected:
    void Wheel(QPoint point, QPoint angle, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        SendWheel(View(), point, angle, modifiers);
    }
    void KeyWith(int key, Qt::KeyboardModifiers modifiers) { SendKey(View(), key, modifiers); }
    QPoint Origin() const { return QPoint(View().OriginX(), View().OriginY()); }
    bool BarsShown() const {
        return View().HorizontalBar()->isVisible() || View().VerticalBar()->isVisible();
    }

    // What the view must show at its zoom: the fresh drawing of the part it shows, enlarged
    // or reduced.
    QImage Expected() const { return ExpectedFor(View()); }
    QImage ExpectedFor(const CVoltrixView& view) const {
        const QSize size = view.Viewport().size();
        const int zoom = view.Zoom();
        const QPoint origin(view.OriginX(), view.OriginY());
        if (zoom >= 100) {
            const int f = zoom / 100;
            const QImage fresh =
                FreshDrawingOf(QSize(size.width() / f + 1, size.height() / f + 1), origin);
            return Enlarged(fresh, f, size);
        }
        return ReducedFresh(size, origin, 100 / zoom);
    }
    // The circuit drawn afresh on a surface d times the size, each square of d x d pixels as
    // its darkest; the links keep the marks the windows gave them.
    QImage ReducedFresh(QSize size, QPoint origin, int d) const {
        std::vector<int> marks;
        for (const TInputLink* link : Circuit().InputLinks()) {
            marks.push_back(link->m_drawn);
        }
        for (const TGateLink* link : Circuit().GateLinks()) {
            marks.push_back(link->m_drawn);
        }
        TSurface surface(size.width() * d, size.height() * d);
        surface.SetOrigin(origin.x(), origin.y());
        drawing::EraseAll(Circuit(), surface);
        drawing::DrawAll(Circuit(), surface);
        auto mark = marks.begin();
        for (TInputLink* link : Circuit().InputLinks()) {
            link->m_drawn = *mark++;
        }
        for (TGateLink* link : Circuit().GateLinks()) {
            link->m_drawn = *mark++;
        }
        QImage image(size, QImage::Format_RGB32);
        const TColor* pixels = surface.Data();
        const std::size_t stride = std::size_t(surface.Width());
        for (int y = 0; y < size.height(); ++y) {
            auto* to = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < size.width(); ++x) {
                TColor darkest = 0xFFFFFF;
                int least = 3 * 255;
                for (int dy = 0; dy < d; ++dy) {
                    const TColor* row = pixels + std::size_t(y * d + dy) * stride;
                    for (int dx = 0; dx < d; ++dx) {
                        const TColor pixel = row[x * d + dx];
                        if (pixel == 0xFFFFFF) {
                            continue;
                        }
                        const int sum =
                            int(pixel >> 16 & 0xFF) + int(pixel >> 8 & 0xFF) + int(pixel & 0xFF);
                        if (sum < least) {
                            least = sum;
                            darkest = pixel;
                        }
                    }
                }
                to[x] = 0xFF000000u | darkest;
            }
        }
        return image;
    }
    // Lets the view draw the tiles it prepares while idle.
    static void Idle(const CVoltrixView& view) {
        QCoreApplication::processEvents();
        for (int turn = 0; turn < 100000 && view.Preparing(); ++turn) {
            QCoreApplication::processEvents();
        }
    }

    // A circuit past every edge of the window, at negative coordinates too: linked pairs at
    // the four corners and the middle of each side.
    void SpreadCircuit() {
        const QSize size = View().Viewport().size();
        const std::vector<QPoint> places = {
            {-400, -300},
            {size.width() / 2, -500},
            {size.width() + 600, -200},
            {-700, size.height() / 2},
            {size.width() + 900, size.height() / 2},
            {-300, size.height() + 400},
            {size.width() / 2, size.height() + 800},
            {size.width() + 500, size.height() + 600},
        };
        for (const QPoint& place : places) {
            TInput* input = AddTestInput(Circuit(), 1, place.x() - 100, place.y() + 10);
            TGate* gate = AddTestGate(Circuit(), GateKind::BUFFER, place.x(), place.y());
            AddTestLink(Circuit(), input, gate);
        }
        Circuit().LayoutLinkEnds();
        Document().UpdateAllViews();
        Settle();
    }
};

TEST_F(ViewScrollZoomTest, ACircuitThatFitsShowsNoBarsAndTheRenderedPicture) {
    const QString path = CopySample(QStringLiteral("full-adder.vtx"));
    Restart({path});
    ASSERT_GT(View().width(), 744);
    ASSERT_GT(View().height(), 401);
    EXPECT_FALSE(BarsShown());
    EXPECT_EQ(View().Viewport(), View().rect());

    const QString rendered = QDir(QFileInfo(path).absolutePath()).filePath("rendered.png");
    QProcess cli;
    cli.start(QStringLiteral(VOLTRIX_CLI_PATH), {"render", path, "-o", rendered});
    ASSERT_TRUE(cli.waitForFinished(30000));
    ASSERT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
    const QImage picture = QImage(rendered).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(picture.isNull());
    // The window shows the rendered picture at its top-left corner and white beyond it.
    QImage expected(View().size(), QImage::Format_RGB32);
    expected.fill(Qt::white);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            expected.setPixel(x, y, picture.pixel(x, y));
        }
    }
    EXPECT_EQ(Differences(Shown(), expected), 0);
}

TEST_F(ViewScrollZoomTest, EveryPartOfACircuitPastEveryEdgeIsReachedAndEditedThere) {
    SpreadCircuit();
    ASSERT_TRUE(View().HorizontalBar()->isVisible());
    ASSERT_TRUE(View().VerticalBar()->isVisible());
    const TPixelRect extent = View().CircuitExtent();
    EXPECT_LE(View().HorizontalBar()->minimum(), extent.left);
    EXPECT_GE(View().HorizontalBar()->maximum() + View().HorizontalBar()->pageStep(), extent.right);
    EXPECT_LE(View().VerticalBar()->minimum(), extent.top);
    EXPECT_EQ(Differences(Shown(), Expected()), 0) << "a new window starts at the origin";

    const QPoint middle = View().Viewport().center();
    struct TStep {
        const char* what;
        std::function<void()> act;
    };
    const std::vector<TStep> steps = {
        {"wheel up", [&] { Wheel(middle, QPoint(0, 120 * 8)); }},
        {"Shift+wheel left", [&] { Wheel(middle, QPoint(0, 120 * 10), Qt::ShiftModifier); }},
        {"Page Down", [&] { Key(Qt::Key_PageDown); }},
        {"Page Down again", [&] { Key(Qt::Key_PageDown); }},
        {"scroll bar to its end",
         [&] { View().HorizontalBar()->setValue(View().HorizontalBar()->maximum()); }},
        {"horizontal wheel left", [&] { Wheel(middle, QPoint(120 * 3, 0)); }},
        {"scroll bar page up",
         [&] { View().VerticalBar()->triggerAction(QAbstractSlider::SliderPageStepSub); }},
        {"Page Up", [&] { Key(Qt::Key_PageUp); }},
    };
    for (const TStep& step : steps) {
        const QPoint before = Origin();
        step.act();
        EXPECT_NE(Origin(), before) << step.what;
        ASSERT_EQ(Differences(Shown(), Expected()), 0) << step.what;

        // A gate placed by a click lands on the schematic point under the pointer, and is
        // dragged and nudged there.
        const QPoint click = middle + QPoint(-150, 40);
        const QPoint schematic = Origin() + click;
        Place(CmdGateAnd, click);
        TGate* placed = GateAt(schematic);
        ASSERT_NE(placed, nullptr) << step.what;
        EXPECT_EQ(QPoint(placed->m_x, placed->m_y), schematic) << step.what;
        Drag(click, click + QPoint(70, -30));
        EXPECT_EQ(QPoint(placed->m_x, placed->m_y), schematic + QPoint(70, -30)) << step.what;
        Key(Qt::Key_Right);
        EXPECT_EQ(placed->m_x, schematic.x() + 80) << step.what << ": arrows move the selection";
        ASSERT_EQ(Differences(Shown(), Expected()), 0) << step.what << ", after the edits";
    }

    // The wheel stops at the end of the range.
    for (int notch = 0; notch < 100; ++notch) {
        Wheel(middle, QPoint(-120, -120));
    }
    EXPECT_EQ(View().OriginX(), View().HorizontalBar()->maximum());
    EXPECT_EQ(View().OriginY(), View().VerticalBar()->maximum());
    EXPECT_GE(View().OriginX() + View().HorizontalBar()->pageStep(), extent.right);
    EXPECT_EQ(Differences(Shown(), Expected()), 0);

    // Home goes back to the origin.
    Key(Qt::Key_Home);
    EXPECT_EQ(Origin(), QPoint(0, 0));
    EXPECT_EQ(Differences(Shown(), Expected()), 0);
}

TEST_F(ViewScrollZoomTest, APointerPastTheEdgeScrollsTheViewAndTheDragEndsUnderIt) {
    const QRect viewport = View().Viewport();
    const QPoint start(viewport.right() - 100, 200);
    Place(CmdGateOr, start);
    TGate* gate = GateAt(start);
    ASSERT_NE(gate, nullptr);
    Press(start);
    Move(start + QPoint(50, 0));
    // Past the right edge with the button held: the view follows.
    const QPoint outside(viewport.right() + 40, 260);
    Move(outside);
    EXPECT_TRUE(View().Autoscrolling());
    QTest::qWait(150);
    EXPECT_GT(View().OriginX(), 0);
    EXPECT_EQ(View().OriginY(), 0);
    Release(outside);
    EXPECT_FALSE(View().Autoscrolling());
    EXPECT_EQ(QPoint(gate->m_x, gate->m_y), View().SchematicPoint(outside));
    EXPECT_EQ(Differences(Shown(), Expected()), 0);

    // A rubber band drawn past the bottom edge selects what the scrolled view brought in.
    Key(Qt::Key_Home);
    Place(CmdGateNand, QPoint(300, viewport.bottom() + 200));
    Click(QPoint(10, 10));
    Press(QPoint(200, 50));
    Move(QPoint(400, viewport.bottom() + 30));
    QTest::qWait(150);
    const QPoint end(400, viewport.bottom() + 30);
    Move(end);
    ASSERT_GT(View().OriginY(), 0);
    // The rectangle comes off the scrolled picture without a trace.
    Release(end);
    TGate* below = GateAt(QPoint(300, viewport.bottom() + 200));
    ASSERT_NE(below, nullptr);
    if (View().SchematicPoint(end).y() > below->m_y + 32) {
        EXPECT_EQ(below->m_selected, 1);
    }
    EXPECT_EQ(Differences(Shown(), Expected()), 0);
}

TEST_F(ViewScrollZoomTest, ZoomKeepsThePointUnderThePointerAndGesturesLandOnSchematicPixels) {
    Place(CmdGateXor, QPoint(400, 300));
    Place(CmdInputTrue, QPoint(250, 320));
    LinkByDrag(QPoint(250, 320), QPoint(400, 300));
    Click(QPoint(700, 600));
    const QPoint pointer(420, 310);

    // Ctrl+wheel zooms around the pointer: the schematic point under it stays there.
    const QPoint under = View().SchematicPoint(pointer);
    Wheel(pointer, QPoint(0, 120), Qt::ControlModifier);
    EXPECT_EQ(View().Zoom(), 200);
    EXPECT_EQ(View().SchematicPoint(pointer), under);
    EXPECT_EQ(Frame().StatusText().toStdString(), "Zoom 200 %");
    Wheel(pointer, QPoint(0, 120), Qt::ControlModifier);
    EXPECT_EQ(View().Zoom(), 400);
    EXPECT_EQ(View().SchematicPoint(pointer), under);
    EXPECT_EQ(Differences(Shown(), Expected()), 0);

    // At 400 % a click hits the gate drawn under the pointer, and a drag of 40 widget pixels
    // moves it by 10 schematic pixels.
    TGate* gate = GateAt(QPoint(400, 300));
    ASSERT_NE(gate, nullptr);
    const QPoint onGate = View().WidgetRect(TPixelRect{400, 300, 400, 300}).topLeft();
    Press(onGate);
    Move(onGate + QPoint(20, 0));
    Move(onGate + QPoint(40, 20));
    Release(onGate + QPoint(40, 20));
    EXPECT_EQ(QPoint(gate->m_x, gate->m_y), QPoint(410, 305));
    EXPECT_EQ(Differences(Shown(), Expected()), 0);

    // Ctrl+Minus zooms out around the window's centre, down to 25 %.
    for (int zoom : {200, 100, 50, 25}) {
        const QPoint centre = View().SchematicPoint(View().Viewport().center());
        KeyWith(Qt::Key_Minus, Qt::ControlModifier);
        EXPECT_EQ(View().Zoom(), zoom);
        EXPECT_LE((View().SchematicPoint(View().Viewport().center()) - centre).manhattanLength(),
                  2 * 100 / zoom);
    }
    EXPECT_EQ(Frame().StatusText().toStdString(), "Zoom 25 %");
    EXPECT_EQ(Differences(Shown(), Expected()), 0);

    // At 25 % one widget pixel is four schematic pixels: a click on the gate's picture selects
    // it, a drag of 10 widget pixels moves it by 40.
    Click(View().WidgetRect(TPixelRect{900, 900, 900, 900}).topLeft());
    const QPoint small = View().WidgetRect(TPixelRect{410, 305, 410, 305}).topLeft();
    const QPoint before(gate->m_x, gate->m_y);
    Press(small);
    EXPECT_EQ(gate->m_selected, 1);
    Move(small + QPoint(5, 0));
    Move(small + QPoint(10, 5));
    Release(small + QPoint(10, 5));
    EXPECT_EQ(QPoint(gate->m_x, gate->m_y) - View().SchematicPoint(small + QPoint(10, 5)),
              QPoint(0, 0));
    EXPECT_EQ(View().SchematicPoint(small + QPoint(10, 5)) - View().SchematicPoint(small),
              QPoint(40, 20));
    EXPECT_NE(QPoint(gate->m_x, gate->m_y), before);
    EXPECT_EQ(Differences(Shown(), Expected()), 0);

    // A rubber band at 25 % selects by schematic pixels.
    Press(View().WidgetRect(TPixelRect{300, 200, 300, 200}).topLeft());
    Move(View().WidgetRect(TPixelRect{600, 500, 600, 500}).topLeft());
    Release(View().WidgetRect(TPixelRect{600, 500, 600, 500}).topLeft());
    EXPECT_EQ(gate->m_selected, 1);
    EXPECT_EQ(Differences(Shown(), Expected()), 0);
}

TEST_F(ViewScrollZoomTest, CtrlZeroGoesBackAndCtrlNineShowsTheWholeCircuit) {
    SpreadCircuit();
    KeyWith(Qt::Key_9, Qt::ControlModifier);
    const TPixelRect extent = View().CircuitExtent();
    const int zoom = View().Zoom();
    EXPECT_LT(zoom, 100);
    const QPoint topLeft = View().SchematicPoint(QPoint(0, 0));
    const QPoint bottomRight = View().SchematicPoint(View().Viewport().bottomRight());
    const int d = 100 / zoom;
    EXPECT_LE(topLeft.x() - d, extent.left);
    EXPECT_LE(topLeft.y() - d, extent.top);
    EXPECT_GE(bottomRight.x() + d, extent.right);
    EXPECT_GE(bottomRight.y() + d, extent.bottom);
    // The next step in would not fit.
    const long long width = extent.right - extent.left + 1;
    const int larger = zoom == 10 ? 25 : zoom == 25 ? 50 : 100;
    EXPECT_GT(width * larger, 100LL * View().width());
    EXPECT_EQ(Frame().StatusText().toStdString(), "Zoom " + std::to_string(zoom) + " %");
    EXPECT_EQ(Differences(Shown(), Expected()), 0);

    KeyWith(Qt::Key_Plus, Qt::ControlModifier);
    KeyWith(Qt::Key_Plus, Qt::ControlModifier);
    Wheel(View().Viewport().center(), QPoint(0, -120 * 5));
    KeyWith(Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(View().Zoom(), 100);
    EXPECT_EQ(Origin(), QPoint(0, 0));
    EXPECT_EQ(Differences(Shown(), Expected()), 0);
}

TEST_F(ViewScrollZoomTest, EachWindowScrollsAndZoomsOnItsOwn) {
    SpreadCircuit();
    CVoltrixView& first = View();
    Frame().OnCommand(CmdWindowNew);
    Settle();
    CVoltrixView& second = *ActiveFrame()->GetActiveView();
    ASSERT_NE(&first, &second);
    SendWheel(second, QPoint(100, 100), QPoint(0, -120 * 4), Qt::NoModifier);
    SendWheel(second, QPoint(100, 100), QPoint(0, 120), Qt::ControlModifier);
    EXPECT_EQ(second.Zoom(), 200);
    EXPECT_NE(QPoint(second.OriginX(), second.OriginY()), QPoint(0, 0));
    EXPECT_EQ(first.Zoom(), 100);
    EXPECT_EQ(QPoint(first.OriginX(), first.OriginY()), QPoint(0, 0));
    // An edit in the first window shows in both.
    Place(CmdGateNor, QPoint(200, 200));
    EXPECT_EQ(Differences(Shown(), Expected()), 0);
}

TEST_F(ViewScrollZoomTest, EditsAtAQuarterAndATenthAndInAnotherWindowKeepTheReducedPictureTrue) {
    // A small window, so that the fresh drawings at a tenth stay small.
    Frame().resize(360, 320);
    Settle();
    SpreadCircuit();
    CVoltrixView& first = View();
    const QSize size = first.Viewport().size();
    // The middle of the window at 100 %, where nothing stands.
    const TPixelRect empty{size.width() / 2, size.height() / 2, size.width() / 2,
                           size.height() / 2};
    const auto check = [&](const std::string& what) {
        ASSERT_EQ(Differences(ShownBy(first), ExpectedFor(first)), 0)
            << what << " at " << first.Zoom() << " %";
    };
    const auto undo = [&] { FrameKey(Qt::Key_Z, Qt::ControlModifier); };
    // Placing, dragging, deleting and undoing it all, on reduced pixels.
    const auto editAtThisZoom = [&] {
        const QPoint at = first.WidgetRect(empty).topLeft();
        Place(CmdGateAnd, at);
        const TPixelRect placedAt{first.SchematicPoint(at).x(), first.SchematicPoint(at).y(), 0, 0};
        TGate* placed = GateAt(QPoint(placedAt.left, placedAt.top));
        ASSERT_NE(placed, nullptr);
        check("placed");
        Drag(at, at + QPoint(6, 3));
        EXPECT_EQ(QPoint(placed->m_x, placed->m_y), first.SchematicPoint(at + QPoint(6, 3)));
        check("dragged");
        // The drag left it selected.
        ASSERT_EQ(placed->m_selected, 1);
        const int gates = Circuit().Gates().GetCount();
        Key(Qt::Key_Delete);
        EXPECT_EQ(Circuit().Gates().GetCount(), gates - 1);
        check("deleted");
        undo();
        check("delete undone");
        undo();
        check("drag undone");
        undo();
        EXPECT_EQ(GateAt(QPoint(placedAt.left, placedAt.top)), nullptr);
        check("placement undone");
    };

    KeyWith(Qt::Key_Minus, Qt::ControlModifier);
    KeyWith(Qt::Key_Minus, Qt::ControlModifier);
    ASSERT_EQ(first.Zoom(), 25);
    Idle(first);
    check("zoomed out");
    // The idle work kept what one more step out shows.
    EXPECT_TRUE(first.ReducedTiles().Kept(10, first.OriginX(), first.OriginY()));
    editAtThisZoom();

    // A run, steps and a flip change values all over the circuit and gate by gate.
    FrameKey(Qt::Key_F6);
    FrameKey(Qt::Key_F9);
    check("run");
    FrameKey(Qt::Key_F6);
    FrameKey(Qt::Key_F8);
    FrameKey(Qt::Key_F8);
    check("stepped");
    const TGate& source = *Circuit().Inputs().GetAt(0);
    const int value = source.m_value;
    Click(first.WidgetRect(TPixelRect{source.m_x, source.m_y, source.m_x, source.m_y}).topLeft());
    ASSERT_EQ(source.m_selected, 1);
    Key(Qt::Key_Space);
    EXPECT_NE(source.m_value, value);
    check("flipped");

    // Once the idle work is done, a zoom step in either direction, around the centre or a
    // corner, shows kept tiles and draws none.
    const auto stepFromKeptTiles = [&](const std::function<void()>& step, const char* what) {
        Idle(first);
        const long long drawn = first.ReducedTiles().TilesDrawn();
        step();
        first.repaint();
        EXPECT_EQ(first.ReducedTiles().TilesDrawn(), drawn) << what;
        check(what);
    };
    stepFromKeptTiles([&] { KeyWith(Qt::Key_Minus, Qt::ControlModifier); }, "zoomed out");
    ASSERT_EQ(first.Zoom(), 10);
    editAtThisZoom();
    Key(Qt::Key_Space);
    check("flipped back");

    stepFromKeptTiles([&] { KeyWith(Qt::Key_Plus, Qt::ControlModifier); }, "zoomed in");
    EXPECT_EQ(first.Zoom(), 25);
    stepFromKeptTiles([&] { KeyWith(Qt::Key_Minus, Qt::ControlModifier); }, "zoomed out again");
    stepFromKeptTiles([&] { Wheel(QPoint(5, 5), QPoint(0, 120), Qt::ControlModifier); },
                      "zoomed in at a corner");
    stepFromKeptTiles([&] { Wheel(QPoint(5, 5), QPoint(0, -120), Qt::ControlModifier); },
                      "zoomed out at a corner");
    EXPECT_EQ(first.Zoom(), 10);

    // Edits in another window, at 100 % and at a quarter, show in this one at a tenth, and in
    // what it kept of the other steps.
    Frame().OnCommand(CmdWindowNew);
    Settle();
    CVoltrixView& second = *ActiveFrame()->GetActiveView();
    ASSERT_NE(&first, &second);
    const QPoint middle(size.width() / 2, size.height() / 2);
    second.OnCommand(CmdGateOr);
    SendDrag(second, middle, middle);
    ASSERT_NE(GateAt(middle), nullptr);
    SendDrag(second, middle, middle + QPoint(50, -40));
    EXPECT_NE(GateAt(middle + QPoint(50, -40)), nullptr);
    check("placed and dragged in the other window");
    EXPECT_EQ(Differences(ShownBy(second), ExpectedFor(second)), 0);
    SendKey(second, Qt::Key_Minus, Qt::ControlModifier);
    SendKey(second, Qt::Key_Minus, Qt::ControlModifier);
    ASSERT_EQ(second.Zoom(), 25);
    const QPoint onSource =
        second.WidgetRect(TPixelRect{source.m_x, source.m_y, source.m_x, source.m_y}).topLeft();
    SendDrag(second, onSource, onSource);
    ASSERT_EQ(source.m_selected, 1);
    const int flipped = source.m_value;
    SendKey(second, Qt::Key_Space, Qt::NoModifier);
    EXPECT_NE(source.m_value, flipped);
    check("flipped in the other window");
    EXPECT_EQ(Differences(ShownBy(second), ExpectedFor(second)), 0);
    SendKey(first, Qt::Key_Plus, Qt::ControlModifier);
    check("zoomed in after the other window's edits");
    SendKey(first, Qt::Key_Plus, Qt::ControlModifier);
    check("zoomed in after the other window's edits");
}

} // namespace
