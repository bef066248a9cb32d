/*
 * Checks what start-up leaves behind for different command lines: the windows and documents that
 * exist, their titles and saved flags, and the message boxes shown. Each test calls Start() first,
 * because Frame(), ActiveDocument() and the counts reach through the application object that
 * Start() creates. Boxes are recorded in m_boxes instead of being shown, so an empty list of calls
 * proves that nothing was asked or reported.
 */
#include "TShellFixture.h"

#include "CChildFrame.h"
#include "CMainFrame.h"
#include "CVoltrixApp.h"
#include "CVoltrixDoc.h"
#include "CVoltrixView.h"
#include "TCircuit.h"

#include <QMdiArea>
#include <QTest>

using StartupTest = TShellFixture;

TEST_F(StartupTest, WithoutArgumentsOneMaximizedUntitledWindow) {
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Frame().isMaximized());
    ASSERT_EQ(WindowCount(), 1);
    ASSERT_EQ(DocumentCount(), 1);
    CChildFrame* frame = ActiveFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isMaximized());
    EXPECT_EQ(frame->windowTitle().toStdString(), "Untitled");
    EXPECT_EQ(Frame().windowTitle().toStdString(), "Logical Circuit Simulator - [Untitled]");
    CVoltrixDoc* document = ActiveDocument();
    ASSERT_NE(document->GetCircuit(), nullptr);
    EXPECT_EQ(document->GetCircuit()->GetSaved(), 1);
    EXPECT_TRUE(document->GetPathName().isEmpty());

    // Nothing was changed, so closing asks nothing.
    EXPECT_TRUE(Frame().close());
    // The saved flag of 1 checked above is what lets the untouched circuit go without a question.
    EXPECT_TRUE(m_boxes.Calls().empty());
    EXPECT_EQ(DocumentCount(), 0);
}

TEST_F(StartupTest, CommandLineFileIsOpenedUncompiledAndSaved) {
    const QString path = CopySample(QStringLiteral("buffer.vtx"));
    ASSERT_TRUE(Start({path}));
    ASSERT_EQ(DocumentCount(), 1);
    CVoltrixDoc* document = ActiveDocument();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->GetTitle().toStdString(), "buffer.vtx");
    EXPECT_EQ(document->GetPathName(), path);
    EXPECT_EQ(Frame().windowTitle().toStdString(), "Logical Circuit Simulator - [buffer.vtx]");
    EXPECT_TRUE(ActiveFrame()->isMaximized());
    const TCircuit& circuit = *document->GetCircuit();
    EXPECT_EQ(circuit.Inputs().GetCount(), 1);
    EXPECT_EQ(circuit.Gates().GetCount(), 2);
    EXPECT_EQ(circuit.InputLinks().GetCount(), 1);
    EXPECT_EQ(circuit.GateLinks().GetCount(), 1);
    EXPECT_EQ(circuit.GetSaved(), 1);
    // Opening a file leaves the circuit uncompiled, although its elements and links are all in
    // place.
    EXPECT_EQ(circuit.GetCompiled(), 0);
    EXPECT_TRUE(m_boxes.Calls().empty());
}

TEST_F(StartupTest, EveryCommandLineFileGetsAWindow) {
    const QString first = CopySample(QStringLiteral("buffer.vtx"));
    const QString second = CopySample(QStringLiteral("half-adder.vtx"));
    ASSERT_TRUE(Start({first, second}));
    EXPECT_EQ(DocumentCount(), 2);
    EXPECT_EQ(WindowCount(), 2);
    // The files open in command-line order, so the last one ends up as the active document.
    EXPECT_EQ(ActiveDocument()->GetPathName(), second);
}

TEST_F(StartupTest, UnreadableCommandLineFileEndsStartUpWithTheReason) {
    const QString path = WriteScratchFile(QStringLiteral("broken.vtx"), "not a circuit\n");
    EXPECT_FALSE(Start({path}));
    // The fixture keeps the application object after a failed start, so the documents can still be
    // counted.
    EXPECT_EQ(DocumentCount(), 0);
    ASSERT_EQ(m_boxes.Calls().size(), 1u);
    const TBoxCall& call = m_boxes.Calls().front();
    EXPECT_NE(call.text.find(path.toStdString()), std::string::npos) << call.text;
    EXPECT_NE(call.text.find("line"), std::string::npos) << call.text;
    EXPECT_EQ(call.caption, "Voltrix");
}

// The missing file comes first and is reported in one box; start-up still has to go on to the
// readable one after it.
TEST_F(StartupTest, OneReadableFileIsEnoughToStart) {
    const QString good = CopySample(QStringLiteral("buffer.vtx"));
    ASSERT_TRUE(Start({ScratchPath(QStringLiteral("missing.vtx")), good}));
    EXPECT_EQ(DocumentCount(), 1);
    EXPECT_EQ(m_boxes.Calls().size(), 1u);
}

TEST_F(StartupTest, NewCircuitsAreNumberedWithTheLowestFreeNumber) {
    ASSERT_TRUE(Start());
    // File New through its key, as a user gives it.
    QTest::keyClick(&Frame(), Qt::Key_N, Qt::ControlModifier);
    // The circuit from start-up is plain "Untitled" and counts as number 1, so the next ones are 2
    // and 3.
    ASSERT_EQ(DocumentCount(), 2);
    EXPECT_EQ(ActiveDocument()->GetTitle().toStdString(), "Untitled 2");
    App().OnFileNew();
    EXPECT_EQ(ActiveDocument()->GetTitle().toStdString(), "Untitled 3");
    EXPECT_EQ(ActiveFrame()->windowTitle().toStdString(), "Untitled 3");
    EXPECT_TRUE(ActiveFrame()->isMaximized());

    // Closing "Untitled 2" frees its number for the next new circuit.
    for (const auto& document : App().Documents()) {
        // The loop stops right after the close, because closing can take the document out of the
        // list being walked.
        if (document->GetTitle() == QLatin1String("Untitled 2")) {
            ASSERT_TRUE(Frame().FramesOf(*document).front()->close());
            break;
        }
    }
    Settle();
    EXPECT_EQ(DocumentCount(), 2);
    // Number 1 (the bare "Untitled") and number 3 are still in use, so 2 is the lowest free one.
    App().OnFileNew();
    EXPECT_EQ(ActiveDocument()->GetTitle().toStdString(), "Untitled 2");
}
