// A circuit that reaches past every edge of its window, edited through the real window: after
// every edit the view's pixels are those of the whole circuit drawn afresh with clipping, so
// the index of where the records lie that the window draws through has kept up.
#include "ViewEditingFixture.h"

#include "CChildFrame.h"
#include "CVoltrixDoc.h"
#include "CVoltrixView.h"
#include "CircuitBuilder.h"
#include "CircuitDrawing.h"
#include "CommandIds.h"
#include "LinkDrawing.h"
#include "TCircuit.h"
#include "TInsertLinkDlg.h"
#include "TScriptedDialogRunner.h"
#include "TSpatialIndex.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Gates stand in a grid of columns and rows from beyond the window's top-left corner to well
// beyond its bottom-right one, each with an input element to its left; the space between two
// rows is free.
constexpr int kColumnWidth = 160;
constexpr int kRowHeight = 120;
constexpr int kFirstX = 80 - 2 * kColumnWidth;
constexpr int kFirstY = 60 - 2 * kRowHeight;

} // namespace

class LargeCircuitViewTest : public TViewEditingFixture {
protected:
    void SetUp() override {
        TViewEditingFixture::SetUp();
        const QSize size = View().size();
        m_columns = size.width() / kColumnWidth + 6;
        m_rows = size.height() / kRowHeight + 6;
        auto circuit = std::make_unique<TCircuit>();
        std::vector<TGate*> grid;
        for (int c = 0; c < m_columns; ++c) {
            for (int r = 0; r < m_rows; ++r) {
                const int x = kFirstX + c * kColumnWidth;
                const int y = kFirstY + r * kRowHeight;
                TGate* gate = AddTestGate(*circuit, (c + r) % 2 == 0 ? AND : OR, x, y);
                AddTestLink(*circuit, AddTestInput(*circuit, (c * r) % 2, x - 70, y - 10), gate);
                grid.push_back(gate);
            }
        }
        // A link from a neighbour of the previous column, and now and then one from far
        // away, back across the window or from beyond its edges.
        for (int c = 0; c < m_columns; ++c) {
            for (int r = 0; r < m_rows; ++r) {
                TGate* gate = grid[std::size_t(c * m_rows + r)];
                const int from = (c + r) % 5 == 0 ? (c * 7 + r * 3) % m_columns : c - 1;
                const int row = (r + 1 + c % 3) % m_rows;
                if (from >= 0 && from != c) {
                    AddTestLink(*circuit, grid[std::size_t(from * m_rows + row)], gate);
                } else {
                    AddTestLink(*circuit, AddTestInput(*circuit, 1, gate->m_x - 70, gate->m_y + 14),
                                gate);
                }
            }
        }
        circuit->LayoutLinkEnds();
        Document().SetCircuit(std::move(circuit));
        Settle();
    }

    // The centre of the gate in column c and row r of the grid.
    static QPoint GateCentre(int c, int r) {
        return {kFirstX + c * kColumnWidth, kFirstY + r * kRowHeight};
    }

    // Whether a press there hits no line.
    bool OffTheLines(QPoint point) const {
        return drawing::HitTestInputLink(Circuit(), point.x(), point.y()) < 0 &&
               drawing::HitTestGateLink(Circuit(), point.x(), point.y()) < 0;
    }

    // A point beside every element and line, a few pixels from `wanted`.
    QPoint EmptyPoint(QPoint wanted) const {
        for (int d = 0; d < 30; d += 3) {
            for (const QPoint point : {wanted + QPoint(d, 0), wanted - QPoint(d, 0)}) {
                if (!GateAt(point) && !InputAt(point) && OffTheLines(point)) {
                    return point;
                }
            }
        }
        ADD_FAILURE() << "no free point near " << wanted.x() << ", " << wanted.y();
        return wanted;
    }

    // A point of the gate inside the window and off the lines that pass over it.
    QPoint OnGate(const TGate& gate) const {
        for (int dy = -28; dy <= 28; dy += 4) {
            for (int dx = -28; dx <= 28; dx += 4) {
                const QPoint point(gate.m_x + dx, gate.m_y + dy);
                if (point.x() > 0 && point.y() > 0 && GateAt(point) == &gate &&
                    OffTheLines(point)) {
                    return point;
                }
            }
        }
        ADD_FAILURE() << "no point of gate " << gate.m_id << " to press on";
        return {gate.m_x, gate.m_y};
    }

    // Whether the document's index gives the record for the rectangle.
    template <class T>
    static bool Finds(TSpatialIndex& index, const TPixelRect& rect,
                      std::vector<T*> TRecordsInRect::*family, const T* record) {
        const std::vector<T*>& found = index.Find(rect).*family;
        return std::find(found.begin(), found.end(), record) != found.end();
    }

    // ... for the box of every segment of the link's route.
    template <class T>
    static bool FindsAlong(TSpatialIndex& index, const TRoute& route,
                           std::vector<T*> TRecordsInRect::*family, const T* link) {
        for (int i = 1; i < route.Count(); ++i) {
            const TRoutePoint a = route[i - 1];
            const TRoutePoint b = route[i];
            if (!Finds(index,
                       {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                        std::max(a.y, b.y)},
                       family, link)) {
                return false;
            }
        }
        return true;
    }

    // The index the window draws through knows where every record lies now, in the window
    // and beyond it.
    void ExpectTheIndexKnowsEveryRecord(const std::string& after) {
        TSpatialIndex& index = Document().Index();
        index.Refresh(Circuit());
        for (const TGate* gate : Circuit().Gates()) {
            const TPixelRect centre{gate->m_x, gate->m_y, gate->m_x, gate->m_y};
            EXPECT_TRUE(Finds(index, centre, &TRecordsInRect::gates, gate))
                << "gate " << gate->m_id << " after " << after;
        }
        for (const TInput* input : Circuit().Inputs()) {
            const TPixelRect centre{input->m_x, input->m_y, input->m_x, input->m_y};
            EXPECT_TRUE(Finds(index, centre, &TRecordsInRect::inputs, input))
                << "input " << input->m_id << " after " << after;
        }
        for (const TInputLink* link : Circuit().InputLinks()) {
            EXPECT_TRUE(FindsAlong(index, drawing::InputLinkRoute(*link),
                                   &TRecordsInRect::inputLinks, link))
                << "input link " << link->m_id << " after " << after;
        }
        for (const TGateLink* link : Circuit().GateLinks()) {
            EXPECT_TRUE(
                FindsAlong(index, drawing::GateLinkRoute(*link), &TRecordsInRect::gateLinks, link))
                << "gate link " << link->m_id << " after " << after;
        }
    }

    // What the window shows is the whole circuit drawn afresh, and the index it draws through
    // knows where every record lies, beyond the window too.
    void ExpectFresh(const std::string& after) {
        EXPECT_EQ(Differences(Shown(), FreshDrawing()), 0) << "after " << after;
        ExpectTheIndexKnowsEveryRecord(after);
    }

    int m_columns = 0;
    int m_rows = 0;
};

TEST_F(LargeCircuitViewTest, EveryEditLeavesTheWholeCircuitDrawnAsAFreshPaint) {
    const QSize size = View().size();
    ASSERT_GT(GateCentre(m_columns - 1, m_rows - 1).x(), size.width() + 300);
    ASSERT_GT(GateCentre(m_columns - 1, m_rows - 1).y(), size.height() + 300);
    ExpectFresh("the first paint");

    // An input element across the right edge, a gate across the bottom one.
    const QPoint edgeInput(size.width() - 4, kFirstY + 3 * kRowHeight + kRowHeight / 2);
    Place(CmdInputTrue, edgeInput);
    ASSERT_NE(InputAt(edgeInput), nullptr);
    ExpectFresh("placing across the right edge");
    const QPoint edgeGate(size.width() / 2, size.height() - 10);
    Place(CmdGateOr, edgeGate);
    TGate* placed = GateAt(edgeGate);
    ASSERT_NE(placed, nullptr);
    ExpectFresh("placing across the bottom edge");

    // A linked gate dragged half out of the window, further out by the arrow keys, and back.
    TGate* dragged = GateAt(GateCentre(4, 4));
    ASSERT_NE(dragged, nullptr);
    Drag(OnGate(*dragged), QPoint(8, dragged->m_y + 3));
    EXPECT_EQ(dragged->m_x, 8);
    ExpectFresh("a drag to the left edge");
    Key(Qt::Key_Left);
    Key(Qt::Key_Left);
    Key(Qt::Key_Up);
    EXPECT_EQ(dragged->m_x, 8 - 2 * 10);
    ExpectFresh("the arrow keys past the edge");
    Click(EmptyPoint(GateCentre(3, 4) + QPoint(0, kRowHeight / 2)));
    Drag(OnGate(*dragged), GateCentre(4, 4));
    EXPECT_EQ(dragged->m_x, GateCentre(4, 4).x());
    ExpectFresh("a drag back into the window");

    // A rectangle round nine linked gates, whose lines run out of the window; the selection
    // moved by the arrow keys; a click beside everything to deselect.
    Drag(EmptyPoint(GateCentre(2, 2) - QPoint(50, 50)),
         EmptyPoint(GateCentre(4, 4) + QPoint(50, 50)));
    EXPECT_EQ(Circuit().CountSelectedGates(), 9);
    ExpectFresh("selecting by rectangle");
    for (int i = 0; i < 3; ++i) {
        Key(Qt::Key_Right);
        Key(Qt::Key_Down);
    }
    ExpectFresh("moving the selection");
    Click(EmptyPoint(GateCentre(1, 5) + QPoint(0, kRowHeight / 2)));
    EXPECT_EQ(Circuit().CountSelectedGates(), 0);
    ExpectFresh("deselecting");

    // A link from the input element on the edge, laid out with all the others.
    const int links = Circuit().InputLinks().GetCount();
    LinkByDrag(edgeInput, OnGate(*GateAt(GateCentre(5, 2))));
    EXPECT_EQ(Circuit().InputLinks().GetCount(), links + 1);
    ExpectFresh("a link by dragging");

    // A gate link selected and deleted, then the lone gate placed across the bottom edge.
    std::optional<QPoint> onLink;
    for (const TGateLink* link : Circuit().GateLinks()) {
        const QPoint start(link->m_startX + 6, link->m_startY);
        if (start.x() > 0 && start.x() < size.width() && start.y() > 0 &&
            start.y() < size.height() && !GateAt(start) && !InputAt(start)) {
            onLink = start;
            break;
        }
    }
    ASSERT_TRUE(onLink);
    Click(*onLink);
    ASSERT_EQ(Circuit().CountSelectedGateLinks(), 1);
    const int gateLinks = Circuit().GateLinks().GetCount();
    Key(Qt::Key_Delete);
    EXPECT_EQ(Circuit().GateLinks().GetCount(), gateLinks - 1);
    ExpectFresh("deleting a link");
    const int gates = Circuit().Gates().GetCount();
    Click(OnGate(*placed));
    Key(Qt::Key_Delete);
    EXPECT_EQ(Circuit().Gates().GetCount(), gates - 1);
    ExpectFresh("deleting the gate across the edge");

    // A gate link made in the Insert Link dialog, from the gate in the far corner, beyond
    // the window, to one inside it.
    TScriptedDialogRunner dialogs;
    ActiveFrame()->SetDialogRunner(dialogs);
    const int far = m_columns * m_rows - 1;
    const int near = 3 * m_rows + 1;
    dialogs.Queue([&](QDialog& shown) {
        auto& dialog = static_cast<TInsertLinkDlg&>(shown);
        ClickItem(*dialog.List(TInsertLinkDlg::kSourceList), far);
        ClickItem(*dialog.List(TInsertLinkDlg::kTargetList), near);
        ClickWidget(*dialog.Button(TInsertLinkDlg::kInsertButton));
        ClickWidget(*dialog.Button(TInsertLinkDlg::kOk));
    });
    ActiveFrame()->OnInsertLink();
    ASSERT_EQ(Circuit().GateLinks().GetCount(), gateLinks);
    const TGateLink& inserted = *Circuit().GateLinks().GetAt(gateLinks - 1);
    EXPECT_EQ(inserted.m_source, Circuit().Gates().GetAt(far));
    EXPECT_EQ(inserted.m_target, Circuit().Gates().GetAt(near));
    ExpectFresh("a link made in the Insert Link dialog");

    // Initialize and Refresh.
    ActiveFrame()->OnInitialize();
    ExpectFresh("Initialize");
    ActiveFrame()->OnRefresh();
    ExpectFresh("Refresh");

    // A paint from the circuit, through the index as the edits left it.
    const int rebuilds = Document().RebuildCount();
    Document().RedrawAllViews();
    ExpectFresh("a new paint of the window");
    EXPECT_GT(Document().RebuildCount(), rebuilds);
}
