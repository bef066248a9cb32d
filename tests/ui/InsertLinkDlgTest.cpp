/*
 * Drives the link-inserting dialog by clicking rows and buttons, then checks its lists, pictures
 * and message boxes against the circuit it edits. Tests on InsertLinkDlgTest own the circuit and
 * build the dialog directly, so a circuit is filled first, Open comes next, and clicks follow.
 * Rows are list positions, with gates ahead of inputs in the source list and gates alone in the
 * target list. Tests on the command fixture instead queue a script that runs when the menu command
 * shows the dialog, which lets them check what OK and Cancel do to the circuit and its window
 * afterwards.
 */
#include "TInsertLinkDlg.h"

#include "BuildCommandsFixture.h"
#include "CChildFrame.h"
#include "CVoltrixDoc.h"
#include "CircuitBuilder.h"
#include "CommandIds.h"
#include "ConnectionRules.h"
#include "DialogLayout.h"
#include "PictureImages.h"
#include "Pictures.h"
#include "PixelCompare.h"
#include "TCircuit.h"
#include "TRecordingMessageBoxes.h"
#include "TSpatialIndex.h"
#include "TSurface.h"

#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The circuit, surface, index and message recorder handed to the dialog live here as members.
// m_dialog is declared after them, so it is destroyed before them; keep it last.
class InsertLinkDlgTest : public ::testing::Test {
protected:
    // Builds the dialog from the circuit as it stands, so elements a test wants listed are added
    // before the call. The check is an EXPECT because an ASSERT returns without a value, which a
    // method returning a reference cannot do.
    TInsertLinkDlg& Open() {
        m_dialog = std::make_unique<TInsertLinkDlg>(m_circuit, m_surface, m_index, m_boxes);
        EXPECT_TRUE(ShowDialog(*m_dialog));
        return *m_dialog;
    }
    // These three accessors dereference m_dialog, so Open must have run first. The references die
    // with the dialog when it is reset or opened again.
    QListWidget& Sources() const { return *m_dialog->List(TInsertLinkDlg::kSourceList); }
    QListWidget& Targets() const { return *m_dialog->List(TInsertLinkDlg::kTargetList); }
    QListWidget& Links() const { return *m_dialog->List(TInsertLinkDlg::kLinkList); }
    // Picks the source and target rows and presses "Insert Link".
    void Insert(int source, int target) {
        // Source rows count gates before inputs: with two gates, row 2 is Input00. Target rows
        // count gates alone.
        ClickItem(Sources(), source);
        ClickItem(Targets(), target);
        ClickWidget(*m_dialog->Button(TInsertLinkDlg::kInsertButton));
    }
    // The leading :: reaches the free helper of the same name, which this member would otherwise
    // hide.
    bool ShowsPicture(int control, int number) const {
        return ::ShowsPicture(*m_dialog->Text(control), number);
    }
    // Every list's items, to see that a refusal leaves them alone.
    std::vector<std::vector<std::string>> AllItems() const {
        return {ItemTexts(Sources()), ItemTexts(Targets()), ItemTexts(Links())};
    }

    TCircuit m_circuit;
    TSurface m_surface{640, 480};
    TSpatialIndex m_index;
    TRecordingMessageBoxes m_boxes;
    std::unique_ptr<TInsertLinkDlg> m_dialog;
};

} // namespace

TEST_F(InsertLinkDlgTest, TemplateLayout) {
    const TInsertLinkDlg& dialog = Open();
    ExpectTemplate(dialog, "Insert Link", 350, 279);
    // Positions and sizes are in dialog units, not pixels. Rows marked -1 are plain captions with
    // no control number to look up; the picture and list rows have no caption to compare.
    const TControlRow rows[] = {
        {1, "OK", 61, 250, 50, 14},
        {2, "Cancel", 146, 250, 50, 14},
        {1011, "Insert Link", 234, 250, 50, 14},
        {1001, nullptr, 29, 35, 72, 90},
        {1013, nullptr, 177, 35, 72, 90},
        {1010, nullptr, 29, 150, 285, 81},
        {1012, nullptr, 110, 76, 59, 48},
        {1014, nullptr, 257, 77, 59, 48},
        {-1, "Source Component", 29, 20, 72, 8},
        {-1, "Target Component", 177, 20, 72, 8},
    };
    ExpectLayout(dialog, rows);
    EXPECT_TRUE(dialog.Button(1)->isDefault());
    const TDialogUnits& u = dialog.Units();
    std::vector<QRect> frames;
    for (const QFrame* frame : dialog.findChildren<QFrame*>()) {
        // QLabel and QListWidget derive from QFrame, so the search returns them as well. Comparing
        // the meta-object exactly keeps just the plain group frames.
        if (frame->metaObject() == &QFrame::staticMetaObject) {
            frames.push_back(frame->geometry());
            EXPECT_EQ(frame->frameShape(), QFrame::Box);
        }
    }
    // Child order says nothing about place on the dialog, so the frames are sorted top to bottom
    // to match the expected pair, y 13 before y 142.
    std::sort(frames.begin(), frames.end(),
              [](const QRect& a, const QRect& b) { return a.y() < b.y(); });
    EXPECT_EQ(frames, (std::vector<QRect>{u.Rect(17, 13, 312, 122), u.Rect(17, 142, 312, 98)}));
    for (const int list : {1001, 1013, 1010}) {
        EXPECT_EQ(dialog.List(list)->selectionMode(), QAbstractItemView::SingleSelection);
        EXPECT_NE(dialog.List(list)->frameShape(), QFrame::NoFrame);
    }
    for (const int picture : {1012, 1014}) {
        EXPECT_EQ(dialog.Text(picture)->frameShape(), QFrame::Box);
        EXPECT_EQ(dialog.Text(picture)->alignment(), Qt::AlignCenter);
    }
    for (const char* title : {"Source Component", "Target Component"}) {
        for (const QLabel* label : dialog.findChildren<QLabel*>()) {
            if (label->text() == title) {
                // Tests one flag rather than the whole alignment, so the vertical setting is left
                // free.
                EXPECT_TRUE(label->alignment() & Qt::AlignHCenter) << title;
            }
        }
    }
}

TEST_F(InsertLinkDlgTest, ListsGatesThenInputsByPositionAndShowsTheFirstGate) {
    AddTestGate(m_circuit, NOR);
    AddTestGate(m_circuit, XOR);
    AddTestInput(m_circuit, 0);
    Open();
    EXPECT_EQ(ItemTexts(Sources()), (std::vector<std::string>{"Gate00", "Gate01", "Input00"}));
    EXPECT_EQ(ItemTexts(Targets()), (std::vector<std::string>{"Gate00", "Gate01"}));
    // Both pictures start on the first gate, the NOR, although no row is selected yet.
    EXPECT_TRUE(ShowsPicture(TInsertLinkDlg::kSourcePicture, 169));
    EXPECT_TRUE(ShowsPicture(TInsertLinkDlg::kTargetPicture, 169));
    EXPECT_TRUE(Sources().selectedItems().isEmpty());
    // Row 2 follows the two gates, so it is the input with value 0. The picture must then go back
    // to a gate's when row 1, the XOR, is clicked.
    ClickItem(Sources(), 2);
    EXPECT_TRUE(ShowsPicture(TInsertLinkDlg::kSourcePicture, 174));
    ClickItem(Sources(), 1);
    EXPECT_TRUE(ShowsPicture(TInsertLinkDlg::kSourcePicture, 165));
    ClickItem(Targets(), 1);
    EXPECT_TRUE(ShowsPicture(TInsertLinkDlg::kTargetPicture, 165));
}

TEST_F(InsertLinkDlgTest, InsertingAddsTheLinkAndItsLineAndShowsTheInputCount) {
    AddTestGate(m_circuit, AND, 300, 100);
    TGate* target = AddTestGate(m_circuit, AND, 300, 250);
    AddTestInput(m_circuit, 1, 100, 100);
    // Building the circuit may leave it in either state, so the flag is set here; finding 0 at the
    // end then proves that the insertion marked the change.
    m_circuit.SetSaved(1);
    Open();
    // The spy is attached after Open, so drawing done while the dialog opens is not counted and
    // the expected 1 belongs to the insertion.
    QSignalSpy drawn(m_dialog.get(), &TInsertLinkDlg::SurfaceDrawn);
    Insert(2, 1);
    EXPECT_TRUE(m_boxes.Calls().empty());
    EXPECT_EQ(ItemTexts(Links()), std::vector<std::string>{"Input Link00 : establishes a "
                                                           "connection between Input00 and "
                                                           "Gate01"});
    ASSERT_EQ(m_circuit.InputLinks().GetCount(), 1);
    EXPECT_EQ(m_circuit.InputLinks().GetAt(0)->m_target, target);
    EXPECT_EQ(target->m_inputCount, 1);
    EXPECT_EQ(drawn.count(), 1);
    EXPECT_EQ(m_dialog->LinksMade(), 1);
    EXPECT_TRUE(m_dialog->isVisible());
    EXPECT_EQ(m_circuit.GetSaved(), 0);
}

TEST_F(InsertLinkDlgTest, SeveralLinksInOneOpeningGateLinkLinesFirst) {
    AddTestGate(m_circuit, AND, 300, 100);
    AddTestGate(m_circuit, OR, 300, 250);
    AddTestGate(m_circuit, XOR, 500, 180);
    AddTestInput(m_circuit, 1, 100, 100);
    AddTestInput(m_circuit, 0, 100, 250);
    // Set by hand so that the 0 checked at the end shows that inserting links drops the compiled
    // state.
    m_circuit.SetCompiled(1);
    Open();
    // Three gates fill rows 0 to 2, so the inputs are rows 3 and 4. The input links are made first
    // on purpose: the list must still put the gate links above them.
    Insert(3, 0); // Input00 to Gate00
    Insert(4, 1); // Input01 to Gate01
    Insert(0, 2); // Gate00 to Gate02
    Insert(1, 2); // Gate01 to Gate02
    EXPECT_TRUE(m_boxes.Calls().empty());
    EXPECT_EQ(ItemTexts(Links()),
              (std::vector<std::string>{
                  "Gate Link00 : establishes a connection between Gate00 and Gate02",
                  "Gate Link01 : establishes a connection between Gate01 and Gate02",
                  "Input Link00 : establishes a connection between Input00 and Gate00",
                  "Input Link01 : establishes a connection between Input01 and Gate01",
              }));
    EXPECT_EQ(m_circuit.Gates().GetAt(2)->m_inputCount, 2);
    EXPECT_EQ(m_dialog->LinksMade(), 4);
    EXPECT_EQ(m_circuit.GetCompiled(), 0);
}

TEST_F(InsertLinkDlgTest, ExistingLinksAfterADeletionAreNamedByIdentifier) {
    TGate* first = AddTestGate(m_circuit, AND);
    TGate* second = AddTestGate(m_circuit, OR);
    TGate* third = AddTestGate(m_circuit, NOT);
    TInput* input = AddTestInput(m_circuit, 1);
    AddTestLink(m_circuit, input, second);
    AddTestLink(m_circuit, second, third);
    (void)first;
    // The removed gate has no links, so both links survive. The OR gate moves up to position 0 and
    // is listed as Gate00, while the link lines go by its unchanged identifier and still call it
    // Gate01. The same gate therefore has two names in one dialog.
    m_circuit.RemoveGateAt(0);
    Open();
    EXPECT_EQ(ItemTexts(Sources()), (std::vector<std::string>{"Gate00", "Gate01", "Input00"}));
    EXPECT_EQ(ItemTexts(Links()),
              (std::vector<std::string>{
                  "Gate Link00 : establishes a connection between Gate01 and Gate02",
                  "Input Link00 : establishes a connection between Input00 and Gate01",
              }));
}

TEST_F(InsertLinkDlgTest, RefusalsShowTheirMessageAndChangeNothing) {
    TGate* notGate = AddTestGate(m_circuit, NOT, 300, 100);
    TGate* andGate = AddTestGate(m_circuit, AND, 300, 250);
    TInput* linked = AddTestInput(m_circuit, 1, 100, 100);
    AddTestLink(m_circuit, linked, notGate);
    AddTestLink(m_circuit, notGate, andGate);
    Open();
    struct TCase {
        int source;
        int target;
        const char* message;
    };
    // Row 0 is the NOT, row 1 the AND and row 2 the linked input. The second case aims at a
    // different gate from the one the input already feeds, so it shows that an input value may
    // feed just one gate, not merely that a link cannot be repeated.
    const TCase cases[] = {
        {0, 0, "You cannot join a gate to itself"},
        {2, 1,
         "The selected input value has already been joined with a logical gate. Please select "
         "another free input value or delete the existing link and try again"},
        {0, 1, "This link already exists"},
    };
    const auto items = AllItems();
    for (const TCase& c : cases) {
        // Cleared for each case so that the count of one below belongs to this refusal and not to
        // earlier ones.
        m_boxes.Clear();
        Insert(c.source, c.target);
        ASSERT_EQ(m_boxes.Calls().size(), 1u) << c.message;
        EXPECT_EQ(m_boxes.Calls().front(), (TBoxCall{c.message, "Insert Link Error Message",
                                                     TBoxIcon::Error, TBoxButtons::Ok}));
        EXPECT_EQ(AllItems(), items) << c.message;
    }
    EXPECT_EQ(m_circuit.InputLinks().GetCount(), 1);
    EXPECT_EQ(m_circuit.GateLinks().GetCount(), 1);
    EXPECT_EQ(m_dialog->LinksMade(), 0);
    EXPECT_TRUE(m_dialog->isVisible());
}

TEST_F(InsertLinkDlgTest, AFiftyFirstLinkIsRefusedAsInTheView) {
    TGate* gate = AddTestGate(m_circuit, OR, 600, 600);
    for (int i = 0; i < 51; ++i) {
        TInput* input = AddTestInput(m_circuit, 1, 100, 40 + 30 * i);
        // Inputs 0 to 49 fill the gate to its limit of 50; the one at position 50 stays unlinked,
        // so its refusal cannot come from being joined already.
        if (i < 50) {
            AddTestLink(m_circuit, input, gate);
        }
    }
    Open();
    Insert(1 + 50, 0); // the 51st input element, after the one gate
    ASSERT_EQ(m_boxes.Calls().size(), 1u);
    const std::string message = m_boxes.Calls().front().text;
    EXPECT_EQ(message, "A logical gate can have at most 50 inputs. Please choose another gate");
    EXPECT_EQ(gate->m_inputCount, 50);
    // A drag from the same input element onto the same gate is refused in the same words.
    const TInput& spare = *m_circuit.Inputs().GetAt(50);
    // Uses the elements' own coordinates as the two ends of the drag, so the view's rule is asked
    // about the same pair.
    const TLinkVerdict dragged =
        RequestViewLink(m_circuit, spare.m_x, spare.m_y, gate->m_x, gate->m_y);
    EXPECT_EQ(dragged.outcome, TLinkOutcome::Refused);
    EXPECT_EQ(dragged.message, message);
}

TEST_F(InsertLinkDlgTest, NothingHappensWithoutASelectionOrWithoutGates) {
    AddTestGate(m_circuit, AND);
    AddTestInput(m_circuit, 1);
    Open();
    // A source is picked but no target. Pressing the button then is ignored silently, with neither
    // a link nor a message.
    ClickItem(Sources(), 1);
    ClickWidget(*m_dialog->Button(TInsertLinkDlg::kInsertButton));
    EXPECT_TRUE(m_boxes.Calls().empty());
    EXPECT_EQ(m_circuit.InputLinks().GetCount(), 0);

    // The dialog is destroyed before its circuit loses a gate, so no open dialog outlives an
    // element it listed.
    m_dialog.reset();
    m_circuit.RemoveGateAt(0);
    Open();
    EXPECT_TRUE(m_dialog->Text(TInsertLinkDlg::kSourcePicture)->pixmap().isNull());
    EXPECT_TRUE(m_dialog->Text(TInsertLinkDlg::kTargetPicture)->pixmap().isNull());
    // With the gate gone the input moves from row 1 to row 0. Its picture still appears, but the
    // target list is empty, so the button again does nothing.
    ClickItem(Sources(), 0);
    EXPECT_TRUE(ShowsPicture(TInsertLinkDlg::kSourcePicture, 173));
    ClickWidget(*m_dialog->Button(TInsertLinkDlg::kInsertButton));
    EXPECT_TRUE(m_boxes.Calls().empty());
    EXPECT_EQ(m_circuit.InputLinks().GetCount(), 0);
}

TEST_F(InsertLinkDlgTest, ListsKeepPositionOrderPastNinetyNine) {
    // The lone XOR at position 102 has a picture of its own, which shows whether a clicked row
    // leads to the right gate. Sorting by text would break this, since "Gate100" comes before
    // "Gate99".
    for (int i = 0; i < 105; ++i) {
        AddTestGate(m_circuit, i == 102 ? XOR : AND, 40 + i, 300);
    }
    AddTestInput(m_circuit, 1, 10, 10);
    AddTestInput(m_circuit, 0, 10, 50);
    Open();
    const std::vector<std::string> sources = ItemTexts(Sources());
    ASSERT_EQ(sources.size(), 107u);
    EXPECT_EQ(sources[99], "Gate99");
    EXPECT_EQ(sources[100], "Gate100");
    EXPECT_EQ(sources[104], "Gate104");
    EXPECT_EQ(sources[106], "Input01");
    ClickItem(Sources(), 102);
    EXPECT_TRUE(ShowsPicture(TInsertLinkDlg::kSourcePicture, 165));
    Insert(102, 103);
    ASSERT_EQ(m_circuit.GateLinks().GetCount(), 1);
    EXPECT_EQ(m_circuit.GateLinks().GetAt(0)->m_source, m_circuit.Gates().GetAt(102));
    EXPECT_EQ(m_circuit.GateLinks().GetAt(0)->m_target, m_circuit.Gates().GetAt(103));
    // The 105 gates fill rows 0 to 104, so row 106 is the input at position 106 - 105 = 1.
    Insert(106, 104);
    ASSERT_EQ(m_circuit.InputLinks().GetCount(), 1);
    EXPECT_EQ(m_circuit.InputLinks().GetAt(0)->m_source, m_circuit.Inputs().GetAt(1));
    EXPECT_EQ(ItemTexts(Links()),
              (std::vector<std::string>{
                  "Gate Link00 : establishes a connection between Gate102 and Gate103",
                  "Input Link00 : establishes a connection between Input01 and Gate104",
              }));
}

using InsertLinkCommandTest = BuildCommandsFixture;

TEST_F(InsertLinkCommandTest, OkLaysOutTheNewLinksAndRedrawsTheCircuit) {
    auto circuit = std::make_unique<TCircuit>();
    AddTestGate(*circuit, AND, 300, 120);
    AddTestGate(*circuit, NOT, 500, 200);
    AddTestInput(*circuit, 1, 100, 100);
    AddTestInput(*circuit, 0, 100, 160);
    circuit->SetSaved(1);
    ASSERT_TRUE(Open(std::move(circuit)));
    // Counted before the command so that the comparison at the end shows the redraw went without a
    // document rebuild.
    const int rebuilds = Document().RebuildCount();
    // The script must be queued before the command runs, because the command is what shows the
    // dialog. Rows 0 and 1 are the gates, 2 and 3 the inputs: both inputs go to the AND, then the
    // AND to the NOT.
    m_dialogs.Queue([](QDialog& d) {
        auto& dialog = dynamic_cast<TInsertLinkDlg&>(d);
        for (const auto& [source, target] : {std::pair{2, 0}, {3, 0}, {0, 1}}) {
            ClickItem(*dialog.List(TInsertLinkDlg::kSourceList), source);
            ClickItem(*dialog.List(TInsertLinkDlg::kTargetList), target);
            ClickWidget(*dialog.Button(TInsertLinkDlg::kInsertButton));
        }
        ClickWidget(*dialog.Button(TTemplateDialog::kOk));
    });
    Command(CmdInsertLink);
    ASSERT_EQ(m_dialogs.Shown().size(), 1u);
    EXPECT_EQ(m_dialogs.Shown().front().toStdString(), "Insert Link");
    EXPECT_TRUE(m_boxes.Calls().empty());
    EXPECT_EQ(Circuit().InputLinks().GetCount(), 2);
    EXPECT_EQ(Circuit().GateLinks().GetCount(), 1);
    for (const TInputLink* link : Circuit().InputLinks()) {
        // Closing with OK gives the links their ends: both stop 32 left of the AND's x, at 268.
        // After Cancel the same field stays 0.
        EXPECT_EQ(link->m_endX, 300 - 32);
    }
    EXPECT_EQ(PixelDifferences(Shown(), Expected()), 0);
    EXPECT_EQ(Document().RebuildCount(), rebuilds);
    EXPECT_EQ(Circuit().GetSaved(), 0);
}

// A link enters the circuit when "Insert Link" is pressed, not when the dialog closes. Cancel
// therefore does not undo it: the link and the gate's input count remain, and just the laying out
// that follows OK is skipped.
TEST_F(InsertLinkCommandTest, CancelKeepsTheLinksWithoutTheirEnds) {
    auto circuit = std::make_unique<TCircuit>();
    AddTestGate(*circuit, BUFFER, 300, 120);
    AddTestInput(*circuit, 1, 100, 100);
    ASSERT_TRUE(Open(std::move(circuit)));
    m_dialogs.Queue([](QDialog& d) {
        auto& dialog = dynamic_cast<TInsertLinkDlg&>(d);
        ClickItem(*dialog.List(TInsertLinkDlg::kSourceList), 1);
        ClickItem(*dialog.List(TInsertLinkDlg::kTargetList), 0);
        ClickWidget(*dialog.Button(TInsertLinkDlg::kInsertButton));
        ClickWidget(*dialog.Button(TTemplateDialog::kCancel));
    });
    Command(CmdInsertLink);
    ASSERT_EQ(Circuit().InputLinks().GetCount(), 1);
    EXPECT_EQ(Circuit().InputLinks().GetAt(0)->m_endX, 0);
    EXPECT_EQ(Circuit().Gates().GetAt(0)->m_inputCount, 1);
    // The window shows the circuit as drawn afresh: the gate, not the link.
    EXPECT_EQ(PixelDifferences(Shown(), Expected()), 0);
}
