// Two windows on one circuit, each with its own picture: one showing the schematic from another
// point than the other, edits made by mouse and keys in either reach both.
#include "ViewEditingFixture.h"

#include "CChildFrame.h"
#include "CMainFrame.h"
#include "CVoltrixDoc.h"
#include "CVoltrixView.h"
#include "CommandIds.h"
#include "PixelCompare.h"
#include "TCircuit.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

namespace {

// Press and release reach the view at one widget point with no move between them. The point is the
// widget's, so for a scrolled view the caller adds the offset from the schematic.
void ClickIn(CVoltrixView& view, QPoint point, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::mousePress(&view, Qt::LeftButton, modifiers, point);
    QTest::mouseRelease(&view, Qt::LeftButton, modifiers, point);
}

// Both moves name no changed button but the left one as held, which is how Qt reports a move
// within a drag. They are delivered at once, the halfway point first: from (180, 160) to (380,
// 220) the view gets (280, 190), then the end, and then the release there.
void DragIn(CVoltrixView& view, QPoint from, QPoint to) {
    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, from);
    QMouseEvent half(QEvent::MouseMove, (from + to) / 2, view.mapToGlobal((from + to) / 2),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &half);
    QMouseEvent end(QEvent::MouseMove, to, view.mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(&view, &end);
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, to);
}

} // namespace

class ViewSurfacesTest : public TViewEditingFixture {};

TEST_F(ViewSurfacesTest, EachWindowHasItsOwnPictureAndBothFollowEveryEdit) {
    Place(CmdInputTrue, QPoint(100, 100));
    Place(CmdInputFalse, QPoint(100, 220));
    Place(CmdGateAnd, QPoint(300, 160));
    CVoltrixView& first = View();
    Frame().OnCommand(CmdWindowNew);
    Settle();
    ASSERT_EQ(WindowCount(), 2);
    CVoltrixView& second = *ActiveFrame()->GetActiveView();
    ASSERT_NE(&second, &first);
    ASSERT_EQ(second.GetDocument(), first.GetDocument());
    // One document but two surfaces: on a shared one the windows could not show the schematic from
    // different origins.
    EXPECT_NE(&second.Surface(), &first.Surface());

    // The second window shows the schematic from (-80, -60) on.
    second.SetOrigin(-80, -60);
    EXPECT_EQ(PixelDifferences(ShownBy(second), FreshFor(second)), 0);
    EXPECT_EQ(PixelDifferences(ShownBy(first), FreshFor(first)), 0);

    // Edits in the scrolled window, at widget points 80 right and 60 down of the schematic's.
    second.OnCommand(CmdGateOr);
    ClickIn(second, QPoint(500 + 80, 300 + 60));
    ASSERT_NE(GateAt(QPoint(500, 300)), nullptr) << "placed where the pointer shows";
    second.OnCommand(CmdLink);
    // The command is given before each of the two link drags. This one starts on an input and
    // counts in InputLinks; the next runs from gate to gate and counts in GateLinks.
    DragIn(second, QPoint(100 + 80, 100 + 60), QPoint(300 + 80, 160 + 60));
    second.OnCommand(CmdLink);
    DragIn(second, QPoint(300 + 80, 160 + 60), QPoint(500 + 80, 300 + 60));
    EXPECT_EQ(Circuit().InputLinks().GetCount(), 1);
    EXPECT_EQ(Circuit().GateLinks().GetCount(), 1);
    // No command precedes this drag. It starts on the OR gate at schematic (500, 300), which now
    // has a link, and ends at (460, 380).
    DragIn(second, QPoint(500 + 80, 300 + 60), QPoint(460 + 80, 380 + 60));
    EXPECT_EQ(PixelDifferences(ShownBy(second), FreshFor(second)), 0);
    EXPECT_EQ(PixelDifferences(ShownBy(first), FreshFor(first)), 0);

    // Edits in the other window, by mouse and keys.
    ClickIn(first, QPoint(300, 160));
    first.setFocus();
    QTest::keyClick(&first, Qt::Key_Down);
    DragIn(first, QPoint(100, 220), QPoint(40, 10));
    ClickIn(first, QPoint(640, 20));
    EXPECT_EQ(PixelDifferences(ShownBy(second), FreshFor(second)), 0);
    EXPECT_EQ(PixelDifferences(ShownBy(first), FreshFor(first)), 0);
    ClickIn(first, QPoint(40, 10));
    QTest::keyClick(&first, Qt::Key_Delete);
    // Of the two inputs placed, the one dragged to (40, 10) is gone; the linked one at (100, 100)
    // stays.
    EXPECT_EQ(Circuit().Inputs().GetCount(), 1);
    EXPECT_EQ(PixelDifferences(ShownBy(second), FreshFor(second)), 0);
    EXPECT_EQ(PixelDifferences(ShownBy(first), FreshFor(first)), 0);
}
