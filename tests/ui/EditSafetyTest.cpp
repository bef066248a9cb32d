// Edits that must never lose work or leave stale values behind: links made in the Insert Link
// dialog count as edits, every edit makes Run and Step Over start from the circuit as it is,
// and what the window shows as selected is what is selected.
#include "ViewEditingFixture.h"

#include "BuildMessages.h"
#include "CChildFrame.h"
#include "CMainFrame.h"
#include "CVoltrixDoc.h"
#include "CVoltrixView.h"
#include "CircuitFile.h"
#include "CommandIds.h"
#include "GateKind.h"
#include "InsertLinkScript.h"
#include "TCircuit.h"
#include "TInsertLinkDlg.h"
#include "TScriptedDialogRunner.h"

#include <QAction>
#include <QFile>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

#include <functional>
#include <sstream>
#include <utility>
#include <vector>

namespace {

const char* const kSaveQuestionCaption = "File Save Confirmation";

std::string NotCompiled() {
    return std::string(kBuildErrorCaption) + ": " + kNotCompiledMessage;
}

// Every gate's value after Compile and Run of a copy read back from the circuit's file text:
// what the circuit as it now stands computes.
std::vector<int> ValuesOfACopy(const TCircuit& circuit, const QString& scratch) {
    const std::string path = QFile::encodeName(scratch).toStdString();
    EXPECT_EQ(SaveToFile(circuit, path), 1);
    TCircuit copy;
    EXPECT_EQ(LoadFromFile(copy, path), 1);
    copy.CheckIntegrity();
    copy.Run();
    std::vector<int> values;
    for (const TGate* gate : copy.Gates()) {
        values.push_back(gate->m_value);
    }
    return values;
}

std::vector<int> ValuesOf(const TCircuit& circuit) {
    std::vector<int> values;
    for (const TGate* gate : circuit.Gates()) {
        values.push_back(gate->m_value);
    }
    return values;
}

} // namespace

class EditSafetyTest : public TViewEditingFixture {
protected:
    void SetUp() override {
        TViewEditingFixture::SetUp();
        ActiveFrame()->SetDialogRunner(m_dialogs);
    }

    void Reopen(const QStringList& files) {
        Restart(files);
        ActiveFrame()->SetDialogRunner(m_dialogs);
        m_boxes.Clear();
    }

    // Tools > Insert Link from the menu bar, the dialog worked by the script.
    void InsertLinks(const std::vector<std::pair<int, int>>& links, bool ok) {
        InsertLinksByDialog(Frame(), m_dialogs, links, ok);
    }

    // Steps with F8 until Step Over says something; what it said.
    std::vector<std::string> StepToTheEnd() {
        m_boxes.Clear();
        for (int i = 0; i <= Circuit().Gates().GetCount() && m_boxes.Calls().empty(); ++i) {
            FrameKey(Qt::Key_F8);
        }
        return Messages();
    }

    QString Scratch() const { return ScratchPath(QStringLiteral("copy.vtx")); }

    TScriptedDialogRunner m_dialogs;
};

// ---- Links made in the dialog are saved work ----

TEST_F(EditSafetyTest, DialogLinksMakeClosingAskAndYesSavesThem) {
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        const QString path = CopySample(QStringLiteral("buffer.vtx"),
                                        ok ? QStringLiteral("ok.vtx") : QStringLiteral("c.vtx"));
        Reopen({path});
        InsertLinks({{1, 0}}, ok); // Gate01 (the BUFFER) to Gate00 (the NOT)
        ASSERT_EQ(Circuit().GateLinks().GetCount(), 2);
        EXPECT_EQ(Circuit().GetSaved(), 0);
        m_boxes.Clear();
        m_boxes.QueueAnswer(BoxYes);
        FrameKey(Qt::Key_F4, Qt::ControlModifier);
        ASSERT_EQ(m_boxes.Calls().size(), 1u);
        EXPECT_EQ(m_boxes.Calls()[0].caption, kSaveQuestionCaption);
        EXPECT_EQ(WindowCount(), 0);
        TCircuit saved;
        ASSERT_EQ(LoadFromFile(saved, QFile::encodeName(path).toStdString()), 1);
        EXPECT_EQ(saved.GateLinks().GetCount(), 2);
    }
}

// ---- Run and Step Over after an edit ----

// Fed by a Delete: the stepped AND must take the circuit as it is after the Delete.
TEST_F(EditSafetyTest, StepOverAfterDeleteAsksForACompileAndThenStepsRight) {
    Place(CmdInputTrue, QPoint(100, 100));
    Place(CmdInputFalse, QPoint(100, 200));
    Place(CmdInputTrue, QPoint(100, 300));
    Place(CmdGateAnd, QPoint(400, 200));
    Place(CmdGateBuffer, QPoint(250, 300));
    LinkByDrag(QPoint(100, 100), QPoint(400, 200));
    LinkByDrag(QPoint(100, 200), QPoint(400, 200));
    LinkByDrag(QPoint(100, 300), QPoint(250, 300));
    LinkByDrag(QPoint(250, 300), QPoint(400, 200));
    FrameKey(Qt::Key_F6);
    ASSERT_EQ(Messages(), std::vector<std::string>{});
    // The FALSE input's line, then the input itself, then Delete.
    const TInputLink& falseLink = *Circuit().InputLinks().GetAt(1);
    Click(QPoint(falseLink.m_endX - 10, falseLink.m_endY));
    Click(QPoint(100, 200), Qt::ShiftModifier);
    Key(Qt::Key_Delete);
    ASSERT_EQ(Circuit().Inputs().GetCount(), 2);

    m_boxes.Clear();
    FrameKey(Qt::Key_F8);
    EXPECT_EQ(Messages(), std::vector<std::string>{NotCompiled()});
    m_boxes.Clear();
    FrameKey(Qt::Key_F9);
    EXPECT_EQ(Messages(), std::vector<std::string>{NotCompiled()});

    FrameKey(Qt::Key_F6);
    FrameKey(Qt::Key_F8);
    FrameKey(Qt::Key_F8);
    EXPECT_EQ(ValuesOf(Circuit()), ValuesOfACopy(Circuit(), Scratch()));
    EXPECT_EQ(Circuit().Gates().GetAt(0)->m_value, 1) << "both inputs of the AND are TRUE";
    EXPECT_EQ(Differences(Shown(), FreshDrawing()), 0);
}

TEST_F(EditSafetyTest, StepOverAfterADialogLinkAsksForACompileAndThenStepsRight) {
    Place(CmdInputTrue, QPoint(100, 100));
    Place(CmdInputTrue, QPoint(100, 200));
    Place(CmdInputTrue, QPoint(100, 300));
    Place(CmdGateAnd, QPoint(400, 150));
    Place(CmdGateNot, QPoint(250, 300));
    LinkByDrag(QPoint(100, 100), QPoint(400, 150));
    LinkByDrag(QPoint(100, 200), QPoint(400, 150));
    LinkByDrag(QPoint(100, 300), QPoint(250, 300));
    FrameKey(Qt::Key_F6);
    InsertLinks({{1, 0}}, true); // Gate01 (the NOT) to Gate00 (the AND)
    ASSERT_EQ(Circuit().GateLinks().GetCount(), 1);

    EXPECT_EQ(StepToTheEnd(), std::vector<std::string>{NotCompiled()});
    FrameKey(Qt::Key_F6);
    FrameKey(Qt::Key_F8);
    FrameKey(Qt::Key_F8);
    EXPECT_EQ(ValuesOf(Circuit()), ValuesOfACopy(Circuit(), Scratch()));
    EXPECT_EQ(Circuit().Gates().GetAt(0)->m_value, 0) << "the NOT of TRUE feeds the AND";
    EXPECT_EQ(Differences(Shown(), FreshDrawing()), 0);
}

// Without a loop, Step Over never says that gates wait on gates that can never get a value.
TEST_F(EditSafetyTest, StepOverAfterDeletingALinkSaysNothingOfALoop) {
    Place(CmdInputTrue, QPoint(100, 100));
    Place(CmdInputTrue, QPoint(100, 200));
    Place(CmdInputTrue, QPoint(100, 300));
    Place(CmdGateBuffer, QPoint(250, 200));
    Place(CmdGateBuffer, QPoint(250, 300));
    Place(CmdGateAnd, QPoint(450, 200));
    LinkByDrag(QPoint(100, 200), QPoint(250, 200));
    LinkByDrag(QPoint(100, 300), QPoint(250, 300));
    LinkByDrag(QPoint(100, 100), QPoint(450, 200));
    LinkByDrag(QPoint(250, 200), QPoint(450, 200));
    LinkByDrag(QPoint(250, 300), QPoint(450, 200));
    FrameKey(Qt::Key_F6);
    const TGateLink& b1ToAnd = *Circuit().GateLinks().GetAt(0);
    ASSERT_EQ(b1ToAnd.m_source, GateAt(QPoint(250, 200)));
    Click(QPoint(b1ToAnd.m_endX - 10, b1ToAnd.m_endY));
    ASSERT_EQ(Circuit().CountSelectedGateLinks(), 1);
    Key(Qt::Key_Delete);
    ASSERT_EQ(Circuit().GateLinks().GetCount(), 1);

    EXPECT_EQ(StepToTheEnd(), std::vector<std::string>{NotCompiled()});
    FrameKey(Qt::Key_F6);
    const std::vector<std::string> said = StepToTheEnd();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].find(kNoGateReadyMessage), std::string::npos) << said[0];
    EXPECT_NE(said[0].find(kAllTraversedMessage), std::string::npos) << said[0];
    EXPECT_EQ(ValuesOf(Circuit()), ValuesOfACopy(Circuit(), Scratch()));
}

// Every edit a user can make, by mouse, keys, context menu or dialog, after a Compile and a
// Run: closing asks, Run and Step Over ask for a Compile after an edit that adds, links or
// removes, and then give what the circuit as it now is computes.
TEST_F(EditSafetyTest, EveryEditMakesClosingAskAndRunAndStepOverRight) {
    const QPoint trueAt(100, 100), falseAt(100, 200), spareAt(100, 300), lastAt(100, 400),
        andAt(300, 100), orAt(500, 150), notAt(300, 250), newAt(650, 300);
    const auto startingCircuit = [&] {
        Place(CmdInputTrue, trueAt);
        Place(CmdInputFalse, falseAt);
        Place(CmdInputTrue, spareAt);
        Place(CmdInputFalse, lastAt);
        Place(CmdGateAnd, andAt);
        Place(CmdGateOr, orAt);
        Place(CmdGateNot, notAt);
        LinkByDrag(trueAt, andAt);
        LinkByDrag(falseAt, notAt);
        LinkByDrag(notAt, andAt);
        LinkByDrag(andAt, orAt);
        LinkByDrag(spareAt, orAt);
        LinkByDrag(lastAt, orAt);
    };
    const struct {
        const char* name;
        bool structural; // Run and Step Over must ask for a Compile again
        std::function<void()> edit;
    } edits[] = {
        {"place by the context menu, then link", true,
         [&] {
             Place(CmdGateBuffer, newAt);
             LinkByDrag(orAt, newAt);
         }},
        {"place from the toolbar, then link", true,
         [&] {
             FindAction(Frame().ToolBar()->actions(), CmdGateNot)->trigger();
             Click(newAt);
             LinkByDrag(orAt, newAt);
         }},
        {"link by dragging", true, [&] { LinkByDrag(notAt, orAt); }},
        {"drag", false, [&] { Drag(orAt, QPoint(520, 190)); }},
        {"arrow key", false,
         [&] {
             Click(notAt);
             Key(Qt::Key_Right);
         }},
        {"Delete key on a link", true,
         [&] {
             const TGateLink& link = *Circuit().GateLinks().GetAt(1); // the AND to the OR
             Click(QPoint(link.m_endX - 10, link.m_endY));
             ASSERT_EQ(Circuit().CountSelectedGateLinks(), 1);
             Key(Qt::Key_Delete);
         }},
        {"Delete from the context menu", true,
         [&] {
             const TInputLink& link = *Circuit().InputLinks().GetAt(2); // the spare input's
             Click(QPoint(link.m_endX - 10, link.m_endY));
             ASSERT_EQ(Circuit().CountSelectedInputLinks(), 1);
             Click(spareAt, Qt::ShiftModifier);
             Command(CmdDelete);
         }},
        {"dialog, OK", true,
         [&] {
             InsertLinks({{2, 1}}, true);
         }}, // the NOT to the OR
        {"dialog, Cancel", true,
         [&] {
             InsertLinks({{2, 1}}, false);
         }}, // the same
    };
    for (const auto& step : edits) {
        SCOPED_TRACE(step.name);
        Reopen({});
        startingCircuit();
        FrameKey(Qt::Key_F6);
        FrameKey(Qt::Key_F9);
        ASSERT_EQ(Messages(), std::vector<std::string>{});
        Circuit().SetSaved(1);
        const int elements = Circuit().Gates().GetCount() + Circuit().Inputs().GetCount();
        const int links = Circuit().InputLinks().GetCount() + Circuit().GateLinks().GetCount();
        step.edit();
        EXPECT_EQ(Messages(), std::vector<std::string>{});
        EXPECT_EQ(Circuit().GetSaved(), 0);
        EXPECT_TRUE(
            step.structural ||
            (Circuit().Gates().GetCount() + Circuit().Inputs().GetCount() == elements &&
             Circuit().InputLinks().GetCount() + Circuit().GateLinks().GetCount() == links));

        FrameKey(Qt::Key_F9);
        const std::vector<std::string> askedRun = Messages();
        const std::vector<std::string> askedStep = StepToTheEnd();
        if (step.structural) {
            EXPECT_EQ(askedRun, std::vector<std::string>{NotCompiled()});
            EXPECT_EQ(askedStep, std::vector<std::string>{NotCompiled()});
        } else {
            EXPECT_EQ(askedRun, std::vector<std::string>{});
            EXPECT_EQ(ValuesOf(Circuit()), ValuesOfACopy(Circuit(), Scratch()));
        }
        m_boxes.Clear();
        FrameKey(Qt::Key_F6);
        FrameKey(Qt::Key_F9);
        ASSERT_EQ(Messages(), std::vector<std::string>{});
        EXPECT_EQ(ValuesOf(Circuit()), ValuesOfACopy(Circuit(), Scratch()));
        EXPECT_EQ(Differences(Shown(), FreshDrawing()), 0);
        FrameKey(Qt::Key_F6);
        const std::vector<std::string> said = StepToTheEnd();
        ASSERT_EQ(said.size(), 1u);
        EXPECT_NE(said[0].find(kAllTraversedMessage), std::string::npos) << said[0];
        EXPECT_EQ(ValuesOf(Circuit()), ValuesOfACopy(Circuit(), Scratch()));
        EXPECT_EQ(Differences(Shown(), FreshDrawing()), 0);

        m_boxes.Clear();
        m_boxes.QueueAnswer(BoxNo);
        FrameKey(Qt::Key_F4, Qt::ControlModifier);
        ASSERT_EQ(m_boxes.Calls().size(), 1u);
        EXPECT_EQ(m_boxes.Calls()[0].caption, kSaveQuestionCaption);
    }
}

// ---- What is shown as selected is what is selected ----

TEST_F(EditSafetyTest, RectangleOverASelectedElementKeepsItShownSelected) {
    for (const Qt::KeyboardModifiers modifiers : {Qt::ShiftModifier, Qt::NoModifier}) {
        SCOPED_TRACE(modifiers == Qt::NoModifier ? "plain" : "Shift");
        Reopen({});
        Place(CmdGateAnd, QPoint(200, 200));
        Place(CmdGateOr, QPoint(350, 200));
        Click(QPoint(200, 200));
        if (modifiers == Qt::NoModifier) {
            // A plain press on empty space deselects everything: select by Select All, which
            // leaves both selected, so the rectangle meets selected elements only.
            FrameKey(Qt::Key_A, Qt::ControlModifier);
        }
        Drag(QPoint(120, 120), QPoint(450, 300), modifiers);
        EXPECT_EQ(Circuit().CountSelectedGates(), 2);
        EXPECT_EQ(Differences(Shown(), FreshDrawing()), 0);
        Key(Qt::Key_Delete);
        EXPECT_EQ(Circuit().Gates().GetCount(), 0);
        EXPECT_EQ(Differences(Shown(), FreshDrawing()), 0);
    }
}

TEST_F(EditSafetyTest, SteppedGateKeepsTheLookOfItsSelection) {
    Reopen({SamplePath(QStringLiteral("half-adder.vtx"))});
    TGate* xorGate = nullptr;
    for (TGate* gate : Circuit().Gates()) {
        xorGate = gate->m_kind == XOR ? gate : xorGate;
    }
    ASSERT_NE(xorGate, nullptr);
    Click(QPoint(xorGate->m_x, xorGate->m_y));
    ASSERT_EQ(xorGate->m_selected, 1);
    FrameKey(Qt::Key_F6);
    for (int i = 0; i < 4; ++i) {
        FrameKey(Qt::Key_F8);
        EXPECT_EQ(Differences(Shown(), FreshDrawing()), 0) << "step " << i + 1;
    }
    EXPECT_EQ(xorGate->m_selected, 1);
    EXPECT_EQ(xorGate->m_visited, 1);
}

// Behind the open dialog every element stays in view, whatever its new input count shows.
TEST_F(EditSafetyTest, ElementsStayVisibleWhileTheInsertLinkDialogIsOpen) {
    Place(CmdInputTrue, QPoint(100, 100));
    Place(CmdInputTrue, QPoint(100, 250));
    Place(CmdGateNot, QPoint(250, 100));
    Place(CmdGateBuffer, QPoint(250, 250));
    Place(CmdGateAnd, QPoint(450, 170));
    std::vector<int> differences;
    m_dialogs.Queue([&](QDialog& d) {
        auto& dialog = dynamic_cast<TInsertLinkDlg&>(d);
        // Gates are listed first: Gate00 NOT, Gate01 BUFFER, Gate02 AND, Input00, Input01.
        for (const auto& [source, target] : {std::pair{3, 0}, {4, 1}, {0, 2}, {1, 2}}) {
            ClickItem(*dialog.List(TInsertLinkDlg::kSourceList), source);
            ClickItem(*dialog.List(TInsertLinkDlg::kTargetList), target);
            ClickWidget(*dialog.Button(TInsertLinkDlg::kInsertButton));
            differences.push_back(Differences(Shown(), FreshDrawing()));
        }
        ClickWidget(*dialog.Button(TTemplateDialog::kOk));
    });
    QAction* command = MenuBarCommand(*Frame().menuBar(), CmdInsertLink);
    ASSERT_NE(command, nullptr);
    command->trigger();
    EXPECT_EQ(differences, (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(Circuit().Gates().GetAt(2)->m_inputCount, 2);
    EXPECT_EQ(Differences(Shown(), FreshDrawing()), 0);
}

// ---- Gestures the window system shapes ----

TEST_F(EditSafetyTest, DoubleClickSelectsOnceAndPlacesNothingMore) {
    Place(CmdGateAnd, QPoint(200, 200));
    Place(CmdGateOr, QPoint(400, 200));
    Click(QPoint(600, 400));
    // Through the window system's path, as a real double click arrives: press, release,
    // double click, release.
    QWidget& top = *View().window();
    QTest::mouseDClick(top.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                       View().mapTo(&top, QPoint(200, 200)));
    Settle();
    EXPECT_EQ(Circuit().Gates().GetCount(), 2);
    // The first press selects, the second press of the pair is not a press of its own.
    EXPECT_EQ(Circuit().Gates().GetAt(0)->m_selected, 1);
    EXPECT_EQ(Circuit().Gates().GetAt(1)->m_selected, 0);
    EXPECT_EQ(Differences(Shown(), FreshDrawing()), 0);
    EXPECT_EQ(Messages(), std::vector<std::string>{});
}

TEST_F(EditSafetyTest, ReleaseOutsideTheWindowEndsADragAndARubberBand) {
    Place(CmdGateAnd, QPoint(200, 200));
    Place(CmdGateOr, QPoint(400, 200));
    const QPoint outside(View().width() + 40, View().height() + 40);

    // A drag released past the window's corner: the gate stops where the pointer was.
    Press(QPoint(200, 200));
    Move(QPoint(300, 300));
    QTest::mouseRelease(&View(), Qt::LeftButton, Qt::NoModifier, outside);
    Settle();
    EXPECT_EQ(Circuit().GetDragging(), 0);
    EXPECT_EQ(Circuit().Gates().GetAt(0)->m_x, 300);
    EXPECT_EQ(Differences(Shown(), FreshDrawing()), 0);

    // A rubber band released outside: the band comes off and nothing is left of it.
    Click(QPoint(600, 420));
    Press(QPoint(350, 150));
    Move(QPoint(500, 300));
    QTest::mouseRelease(&View(), Qt::LeftButton, Qt::NoModifier, outside);
    Settle();
    EXPECT_EQ(Circuit().Gates().GetAt(1)->m_selected, 1);
    EXPECT_EQ(Differences(Shown(), FreshDrawing()), 0);
}
