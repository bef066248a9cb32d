// Undo, redo, cut, copy and paste through the real window: keys to the main window, mouse
// gestures to the view, the saved bytes and the pictures compared.
#include "ViewEditingFixture.h"

#include "CChildFrame.h"
#include "CEditKeys.h"
#include "CMainFrame.h"
#include "CVoltrixDoc.h"
#include "CVoltrixView.h"
#include "CircuitFile.h"
#include "CommandIds.h"
#include "InsertLinkScript.h"
#include "PixelCompare.h"
#include "TCircuit.h"
#include "TInsertLinkDlg.h"
#include "TScriptedDialogRunner.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QFile>
#include <QListWidget>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

const char* const kSaveQuestionCaption = "File Save Confirmation";

} // namespace

class UndoPasteTest : public TViewEditingFixture {
protected:
    void SetUp() override {
        TViewEditingFixture::SetUp();
        ActiveFrame()->SetDialogRunner(m_dialogs);
        // The pointer well away from every window unless a case puts it on one.
        QCursor::setPos(QPoint(-1000, -1000));
        QApplication::clipboard()->clear();
    }
    void TearDown() override {
        CEditKeys::SetMessageTime(4000);
        TViewEditingFixture::TearDown();
    }

    void Reopen(const QStringList& files) {
        Restart(files);
        ActiveFrame()->SetDialogRunner(m_dialogs);
        m_boxes.Clear();
    }

    void Undo() { FrameKey(Qt::Key_Z, Qt::ControlModifier); }
    void Redo() { FrameKey(Qt::Key_Y, Qt::ControlModifier); }

    // Tools > Insert Link, the dialog worked by the script.
    void InsertLinks(const std::vector<std::pair<int, int>>& links, bool ok) {
        InsertLinksByDialog(Frame(), m_dialogs, links, ok);
    }

    // The bytes a save writes now, always to the same file.
    std::string SavedBytes() {
        const QString path = ScratchPath(QStringLiteral("saved.vtx"));
        EXPECT_EQ(SaveToFile(Circuit(), QFile::encodeName(path).toStdString()), 1);
        return ReadFile(path).toStdString();
    }

    QImage ShownBy(CVoltrixView& view) const {
        Settle();
        return view.grab(view.Viewport()).toImage().convertToFormat(QImage::Format_RGB32);
    }
    QImage FreshFor(CVoltrixView& view) const {
        const TSurface& surface = view.Surface();
        return FreshCircuitDrawing(*view.GetDocument()->GetCircuit(), view.Viewport().size(),
                                   QPoint(surface.OriginX(), surface.OriginY()));
    }
    int Stale() { return PixelDifferences(ShownBy(View()), FreshFor(View())); }

    QString Pane() const { return Frame().StatusText(); }

    // Two inputs into an AND, the AND into an OR that a third input feeds, a spare NOT.
    void SmallCircuit() {
        Place(CmdInputTrue, QPoint(100, 100));
        Place(CmdInputFalse, QPoint(100, 200));
        Place(CmdInputTrue, QPoint(100, 320));
        Place(CmdGateAnd, QPoint(250, 150));
        Place(CmdGateOr, QPoint(420, 250));
        Place(CmdGateNot, QPoint(250, 400));
        LinkByDrag(QPoint(100, 100), QPoint(250, 150));
        LinkByDrag(QPoint(100, 200), QPoint(250, 150));
        LinkByDrag(QPoint(250, 150), QPoint(420, 250));
        LinkByDrag(QPoint(100, 320), QPoint(420, 250));
        ASSERT_EQ(Circuit().InputLinks().GetCount(), 3);
        ASSERT_EQ(Circuit().GateLinks().GetCount(), 1);
    }

    TScriptedDialogRunner m_dialogs;
};

// Every kind of step, undone and redone by the keys: the saved bytes before and after come
// back, the picture is a fresh drawing, and the message pane names the step.
TEST_F(UndoPasteTest, EveryKindOfStepIsUndoneAndRedoneByTheKeys) {
    const struct {
        const char* name;
        std::function<void()> prepare;
        std::function<void()> step;
        const char* stepName;
    } cases[] = {
        {"place", [] {}, [&] { Place(CmdGateXor, QPoint(550, 100)); }, "Place XOR gate"},
        {"link by dragging", [] {}, [&] { LinkByDrag(QPoint(250, 400), QPoint(420, 250)); },
         "Link"},
        {"drag", [] {}, [&] { Drag(QPoint(250, 150), QPoint(300, 60)); }, "Move"},
        {"arrow keys", [&] { Click(QPoint(420, 250)); },
         [&] {
             Key(Qt::Key_Right);
             Key(Qt::Key_Right);
             Key(Qt::Key_Down);
         },
         "Move"},
        {"Delete",
         [&] {
             Place(CmdInputFalse, QPoint(550, 400));
             Click(QPoint(250, 400));
             Click(QPoint(550, 400), Qt::ShiftModifier);
         },
         [&] { Key(Qt::Key_Delete); }, "Delete of 2 elements"},
        {"Insert Link, OK", [] {},
         [&] {
             InsertLinks({{2, 1}, {1, 0}}, true);
         },
         "Insert Link"},
        {"Insert Link, Cancel", [] {},
         [&] {
             InsertLinks({{2, 1}}, false);
         },
         "Insert Link"},
        {"cut",
         [&] {
             Click(QPoint(250, 150));
             Click(QPoint(100, 100), Qt::ShiftModifier);
         },
         [&] { FrameKey(Qt::Key_X, Qt::ControlModifier); }, "Cut of 2 elements"},
        {"paste",
         [&] {
             Click(QPoint(250, 150));
             Click(QPoint(100, 100), Qt::ShiftModifier);
             FrameKey(Qt::Key_C, Qt::ControlModifier);
         },
         [&] { FrameKey(Qt::Key_V, Qt::ControlModifier); }, "Paste of 2 elements"},
    };
    bool shiftZ = false; // Ctrl+Y and Ctrl+Shift+Z in turn
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        shiftZ = !shiftZ;
        Reopen({});
        SmallCircuit();
        c.prepare();
        const std::string before = SavedBytes();
        c.step();
        const std::string after = SavedBytes();
        ASSERT_NE(before, after);
        EXPECT_EQ(Messages(), std::vector<std::string>{});

        Undo();
        EXPECT_EQ(SavedBytes(), before);
        EXPECT_EQ(Stale(), 0);
        EXPECT_EQ(Pane(), QStringLiteral("Undone: ") + QString::fromLatin1(c.stepName));
        if (shiftZ) {
            FrameKey(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        } else {
            Redo();
        }
        EXPECT_EQ(SavedBytes(), after);
        EXPECT_EQ(Stale(), 0);
        EXPECT_EQ(Pane(), QStringLiteral("Redone: ") + QString::fromLatin1(c.stepName));
        Redo();
        EXPECT_EQ(Pane(), QStringLiteral("Nothing to redo"));
    }
}

// Undone back to the state last saved, or opened, the circuit closes without a question; any
// other state asks. Undoing everything gives back the file as opened.
TEST_F(UndoPasteTest, TheCloseQuestionFollowsTheHistory) {
    const QString path = CopySample(QStringLiteral("half-adder.vtx"), QStringLiteral("h.vtx"));
    Reopen({path});
    const std::string opened = SavedBytes();
    Place(CmdGateAnd, QPoint(600, 400));
    Place(CmdGateOr, QPoint(700, 400));
    Undo();
    Undo();
    EXPECT_EQ(SavedBytes(), opened);
    EXPECT_EQ(Circuit().GetSaved(), 1);
    Redo();
    FrameKey(Qt::Key_S, Qt::ControlModifier); // saved with the AND
    Place(CmdGateNot, QPoint(600, 500));
    Undo();
    EXPECT_EQ(Circuit().GetSaved(), 1);
    FrameKey(Qt::Key_F4, Qt::ControlModifier);
    EXPECT_EQ(WindowCount(), 0) << "closed without asking";
    EXPECT_EQ(m_boxes.Calls().size(), 0u);

    Reopen({path});
    Undo();
    EXPECT_EQ(Pane(), QStringLiteral("Nothing to undo")) << "a history from the opening on";
    Click(QPoint(600, 400));
    Key(Qt::Key_Delete);
    Undo();
    Undo();
    EXPECT_EQ(Circuit().GetSaved(), 1);
    Redo();
    m_boxes.QueueAnswer(BoxNo);
    FrameKey(Qt::Key_F4, Qt::ControlModifier);
    ASSERT_EQ(m_boxes.Calls().size(), 1u);
    EXPECT_EQ(m_boxes.Calls()[0].caption, kSaveQuestionCaption);
}

// A piece copied in one circuit window pastes into another: new identifiers after that
// circuit's own, the links between the copied elements, the pasted elements selected.
TEST_F(UndoPasteTest, CopyInOneWindowPasteInAnother) {
    SmallCircuit();
    Click(QPoint(250, 150));
    Click(QPoint(100, 100), Qt::ShiftModifier);
    Click(QPoint(100, 200), Qt::ShiftModifier);
    FrameKey(Qt::Key_C, Qt::ControlModifier);
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasFormat(QString::fromLatin1(CEditKeys::kPieceType)));
    EXPECT_TRUE(data->text().startsWith(QStringLiteral("Logical Circuit Configuration for file")));

    Frame().OnCommand(CmdFileNew);
    Settle();
    ASSERT_EQ(WindowCount(), 2);
    CVoltrixView& second = *ActiveFrame()->GetActiveView();
    ASSERT_NE(&second, &View());
    TCircuit& other = *second.GetDocument()->GetCircuit();
    other.SetSaved(1);
    second.setFocus();
    FrameKey(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(other.Inputs().GetCount(), 2);
    ASSERT_EQ(other.Gates().GetCount(), 1);
    EXPECT_EQ(other.InputLinks().GetCount(), 2);
    EXPECT_EQ(other.Gates().GetAt(0)->m_inputCount, 2);
    EXPECT_EQ(other.Gates().GetAt(0)->m_x, 250 + CEditKeys::kPasteStep);
    EXPECT_EQ(other.Gates().GetAt(0)->m_selected, 1);
    EXPECT_EQ(other.GetSaved(), 0);
    EXPECT_EQ(PixelDifferences(ShownBy(second), FreshFor(second)), 0);
    // Once more: 20 pixels further, identifiers after the first copy's.
    FrameKey(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(other.Gates().GetCount(), 2);
    EXPECT_EQ(other.Gates().GetAt(1)->m_id, 2);
    EXPECT_EQ(other.Gates().GetAt(1)->m_x, 250 + 2 * CEditKeys::kPasteStep);
    EXPECT_EQ(other.Gates().GetAt(0)->m_selected, 0);
    EXPECT_EQ(PixelDifferences(ShownBy(second), FreshFor(second)), 0);
    EXPECT_EQ(Circuit().Gates().GetCount(), 3) << "the first circuit is as it was";
}

// Cut takes the selection and its links to the rest, and the clipboard holds it; paste at the
// pointer puts the piece's topmost element under it.
TEST_F(UndoPasteTest, CutThenPasteAtThePointer) {
    SmallCircuit();
    Click(QPoint(250, 150));
    Click(QPoint(100, 200), Qt::ShiftModifier);
    FrameKey(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(Circuit().Gates().GetCount(), 2);
    EXPECT_EQ(Circuit().Inputs().GetCount(), 2);
    EXPECT_EQ(Circuit().InputLinks().GetCount(), 1) << "only the third input's link is left";
    EXPECT_EQ(Circuit().GateLinks().GetCount(), 0);
    EXPECT_EQ(Stale(), 0);

    const QPoint pointer(500, 380);
    QCursor::setPos(View().mapToGlobal(pointer));
    FrameKey(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(Circuit().Gates().GetCount(), 3);
    const TGate& andGate = *Circuit().Gates().GetAt(2);
    EXPECT_EQ(andGate.m_x, 500) << "the AND was the topmost";
    EXPECT_EQ(andGate.m_y, 380);
    EXPECT_EQ(Circuit().Inputs().GetAt(2)->m_x, 500 - 150);
    EXPECT_EQ(Circuit().InputLinks().GetCount(), 2);
    EXPECT_EQ(Stale(), 0);
}

// What cannot be pasted changes nothing: text that is no circuit says so in the message
// pane, for a while; a piece past the largest identifier is refused in a box.
TEST_F(UndoPasteTest, RefusedPastesChangeNothing) {
    CEditKeys::SetMessageTime(50);
    Place(CmdGateAnd, QPoint(200, 200));
    const std::string before = SavedBytes();
    QApplication::clipboard()->setText(QStringLiteral("a shopping list"));
    FrameKey(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Pane(), QStringLiteral("The clipboard holds no circuit"));
    EXPECT_EQ(SavedBytes(), before);
    QTest::qWait(120);
    EXPECT_EQ(Pane(), QStringLiteral("For Help, press F1")) << "the idle prompt comes back";

    // A plain text that is a circuit file pastes.
    QApplication::clipboard()->setText(QString::fromStdString(before));
    FrameKey(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Circuit().Gates().GetCount(), 2);

    // A circuit whose input element has the largest identifier there is.
    const QString full = ScratchPath(QStringLiteral("full.vtx"));
    {
        TCircuit circuit;
        auto input = std::make_unique<TInput>(kTrue);
        input->m_id = kLargestElementId;
        input->m_x = 100;
        input->m_y = 100;
        circuit.AppendInput(std::move(input));
        ASSERT_EQ(SaveToFile(circuit, QFile::encodeName(full).toStdString()), 1);
    }
    Reopen({full});
    ASSERT_EQ(Circuit().Inputs().GetCount(), 1);
    Click(QPoint(100, 100));
    FrameKey(Qt::Key_C, Qt::ControlModifier);
    const std::string opened = SavedBytes();
    FrameKey(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(m_boxes.Calls().size(), 1u);
    EXPECT_NE(m_boxes.Calls()[0].text.find("largest identifier"), std::string::npos);
    EXPECT_EQ(SavedBytes(), opened);
    Undo();
    EXPECT_EQ(Pane(), QStringLiteral("Nothing to undo"));
}

// A seeded mix of every kind of step through the window, then undo all: the bytes as opened
// and a fresh picture at every point; redo all: the bytes at the end.
TEST_F(UndoPasteTest, RandomMixUndoneAndRedoneThroughTheWindow) {
    const QString path = CopySample(QStringLiteral("full-adder.vtx"), QStringLiteral("f.vtx"));
    Reopen({path});
    std::mt19937 rng(1221);
    std::uniform_int_distribution<int> x(40, 700);
    std::uniform_int_distribution<int> y(40, 460);
    const int places[] = {CmdInputTrue, CmdInputFalse, CmdGateAnd,
                          CmdGateOr,    CmdGateXor,    CmdGateNot};
    const auto somewhere = [&] {
        const int inputs = Circuit().Inputs().GetCount();
        const int gates = Circuit().Gates().GetCount();
        if (inputs + gates == 0 || rng() % 4 == 0) {
            return QPoint(x(rng), y(rng));
        }
        const int pick = int(rng() % unsigned(inputs + gates));
        const TGate& e = pick < inputs ? *Circuit().Inputs().GetAt(pick)
                                       : *Circuit().Gates().GetAt(pick - inputs);
        return QPoint(e.m_x, e.m_y);
    };
    std::vector<std::string> states{SavedBytes()};
    for (int i = 0; i < 30; ++i) {
        const QPoint a = somewhere();
        const QPoint b = somewhere();
        switch (rng() % 8) {
        case 0:
            Place(places[rng() % 6], QPoint(x(rng), y(rng)));
            break;
        case 1:
            LinkByDrag(a, b);
            break;
        case 2:
            Drag(a, QPoint(x(rng), y(rng)));
            break;
        case 3:
            if (rng() % 2 == 0) {
                Click(a);
            } else {
                FrameKey(Qt::Key_A, Qt::ControlModifier); // Select All
            }
            Key(Qt::Key_Left);
            Key(Qt::Key_Up);
            break;
        case 4:
            Click(a);
            Click(b, Qt::ShiftModifier);
            Key(Qt::Key_Delete);
            break;
        case 5:
            Click(a);
            Click(b, Qt::ShiftModifier);
            FrameKey(Qt::Key_X, Qt::ControlModifier);
            break;
        case 6:
            InsertLinks({{int(rng() % 3), int(rng() % 3)}}, rng() % 2 == 0);
            break;
        default:
            Click(a);
            Click(b, Qt::ShiftModifier);
            FrameKey(Qt::Key_C, Qt::ControlModifier);
            FrameKey(Qt::Key_V, Qt::ControlModifier);
            break;
        }
        states.resize(Document().History().StepCount() + 1);
        states.back() = SavedBytes();
    }
    m_boxes.Clear();
    const std::size_t steps = Document().History().StepCount();
    ASSERT_GT(steps, 12u);
    for (std::size_t k = steps; k-- > 0;) {
        // A refresh first: the window's own drawing of some edits leaves pixels that only a
        // fresh drawing clears, which is not what is checked here.
        FrameKey(Qt::Key_R, Qt::ControlModifier);
        Undo();
        ASSERT_EQ(SavedBytes(), states[k]) << "undone to step " << k;
        ASSERT_EQ(Stale(), 0) << "undone to step " << k;
    }
    EXPECT_EQ(SavedBytes(), states[0]);
    EXPECT_EQ(Circuit().GetSaved(), 1) << "back as opened";
    for (std::size_t k = 1; k <= steps; ++k) {
        FrameKey(Qt::Key_R, Qt::ControlModifier);
        Redo();
        ASSERT_EQ(SavedBytes(), states[k]) << "redone to step " << k;
        ASSERT_EQ(Stale(), 0) << "redone to step " << k;
    }
    EXPECT_EQ(Messages(), std::vector<std::string>{});
}
