/*
 * Checks what a view paints by grabbing its pixels and counting those that differ from a picture
 * made without the view. That picture is usually a fresh drawing: the sample file on disk is
 * loaded into a second circuit and drawn at the viewport's size, so a wrong state in the window's
 * own document cannot hide in both. Tests that change the circuit in the window apply the same
 * edit to the second one. The remaining cases cover an empty circuit, a second window, a surface
 * altered behind the circuit's back, and a doubled device pixel ratio.
 */
#include "TShellFixture.h"

#include "CChildFrame.h"
#include "CMainFrame.h"
#include "CVoltrixApp.h"
#include "CVoltrixDoc.h"
#include "CVoltrixView.h"
#include "CircuitDrawing.h"
#include "CircuitFile.h"
#include "CommandIds.h"
#include "Pictures.h"
#include "PixelCompare.h"
#include "TCircuit.h"
#include "TSurface.h"

#include <QFile>
#include <QMdiArea>
#include <QPixmap>

namespace {

QImage FreshDrawing(TCircuit& circuit, QSize size) {
    return FreshCircuitDrawing(circuit, size);
}

// The circuit lives only for this call and the file is not written, so the path can be drawn
// again, edited or not. A failed load is recorded but does not stop the function, because the
// ASSERT macros of GoogleTest cannot be used where a value is returned.
QImage FreshDrawing(const QString& path, QSize size, bool edited = false) {
    TCircuit circuit;
    EXPECT_EQ(LoadFromFile(circuit, QFile::encodeName(path).toStdString()), 1);
    if (edited) {
        TShellFixture::Edit(circuit);
    }
    return FreshDrawing(circuit, size);
}

// The part of the view that shows the schematic, without its scroll bars.
QImage Shown(CVoltrixView& view) {
    // The grab renders the view anew and comes in device pixels, so at a ratio of 2 the image is
    // twice the viewport in each direction.
    return view.grab(view.Viewport()).toImage().convertToFormat(QImage::Format_RGB32);
}

int Differences(const QImage& shown, const QImage& expected) {
    return PixelDifferences(shown, expected);
}

} // namespace

class ViewPictureTest : public TShellFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(ViewPictureTest, PaintedPixelsAreAFreshDrawingOfTheCircuit) {
    const QString path = CopySample(QString::fromLatin1(GetParam()));
    ASSERT_TRUE(Start({path}));
    CVoltrixView& view = *ActiveFrame()->GetActiveView();
    ASSERT_GT(view.width(), 300);
    const QImage shown = Shown(view);
    const QImage expected = FreshDrawing(path, view.Viewport().size());
    EXPECT_EQ(Differences(shown, expected), 0);
    // Something was drawn: the circuit is not just white.
    QImage white(expected.size(), QImage::Format_RGB32);
    white.fill(Qt::white);
    // Without this, a sample that loaded as an empty circuit would pass, since two white pictures
    // are equal.
    EXPECT_GT(Differences(expected, white), 0);
    EXPECT_EQ(Differences(Shown(view), expected), 0) << "painting twice shows the same";
}

INSTANTIATE_TEST_SUITE_P(Samples, ViewPictureTest,
                         ::testing::Values("buffer.vtx", "full-adder.vtx", "all-gates.vtx",
                                           "loop.vtx"));

using ViewTest = TShellFixture;

TEST_F(ViewTest, NewCircuitIsWhite) {
    ASSERT_TRUE(Start());
    CVoltrixView& view = *ActiveFrame()->GetActiveView();
    // White is made at the size of the whole view while the grab covers the viewport, so the sizes
    // agree only as long as an empty circuit brings up no scroll bars.
    QImage white(view.size(), QImage::Format_RGB32);
    white.fill(Qt::white);
    EXPECT_EQ(Differences(Shown(view), white), 0);
}

TEST_F(ViewTest, NewWindowShowsTheSamePicture) {
    const QString path = CopySample(QStringLiteral("full-adder.vtx"));
    ASSERT_TRUE(Start({path}));
    CVoltrixDoc* document = ActiveDocument();
    CChildFrame* firstFrame = ActiveFrame();
    CVoltrixView& first = *firstFrame->GetActiveView();
    Frame().OnCommand(CmdWindowNew);
    Settle();
    ASSERT_EQ(WindowCount(), 2);
    CChildFrame* secondFrame = ActiveFrame();
    CVoltrixView& second = *secondFrame->GetActiveView();
    ASSERT_NE(&first, &second);
    EXPECT_EQ(second.GetDocument(), document);
    // The frames are expected in the order they were opened, and the titles below number them the
    // same way.
    EXPECT_EQ(Frame().FramesOf(*document), (QList<CChildFrame*>{firstFrame, secondFrame}));
    EXPECT_EQ(firstFrame->windowTitle().toStdString(), "full-adder.vtx:1");
    EXPECT_EQ(secondFrame->windowTitle().toStdString(), "full-adder.vtx:2");
    EXPECT_TRUE(secondFrame->isMaximized());
    EXPECT_EQ(Differences(Shown(second), FreshDrawing(path, second.Viewport().size())), 0);
    EXPECT_EQ(Differences(Shown(first), FreshDrawing(path, first.Viewport().size())), 0);

    // Side by side the windows differ in size; each one's picture covers it.
    Frame().OnCommand(CmdWindowTile);
    Settle();
    for (CVoltrixView* view : {&first, &second}) {
        // The surface may be larger than the view but not smaller, or part of the window would
        // have no picture to show.
        EXPECT_GE(view->Surface().Width(), view->width());
        EXPECT_GE(view->Surface().Height(), view->height());
        EXPECT_EQ(Differences(Shown(*view), FreshDrawing(path, view->Viewport().size())), 0);
    }
}

TEST_F(ViewTest, UpdateNotificationRedrawsFromTheCircuit) {
    const QString path = CopySample(QStringLiteral("buffer.vtx"));
    ASSERT_TRUE(Start({path}));
    CVoltrixDoc& document = *ActiveDocument();
    CVoltrixView& view = *ActiveFrame()->GetActiveView();
    // The edit goes straight into the circuit, past the view; the notification that follows is
    // what makes the view redraw. The expected picture applies the same edit to the unchanged
    // file.
    Edit(*document.GetCircuit());
    document.UpdateAllViews();
    EXPECT_EQ(Differences(Shown(view), FreshDrawing(path, view.Viewport().size(), true)), 0);
}

TEST_F(ViewTest, OtherPaintsOnlyPresentThePicture) {
    const QString path = CopySample(QStringLiteral("buffer.vtx"));
    ASSERT_TRUE(Start({path}));
    CVoltrixDoc& document = *ActiveDocument();
    CVoltrixView& view = *ActiveFrame()->GetActiveView();
    const QImage expected = FreshDrawing(path, view.Viewport().size());
    ASSERT_EQ(Differences(Shown(view), expected), 0);

    // A picture drawn on the surface over the input element shows as it is ...
    const TInput& input = *document.GetCircuit()->Inputs().GetAt(0);
    view.Surface().XorPicture(GetPicture(141), input.m_x - 12, input.m_y - 12);
    // This presents the surface as it stands. If it, or the paint caused by the grab, drew the
    // circuit again, the foreign picture would be gone and the next check would fail.
    document.PresentDrawnAll(view.Surface());
    EXPECT_GT(Differences(Shown(view), expected), 0);
    // ... until the circuit is redrawn, which erases the element's square first.
    document.UpdateAllViews();
    EXPECT_EQ(Differences(Shown(view), expected), 0);
}

// Run with QT_SCALE_FACTOR=2 by its own test entry: every picture pixel becomes a square of
// 2 x 2 device pixels of exactly its colour.
TEST_F(ViewTest, CrispAtDevicePixelRatioTwo) {
    const QString path = CopySample(QStringLiteral("full-adder.vtx"));
    ASSERT_TRUE(Start({path}));
    CVoltrixView& view = *ActiveFrame()->GetActiveView();
    // At any other ratio, 1.5 included, the test is skipped and nothing below runs.
    if (view.devicePixelRatio() != 2.0) {
        GTEST_SKIP() << "runs at a device pixel ratio of 2 (QT_SCALE_FACTOR=2)";
    }
    const QImage shown = Shown(view);
    const QImage expected = FreshDrawing(path, view.Viewport().size());
    // Fatal on purpose of the loop below, which reads up to twice the expected width and height.
    ASSERT_EQ(shown.size(), view.Viewport().size() * 2);
    int differences = 0;
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            const QRgb want = expected.pixel(x, y) & 0xFFFFFF;
            // d walks the 2 x 2 square: d % 2 is the column and d / 2 the row. For x = 10, y = 5
            // and d = 3 it reads device pixel (21, 11). The masks drop the alpha byte, and each
            // mismatch adds one.
            for (int d = 0; d < 4; ++d) {
                differences += (shown.pixel(2 * x + d % 2, 2 * y + d / 2) & 0xFFFFFF) != want;
            }
        }
    }
    EXPECT_EQ(differences, 0);
}
