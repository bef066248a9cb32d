/*
 * Checks what happens to changed circuits when a circuit window or the main window closes. Answers
 * to the question and to the Save As request are queued before the close, since the close runs to
 * its end in a single call. Afterwards the tests compare the recorded boxes and requests, the
 * documents still open and the files on disk. Two parameter tables hold the cases, and the
 * remaining tests cover a circuit with two windows, a Save As without an answer and Alt+F4.
 */
#include "TShellFixture.h"

#include "CChildFrame.h"
#include "CMainFrame.h"
#include "CVoltrixApp.h"
#include "CVoltrixDoc.h"
#include "CVoltrixView.h"
#include "CircuitFile.h"
#include "CommandIds.h"
#include "TCircuit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <functional>

namespace {

// Reads the file into a fresh circuit and describes that, so the result can be compared with a
// description taken from the edited circuit in memory. If loading fails, the expectation is
// recorded and the function still returns a text.
std::string Loaded(const QString& path) {
    TCircuit circuit;
    EXPECT_EQ(LoadFromFile(circuit, QFile::encodeName(path).toStdString()), 1);
    return TShellFixture::Describe(circuit);
}

// Comparing the whole call separates this question from other boxes. It offers only Yes and No, so
// in these tests a window stays open through a save that did not happen, not through an answer.
const TBoxCall kQuestion{"Circuit has been modified. Do you want to save changes before closing?",
                         "File Save Confirmation", TBoxIcon::Question, TBoxButtons::YesNo};

} // namespace

// Closing a circuit window: the question when the circuit changed, and what each answer does.
struct TChildClose {
    const char* name;
    // Such a circuit has no file yet, so Yes leads to a Save As request first.
    bool untitled;
    bool edited;
    int answer;         // to the question, when there is one
    const char* saveAs; // the Save As answer: "" cancels, "fail" names a folder
    bool asks;
    bool asksForFile;
    bool closes;
    bool writes; // the circuit's file then holds the edit
};

// GoogleTest finds this overload through the namespace of the type, so it must stay in the same
// one. Failures then print the case name instead of raw bytes.
void PrintTo(const TChildClose& c, std::ostream* out) {
    *out << c.name;
}

// TShellFixture already brings the test base class, so only the parameter interface is added.
// TestWithParam would bring in a second one.
class ChildCloseTest : public TShellFixture, public ::testing::WithParamInterface<TChildClose> {};

TEST_P(ChildCloseTest, AsksWhenChangedAndSavesOnYes) {
    const TChildClose& c = GetParam();
    QString path;
    if (c.untitled) {
        ASSERT_TRUE(Start());
    } else {
        // Works on a copy, so that saving leaves the sample intact for the byte comparison below.
        path = CopySample(QStringLiteral("buffer.vtx"));
        ASSERT_TRUE(Start({path}));
    }
    CVoltrixDoc* document = ActiveDocument();
    if (c.edited) {
        Edit(*document->GetCircuit());
    }
    // Taken before the close, because the document may be gone afterwards.
    const std::string edited = Describe(*document->GetCircuit());
    // Queued even for the case that asks nothing; there the answer simply stays unused.
    m_boxes.QueueAnswer(c.answer);
    QString saveAs = QString::fromLatin1(c.saveAs);
    if (saveAs == QLatin1String("fail")) {
        // A folder by that name cannot be opened as a file for writing, so the save fails without
        // touching permissions.
        QDir(m_scratch.path()).mkdir(QStringLiteral("folder.vtx"));
        saveAs = ScratchPath(QStringLiteral("folder.vtx"));
    } else if (!saveAs.isEmpty()) {
        // An empty answer must stay empty. Turned into a scratch path, it would no longer mean a
        // cancel.
        saveAs = ScratchPath(saveAs);
    }
    m_paths.QueueSaveAnswer(saveAs);

    const bool closed = ActiveFrame()->close();
    Settle();

    EXPECT_EQ(closed, c.closes);
    EXPECT_EQ(DocumentCount(), c.closes ? 0 : 1);
    ASSERT_EQ(!m_boxes.Calls().empty(), c.asks);
    if (c.asks) {
        // Only the first box is compared, so a further box after a failed save does not matter
        // here.
        EXPECT_EQ(m_boxes.Calls().front(), kQuestion);
    }
    EXPECT_EQ(m_paths.SaveRequests().size(), c.asksForFile ? 1 : 0);
    const QString written = c.untitled ? saveAs : path;
    if (c.writes) {
        EXPECT_EQ(Loaded(written), edited);
    } else if (!c.untitled) {
        // Without a save the file must still match the sample byte for byte.
        EXPECT_EQ(ReadFile(path), ReadFile(SamplePath(QStringLiteral("buffer.vtx"))));
    }
    if (!c.closes) {
        EXPECT_EQ(ActiveDocument()->GetCircuit()->GetSaved(), 0) << "the work is still unsaved";
    }
}

// The lambda turns the case name into the test's suffix, so names must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChildCloseTest,
    ::testing::Values(
        // name, untitled, edited, answer, saveAs, asks, asksForFile, closes, writes
        TChildClose{"SavedAsksNothing", false, false, BoxYes, "", false, false, true, false},
        TChildClose{"NoClosesWithoutSaving", false, true, BoxNo, "", true, false, true, false},
        TChildClose{"YesSavesToItsFile", false, true, BoxYes, "", true, false, true, true},
        TChildClose{"UntitledNoClosesWithoutSaving", true, true, BoxNo, "", true, false, true,
                    false},
        TChildClose{"UntitledYesAsksForAFile", true, true, BoxYes, "new.vtx", true, true, true,
                    true},
        TChildClose{"CancelledSaveAsKeepsTheWindow", true, true, BoxYes, "", true, true, false,
                    false},
        TChildClose{"FailedSaveKeepsTheWindow", true, true, BoxYes, "fail", true, true, false,
                    false}),
    [](const ::testing::TestParamInfo<TChildClose>& info) { return info.param.name; });

using CloseQuestionTest = TShellFixture;

TEST_F(CloseQuestionTest, OnlyTheLastWindowOfACircuitAsks) {
    ASSERT_TRUE(Start());
    Edit(*ActiveDocument()->GetCircuit());
    // Opens a second window on the same document, so closing one of the two loses no work.
    Frame().OnCommand(CmdWindowNew);
    ASSERT_EQ(WindowCount(), 2);
    ASSERT_TRUE(ActiveFrame()->close());
    Settle();
    EXPECT_TRUE(m_boxes.Calls().empty()) << "the circuit stays open in its other window";
    EXPECT_EQ(DocumentCount(), 1);
    EXPECT_EQ(ActiveFrame()->windowTitle().toStdString(), "Untitled");

    // Queued only now, because the first close must not ask anything.
    m_boxes.QueueAnswer(BoxNo);
    ASSERT_TRUE(ActiveFrame()->close());
    EXPECT_EQ(m_boxes.Calls().size(), 1u);
    EXPECT_EQ(DocumentCount(), 0);
}

// Closing the main window asks about every changed circuit, the active one first, and stays
// open when a save that the user asked for did not happen.
struct TMainClose {
    const char* name;
    std::vector<bool> edited; // circuits a.vtx, b.vtx... opened in this order, the last active
    std::vector<int> answers;
    // Names the circuit by its file name, as do askedAbout and written. The first letter gives its
    // index.
    const char* unwritable; // a circuit whose file can no longer be written, or ""
    std::vector<const char*> askedAbout;
    bool closes;
    std::vector<const char*> written;
};

void PrintTo(const TMainClose& c, std::ostream* out) {
    *out << c.name;
}

class MainCloseTest : public TShellFixture, public ::testing::WithParamInterface<TMainClose> {};

TEST_P(MainCloseTest, AsksAboutEveryChangedCircuit) {
    const TMainClose& c = GetParam();
    QStringList paths;
    for (std::size_t i = 0; i < c.edited.size(); ++i) {
        // The index picks the letter: 0 gives "a.vtx" and 2 gives "c.vtx".
        paths.append(CopySample(QStringLiteral("buffer.vtx"),
                                QStringLiteral("%1.vtx").arg(QChar('a' + int(i)))));
    }
    ASSERT_TRUE(Start(paths));
    // Starting without files still opens an untitled circuit, which has to go before the case with
    // nothing open can be tested.
    if (paths.isEmpty()) {
        App().CloseAllDocuments();
    }
    std::vector<std::string> edited;
    for (std::size_t i = 0; i < c.edited.size(); ++i) {
        CVoltrixDoc* document = App().FindDocument(paths[int(i)]);
        ASSERT_NE(document, nullptr);
        if (c.edited[i]) {
            Edit(*document->GetCircuit());
        }
        // Unedited circuits are described too, so that this list keeps the same indexes as paths.
        edited.push_back(Describe(*document->GetCircuit()));
    }
    if (*c.unwritable) {
        const QString path = ScratchPath(QString::fromLatin1(c.unwritable));
        // The circuit is already loaded, so only its later save is affected: a folder takes the
        // place of the file.
        ASSERT_TRUE(QFile::remove(path));
        ASSERT_TRUE(QDir(m_scratch.path()).mkdir(QString::fromLatin1(c.unwritable)));
    }
    std::vector<std::string> askedAbout;
    // Notes which document is active as a box appears. Entry i belongs to box i, which the filter
    // below relies on.
    m_boxes.onShow = [this, &askedAbout] {
        askedAbout.push_back(ActiveDocument() ? ActiveDocument()->GetTitle().toStdString() : "");
    };
    for (const int answer : c.answers) {
        m_boxes.QueueAnswer(answer);
    }

    const bool closed = Frame().close();
    Settle();

    EXPECT_EQ(closed, c.closes);
    EXPECT_EQ(Frame().isVisible(), !c.closes);
    std::vector<std::string> expectedAsked(c.askedAbout.begin(), c.askedAbout.end());
    std::vector<std::string> questions;
    for (std::size_t i = 0; i < m_boxes.Calls().size(); ++i) {
        // A failed save may show boxes of its own, so only the question itself is counted.
        if (m_boxes.Calls()[i] == kQuestion) {
            questions.push_back(askedAbout[i]);
        }
    }
    EXPECT_EQ(questions, expectedAsked);
    // A refused close leaves all circuits open: the failing case expects 2 documents.
    EXPECT_EQ(DocumentCount(), c.closes ? 0 : int(c.edited.size()));
    for (const char* name : c.written) {
        const int index = *name - 'a';
        EXPECT_EQ(Loaded(paths[index]), edited[std::size_t(index)]) << name;
    }
}

// In the three-circuit case c.vtx is active and is asked about first, b.vtx is unchanged and
// skipped, and a.vtx follows. The failing case queues a single answer, because the close stops at
// b.vtx and does not get to a.vtx.
INSTANTIATE_TEST_SUITE_P(
    Cases, MainCloseTest,
    ::testing::Values(
        // name, edited, answers, unwritable, askedAbout, closes, written
        TMainClose{"NothingOpen", {}, {}, "", {}, true, {}},
        TMainClose{"AllSavedAsksNothing", {false, false}, {}, "", {}, true, {}},
        TMainClose{"ActiveCircuitFirstThenTheOthers",
                   {true, false, true},
                   {BoxNo, BoxNo},
                   "",
                   {"c.vtx", "a.vtx"},
                   true,
                   {}},
        TMainClose{"YesSavesEach",
                   {true, true},
                   {BoxYes, BoxYes},
                   "",
                   {"b.vtx", "a.vtx"},
                   true,
                   {"a.vtx", "b.vtx"}},
        TMainClose{
            "FailedSaveStopsTheClose", {true, true}, {BoxYes}, "b.vtx", {"b.vtx"}, false, {}}),
    [](const ::testing::TestParamInfo<TMainClose>& info) { return info.param.name; });

TEST_F(CloseQuestionTest, CancelledSaveAsKeepsTheMainWindowOpen) {
    ASSERT_TRUE(Start());
    Edit(*ActiveDocument()->GetCircuit());
    // No Save As answer is queued, so the one request made brings back no file and counts as a
    // cancel.
    m_boxes.QueueAnswer(BoxYes);
    EXPECT_FALSE(Frame().close());
    EXPECT_TRUE(Frame().isVisible());
    EXPECT_EQ(DocumentCount(), 1);
    EXPECT_EQ(m_paths.SaveRequests().size(), 1);
}

TEST_F(CloseQuestionTest, AltF4AsksThroughTheExitCommand) {
    ASSERT_TRUE(Start());
    Edit(*ActiveDocument()->GetCircuit());
    m_boxes.QueueAnswer(BoxNo);
    // The key goes straight to the main window, so the program itself must react to it; the window
    // system's own Alt+F4 plays no part.
    QTest::keyClick(&Frame(), Qt::Key_F4, Qt::AltModifier);
    Settle();
    // Exactly one box shows that the exit command and the close it leads to do not both ask.
    ASSERT_EQ(m_boxes.Calls().size(), 1u);
    EXPECT_EQ(m_boxes.Calls().front(), kQuestion);
    EXPECT_FALSE(Frame().isVisible());
    EXPECT_EQ(DocumentCount(), 0);
}
