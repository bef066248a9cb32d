/*
 * Exercises opening and saving circuits through the running application, along with the
 * recent-file list. The fixture stands between the tests and the user: answers to file choosers
 * are queued in m_paths before a command is sent, and message boxes are recorded in m_boxes for
 * checking afterwards. Tests work on copies of the samples or on files made in a scratch folder,
 * and judge results by reading those files back independently of the open document. Failed saves
 * and damaged files are run from tables of cases, each checked for its report and for what must
 * stay unchanged.
 */
#include "TShellFixture.h"

#include "CChildFrame.h"
#include "CMainFrame.h"
#include "CRecentFileList.h"
#include "CVoltrixApp.h"
#include "CVoltrixDoc.h"
#include "CVoltrixView.h"
#include "CircuitFile.h"
#include "CommandActions.h"
#include "CommandIds.h"
#include "TCircuit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QSettings>
#include <QTest>
#include <QUrl>

#include <csignal>
#include <functional>
#include <sstream>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Reads the file into a fresh circuit, bypassing application and document, and returns its
// description for comparison. A failed load is recorded with its error text but does not stop the
// test, because a function that returns a value cannot use ASSERT.
std::string Loaded(const QString& path) {
    TCircuit circuit;
    TFileError error;
    EXPECT_EQ(LoadFromFile(circuit, QFile::encodeName(path).toStdString(), &error), 1)
        << error.Text();
    return TShellFixture::Describe(circuit);
}

// Gives the text the writer produces for a circuit, to be compared with a saved file. The path is
// passed to the writer too, so it must be the one the file was saved under.
std::string WrittenText(const TCircuit& circuit, const QString& path) {
    std::ostringstream out;
    WriteCircuit(out, circuit, QFile::encodeName(path).toStdString());
    return out.str();
}

// Files larger than `bytes` cannot be written while it lives, as on a full disk.
class TFileSizeLimit {
public:
    // Only the soft limit is lowered; the hard one stays, so the old value can be restored without
    // privileges. Going over the limit raises SIGXFSZ, which would end the process by default;
    // with the signal ignored the write just fails. Both settings hold for the whole process, so
    // an object of this class should live only as long as the save it is meant for.
    explicit TFileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~TFileSizeLimit() {
        // The limit is lifted before the old handler returns, so no write can meet the low limit
        // with the signal active again.
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

} // namespace

// ---------------------------------------------------------------------------------------------
// Open and save, on every shipped sample.

class SampleFileTest : public TShellFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(SampleFileTest, OpenThenSaveAsKeepsTheCircuitAndMarksItSaved) {
    ASSERT_TRUE(Start());
    const QString original = CopySample(QString::fromLatin1(GetParam()));
    const QByteArray originalBytes = ReadFile(original);
    m_paths.QueueOpenAnswer(original);
    QTest::keyClick(&Frame(), Qt::Key_O, Qt::ControlModifier);

    CVoltrixDoc* document = ActiveDocument();
    ASSERT_NE(document, nullptr);
    // Start leaves an untitled circuit when no file is given, so the path proves that the active
    // document is the opened one.
    ASSERT_EQ(document->GetPathName(), original);
    EXPECT_EQ(document->GetTitle(), QString::fromLatin1(GetParam()));
    TCircuit& circuit = *document->GetCircuit();
    EXPECT_EQ(circuit.GetSaved(), 1);
    EXPECT_EQ(circuit.GetCompiled(), 0);
    EXPECT_EQ(Describe(circuit), Loaded(original));
    // The bytes were read before the open command, so a rewrite with different contents would
    // show.
    EXPECT_EQ(ReadFile(original), originalBytes) << "opening must not touch the file";

    const QString copy = ScratchPath(QStringLiteral("copy.vtx"));
    m_paths.QueueSaveAnswer(copy);
    Frame().OnCommand(CmdFileSaveAs);
    EXPECT_EQ(document->GetPathName(), copy);
    EXPECT_EQ(document->GetTitle().toStdString(), "copy.vtx");
    EXPECT_EQ(circuit.GetSaved(), 1);
    // Two separate demands: the file holds exactly what the writer gives for this circuit and
    // path, and, below, loading it yields the same circuit as the original.
    EXPECT_EQ(ReadFile(copy).toStdString(), WrittenText(circuit, copy));
    EXPECT_EQ(Loaded(copy), Loaded(original));
    EXPECT_TRUE(m_boxes.Calls().empty());
}

TEST_P(SampleFileTest, SaveWritesTheEditToTheSameFile) {
    const QString path = CopySample(QString::fromLatin1(GetParam()));
    ASSERT_TRUE(Start({path}));
    TCircuit& circuit = *ActiveDocument()->GetCircuit();
    Edit(circuit);
    // Confirms that the edit marked the circuit as unsaved; otherwise the 1 expected after saving
    // would prove nothing.
    ASSERT_EQ(circuit.GetSaved(), 0);
    QTest::keyClick(&Frame(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(circuit.GetSaved(), 1);
    EXPECT_TRUE(m_paths.SaveRequests().isEmpty()) << "a titled circuit is saved without asking";
    EXPECT_EQ(ReadFile(path).toStdString(), WrittenText(circuit, path));
    EXPECT_EQ(Loaded(path), Describe(circuit));
}

// Both tests above run once for each sample, twelve runs in all.
INSTANTIATE_TEST_SUITE_P(Samples, SampleFileTest,
                         ::testing::Values("buffer.vtx", "half-adder.vtx", "full-adder.vtx",
                                           "all-gates.vtx", "faults.vtx", "loop.vtx"));

// ---------------------------------------------------------------------------------------------

using DocumentFileTest = TShellFixture;

TEST_F(DocumentFileTest, SaveOfAnUntitledCircuitAsksForAFileAndTakesItsName) {
    ASSERT_TRUE(Start());
    CVoltrixDoc* document = ActiveDocument();
    Edit(*document->GetCircuit());
    const QString path = ScratchPath(QStringLiteral("first.vtx"));
    m_paths.QueueSaveAnswer(path);
    QTest::keyClick(&Frame(), Qt::Key_S, Qt::ControlModifier);

    ASSERT_EQ(m_paths.SaveRequests().size(), 1);
    // The suggested name is the title with the extension added: "Untitled" becomes "Untitled.vtx".
    EXPECT_EQ(QFileInfo(m_paths.SaveRequests().front()).fileName().toStdString(), "Untitled.vtx");
    EXPECT_EQ(document->GetCircuit()->GetSaved(), 1);
    EXPECT_EQ(document->GetTitle().toStdString(), "first.vtx");
    EXPECT_EQ(ActiveFrame()->windowTitle().toStdString(), "first.vtx");
    EXPECT_EQ(Frame().windowTitle().toStdString(), "Logical Circuit Simulator - [first.vtx]");
    EXPECT_EQ(App().RecentFiles().Paths(), QStringList{path});
    EXPECT_TRUE(QFileInfo::exists(path));
}

TEST_F(DocumentFileTest, SaveAsRetitlesEveryWindowOfTheCircuit) {
    ASSERT_TRUE(Start());
    CVoltrixDoc* document = ActiveDocument();
    // A second window on the same document makes the titles carry numbers, ":1" and ":2", and both
    // have to follow the new name.
    Frame().OnCommand(CmdWindowNew);
    ASSERT_EQ(Frame().FramesOf(*document).size(), 2);
    m_paths.QueueSaveAnswer(ScratchPath(QStringLiteral("renamed.vtx")));
    Frame().OnCommand(CmdFileSaveAs);
    QStringList titles;
    for (const CChildFrame* frame : Frame().FramesOf(*document)) {
        titles.append(frame->windowTitle());
    }
    EXPECT_EQ(titles, (QStringList{"renamed.vtx:1", "renamed.vtx:2"}));
    // The main title names the active window, here the one opened last.
    EXPECT_EQ(Frame().windowTitle().toStdString(), "Logical Circuit Simulator - [renamed.vtx:2]");
}

TEST_F(DocumentFileTest, CancelledSaveAsChangesNothing) {
    ASSERT_TRUE(Start());
    CVoltrixDoc* document = ActiveDocument();
    Edit(*document->GetCircuit());
    // No answer was queued for the file chooser, which counts as the user cancelling it. The
    // single request below shows that it was asked for.
    Frame().OnCommand(CmdFileSave);
    EXPECT_EQ(m_paths.SaveRequests().size(), 1);
    EXPECT_EQ(document->GetCircuit()->GetSaved(), 0);
    EXPECT_EQ(document->GetTitle().toStdString(), "Untitled");
    EXPECT_TRUE(m_boxes.Calls().empty());
}

// A save that cannot be written is reported with the file and the reason, the circuit stays
// unsaved (so closing still offers to save), and any earlier file is left as it was.
struct TFailingSave {
    // Becomes part of the test's name, so it has to be unique and made of letters, digits and
    // underscores.
    const char* name;
    // Prepares the scratch folder and gives the path to save to; empty to skip the case.
    std::function<QString(const TShellFixture&, const QString& scratch)> target;
    // When true, the save runs under a TFileSizeLimit of 64 bytes.
    bool fileSizeLimit = false;
};

// Found by GoogleTest through the type's namespace, so that a failing case is printed by name.
void PrintTo(const TFailingSave& c, std::ostream* out) {
    *out << c.name;
}

class FailingSaveTest : public TShellFixture, public ::testing::WithParamInterface<TFailingSave> {};

TEST_P(FailingSaveTest, IsReportedAndLosesNothing) {
    const QString existing = CopySample(QStringLiteral("buffer.vtx"));
    ASSERT_TRUE(Start({existing}));
    // Called only after the start, because a case may create or lock folders in the scratch folder
    // as a side effect.
    const QString target = GetParam().target(*this, m_scratch.path());
    if (target.isEmpty()) {
        GTEST_SKIP() << "the folder cannot be made read-only for this user";
    }
    // Read through the same helper again after the save. Where the target is no readable file, the
    // two results still have to agree.
    const QByteArray before = ReadFile(target);
    CVoltrixDoc* document = ActiveDocument();
    Edit(*document->GetCircuit());
    {
        // Held by pointer because only some cases need it. The enclosing block ends the limit
        // right after the save, before anything else has to write.
        std::unique_ptr<TFileSizeLimit> limit;
        if (GetParam().fileSizeLimit) {
            // The limit must be smaller than the saved circuit, or the save would succeed.
            limit = std::make_unique<TFileSizeLimit>(64);
        }
        // A target equal to the open file is saved over in place; any other goes through Save As
        // with a queued answer.
        if (target == existing) {
            Frame().OnCommand(CmdFileSave);
        } else {
            m_paths.QueueSaveAnswer(target);
            Frame().OnCommand(CmdFileSaveAs);
        }
    }
    ASSERT_EQ(m_boxes.Calls().size(), 1u);
    const TBoxCall& report = m_boxes.Calls().front();
    EXPECT_EQ(report.caption, "Voltrix");
    EXPECT_EQ(report.buttons, TBoxButtons::Ok);
    EXPECT_NE(report.text.find(QFileInfo(target).absoluteFilePath().toStdString()),
              std::string::npos)
        << report.text;
    EXPECT_NE(report.text.find("saved"), std::string::npos) << report.text;
    EXPECT_EQ(document->GetCircuit()->GetSaved(), 0);
    // A failed Save As must not move the document to the new path, or the next plain save would go
    // there.
    EXPECT_EQ(document->GetPathName(), existing) << "the circuit keeps its file";
    EXPECT_EQ(ReadFile(target), before) << "the earlier file must survive";
    // Compared with the shipped sample, since the edit must not have reached the open file in any
    // of the cases.
    EXPECT_EQ(ReadFile(existing), ReadFile(SamplePath(QStringLiteral("buffer.vtx"))));

    // The close question still offers to save.
    m_boxes.Clear();
    // Answering No lets the window close without another save, which is why close() must return
    // true.
    m_boxes.QueueAnswer(BoxNo);
    EXPECT_TRUE(ActiveFrame()->close());
    ASSERT_EQ(m_boxes.Calls().size(), 1u);
    EXPECT_EQ(m_boxes.Calls().front().caption, "File Save Confirmation");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailingSaveTest,
    ::testing::Values(TFailingSave{"TargetIsAFolder",
                                   [](const TShellFixture&, const QString& scratch) {
                                       // A folder already bears the target's name, so no file can
                                       // take its place.
                                       QDir(scratch).mkdir(QStringLiteral("folder.vtx"));
                                       return QDir(scratch).filePath(QStringLiteral("folder.vtx"));
                                   }},
                      TFailingSave{"FolderDoesNotExist",
                                   [](const TShellFixture&, const QString& scratch) {
                                       // The folder "missing" is never created, so the path has no
                                       // parent to write into.
                                       return QDir(scratch).filePath(
                                           QStringLiteral("missing/circuit.vtx"));
                                   }},
                      TFailingSave{"DiskFullOverAnEarlierFile",
                                   [](const TShellFixture&, const QString& scratch) {
                                       // Must be the same path as the copy opened by the test, so
                                       // that the plain Save branch is taken and an existing file
                                       // is at stake.
                                       return QDir(scratch).filePath(QStringLiteral("buffer.vtx"));
                                   },
                                   true},
                      TFailingSave{"ReadOnlyFolder",
                                   [](const TShellFixture&, const QString& scratch) {
                                       if (geteuid() == 0) {
                                           return QString(); // root writes anywhere
                                       }
                                       QDir(scratch).mkdir(QStringLiteral("locked"));
                                       const QString locked =
                                           QDir(scratch).filePath(QStringLiteral("locked"));
                                       // The owner may list and enter the folder but not write to
                                       // it. Keeping the execute right makes the save fail at
                                       // creating the file, not at reaching the folder.
                                       QFile::setPermissions(locked,
                                                             QFile::ReadOwner | QFile::ExeOwner);
                                       return QDir(locked).filePath(QStringLiteral("circuit.vtx"));
                                   }}),
    [](const ::testing::TestParamInfo<TFailingSave>& info) { return info.param.name; });

// A file that is not a circuit opens nothing, says what is wrong where, and stays as it was.
struct TDamagedFile {
    const char* name;
    // Written to the scratch file as it stands and compared with that file again after the failed
    // open.
    QByteArray contents;
};

void PrintTo(const TDamagedFile& c, std::ostream* out) {
    *out << c.name;
}

class DamagedFileTest : public TShellFixture, public ::testing::WithParamInterface<TDamagedFile> {};

TEST_P(DamagedFileTest, OpensNothingAndNamesTheFault) {
    ASSERT_TRUE(Start());
    const QString path = WriteScratchFile(QStringLiteral("damaged.vtx"), GetParam().contents);
    // Taken before the open command, so that rewriting the file with the same bytes would be
    // noticed too.
    const QDateTime modified = QFileInfo(path).lastModified();
    m_paths.QueueOpenAnswer(path);
    Frame().OnCommand(CmdFileOpen);

    // The one document and window are the untitled ones from the start; the failed open must
    // neither add to them nor replace them.
    EXPECT_EQ(DocumentCount(), 1);
    EXPECT_EQ(WindowCount(), 1);
    EXPECT_EQ(ActiveDocument()->GetTitle().toStdString(), "Untitled");
    ASSERT_EQ(m_boxes.Calls().size(), 1u);
    const TBoxCall& report = m_boxes.Calls().front();
    EXPECT_EQ(report.caption, "Voltrix");
    EXPECT_NE(report.text.find(path.toStdString()), std::string::npos) << report.text;
    // Naming the file is not enough; the report also has to say at which line reading failed.
    EXPECT_NE(report.text.find("line"), std::string::npos) << report.text;
    EXPECT_EQ(ReadFile(path), GetParam().contents);
    EXPECT_EQ(QFileInfo(path).lastModified(), modified);
    // Only files that opened belong on the recent list.
    EXPECT_TRUE(App().RecentFiles().Paths().isEmpty());
}

namespace {

// Cuts the sample at half its length, rounded down: 1001 bytes would leave 500. Parameter values
// are built before any test runs, so this can use only static members of the fixture.
QByteArray HalfOfSample() {
    const QByteArray whole = TShellFixture::ReadFile(TShellFixture::SamplePath("full-adder.vtx"));
    return whole.left(whole.size() / 2);
}

// Replaces each occurrence of `from`. If the text does not occur, the sample comes back undamaged
// and the case using it fails, so the spacing has to match the sample exactly.
QByteArray SampleWith(const char* from, const char* to) {
    QByteArray text = TShellFixture::ReadFile(TShellFixture::SamplePath("buffer.vtx"));
    return text.replace(from, to);
}

} // namespace

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedFileTest,
    ::testing::Values(TDamagedFile{"Prose", "This is a letter, not a circuit.\n"},
                      TDamagedFile{"CutInHalf", HalfOfSample()},
                      TDamagedFile{"WordForANumber",
                                   SampleWith("100  100  TRUE", "abc  100  TRUE")}),
    [](const ::testing::TestParamInfo<TDamagedFile>& info) { return info.param.name; });

TEST_F(DocumentFileTest, MissingFileIsReportedByName) {
    ASSERT_TRUE(Start());
    const QString path = ScratchPath(QStringLiteral("gone.vtx"));
    // Called directly instead of through the menu command, so the null result for a failed open
    // can be checked along with the report.
    EXPECT_EQ(App().OpenDocumentFile(path), nullptr);
    ASSERT_EQ(m_boxes.Calls().size(), 1u);
    EXPECT_NE(m_boxes.Calls().front().text.find(path.toStdString()), std::string::npos);
    EXPECT_EQ(DocumentCount(), 1);
}

TEST_F(DocumentFileTest, OpeningAnOpenFileActivatesItsWindow) {
    const QString first = CopySample(QStringLiteral("buffer.vtx"));
    const QString second = CopySample(QStringLiteral("half-adder.vtx"));
    ASSERT_TRUE(Start({first, second}));
    // The second file is active at this point, so the activation expected below is a real change.
    ASSERT_EQ(ActiveDocument()->GetPathName(), second);
    CVoltrixDoc* firstDocument = App().FindDocument(first);
    ASSERT_NE(firstDocument, nullptr);

    // Another spelling of the same file.
    const QString detour = ScratchPath(QStringLiteral("sub/../buffer.vtx"));
    // The folder has to exist, because the file system resolves "sub/.." only through a real
    // "sub".
    QDir(m_scratch.path()).mkdir(QStringLiteral("sub"));
    m_paths.QueueOpenAnswer(detour);
    Frame().OnCommand(CmdFileOpen);

    // Neither count may grow: the detour leads to a file already open, so its window is brought
    // forward and nothing is loaded again.
    EXPECT_EQ(DocumentCount(), 2);
    EXPECT_EQ(WindowCount(), 2);
    EXPECT_EQ(ActiveDocument(), firstDocument);
    EXPECT_EQ(Frame().windowTitle().toStdString(), "Logical Circuit Simulator - [buffer.vtx]");
    EXPECT_TRUE(m_boxes.Calls().empty());
}

TEST_F(DocumentFileTest, DroppedFilesOpenEach) {
    ASSERT_TRUE(Start());
    const QString first = CopySample(QStringLiteral("buffer.vtx"));
    const QString second = CopySample(QStringLiteral("loop.vtx"));

    QMimeData text;
    // Plain text that merely looks like a file name carries no URLs and has to be refused.
    text.setText(QStringLiteral("buffer.vtx"));
    QDragEnterEvent enterText(QPoint(10, 10), Qt::CopyAction, &text, Qt::LeftButton,
                              Qt::NoModifier);
    QCoreApplication::sendEvent(&Frame(), &enterText);
    EXPECT_FALSE(enterText.isAccepted()) << "only files are taken";

    QMimeData files;
    // Two files in one drop: each opens in turn, which gives three documents with the untitled one
    // and leaves the last file active.
    files.setUrls({QUrl::fromLocalFile(first), QUrl::fromLocalFile(second)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&Frame(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&Frame(), &drop);

    EXPECT_EQ(DocumentCount(), 3);
    EXPECT_NE(App().FindDocument(first), nullptr);
    EXPECT_NE(App().FindDocument(second), nullptr);
    EXPECT_EQ(ActiveDocument()->GetPathName(), second);
}

// ---------------------------------------------------------------------------------------------
// The recent-file list.

namespace {

// Gathers the visible recent-file entries from the menus directly below the menu bar, as command
// number, text and a mark for greyed ones, for example "57616 &1 /tmp/a.vtx". Submenus are not
// searched.
QStringList RecentMenuEntries(const CMainFrame& frame) {
    QStringList entries;
    for (QAction* top : frame.menuBar()->actions()) {
        if (!top->menu()) {
            continue;
        }
        for (QAction* action : top->menu()->actions()) {
            const int command = CommandOf(action);
            // The range covers 16 command numbers though the list keeps five files, so a surplus
            // entry would show up in the result.
            if (command >= CmdRecentFile1 && command < CmdRecentFile1 + 16 && action->isVisible()) {
                entries.append(QStringLiteral("%1 %2%3")
                                   .arg(command)
                                   .arg(action->text())
                                   .arg(action->isEnabled() ? "" : " (greyed)"));
            }
        }
    }
    return entries;
}

} // namespace

TEST_F(DocumentFileTest, RecentFilesKeepTheFiveLatestMostRecentFirst) {
    ASSERT_TRUE(Start());
    QStringList paths;
    for (int i = 1; i <= 7; ++i) {
        paths.append(CopySample(QStringLiteral("buffer.vtx"), QStringLiteral("c%1.vtx").arg(i)));
        ASSERT_NE(App().OpenDocumentFile(paths.back()), nullptr);
    }
    // Opening an open file again moves it to the top without a second entry.
    ASSERT_NE(App().OpenDocumentFile(paths[3]), nullptr);
    // After seven opens the list is c7, c6, c5, c4, c3. Opening c4 again puts it first, giving c4,
    // c7, c6, c5, c3, which are the indexes 3, 6, 5, 4 and 2.
    const QStringList expected{paths[3], paths[6], paths[5], paths[4], paths[2]};
    EXPECT_EQ(App().RecentFiles().Paths(), expected);

    // Kept in the settings, where the next start finds them.
    QSettings settings(QString::fromLatin1(kTestOrganisation),
                       QString::fromLatin1(kTestApplication));
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(settings.value(QStringLiteral("Recent File List/File%1").arg(i + 1)).toString(),
                  expected[i]);
    }
    // The stored list is limited as well; a sixth key would mean that dropped entries stay in the
    // settings.
    EXPECT_FALSE(settings.contains(QStringLiteral("Recent File List/File6")));
    // A second list object with the same names and limit stands for the next start: what it loads
    // can only come from the settings.
    CRecentFileList reloaded(QString::fromLatin1(kTestOrganisation),
                             QString::fromLatin1(kTestApplication), 5);
    reloaded.Load();
    EXPECT_EQ(reloaded.Paths(), expected);

    // The main menu (no circuit window open) lists them with their numbers.
    App().CloseAllDocuments();
    Settle();
    QStringList menu;
    for (int i = 0; i < 5; ++i) {
        menu.append(
            QStringLiteral("%1 &%2 %3").arg(CmdRecentFile1 + i).arg(i + 1).arg(expected[i]));
    }
    EXPECT_EQ(RecentMenuEntries(Frame()), menu);
}

TEST_F(DocumentFileTest, EmptyRecentListShowsTheGreyedPlaceHolder) {
    ASSERT_TRUE(Start());
    App().CloseAllDocuments();
    Settle();
    // With no files to list, the first recent-file command, 57616, stays visible but disabled.
    EXPECT_EQ(RecentMenuEntries(Frame()), QStringList{"57616 Recent File (greyed)"});
}

TEST_F(DocumentFileTest, ChoosingAMissingRecentFileTakesItOffTheList) {
    ASSERT_TRUE(Start());
    const QString kept = CopySample(QStringLiteral("buffer.vtx"), QStringLiteral("kept.vtx"));
    const QString gone = CopySample(QStringLiteral("buffer.vtx"), QStringLiteral("gone.vtx"));
    App().OpenDocumentFile(kept);
    // Opened last, so it heads the list and gets the first recent-file command, which is triggered
    // below.
    App().OpenDocumentFile(gone);
    App().CloseAllDocuments();
    Settle();
    // Deleted only once its document is closed, while the list still names it.
    ASSERT_TRUE(QFile::remove(gone));

    QAction* entry = nullptr;
    for (QAction* top : Frame().menuBar()->actions()) {
        // Stops at the first menu that has the command. A menu bar entry without a menu gives
        // null, and the search goes on.
        entry = top->menu() ? FindMenuCommand(*top->menu(), CmdRecentFile1) : nullptr;
        if (entry) {
            break;
        }
    }
    ASSERT_NE(entry, nullptr);
    entry->trigger();

    EXPECT_EQ(DocumentCount(), 0);
    ASSERT_EQ(m_boxes.Calls().size(), 1u);
    EXPECT_NE(m_boxes.Calls().front().text.find(gone.toStdString()), std::string::npos);
    EXPECT_EQ(App().RecentFiles().Paths(), QStringList{kept});
    // With the missing file gone, the remaining one moves up and takes over the first number and
    // command.
    EXPECT_EQ(RecentMenuEntries(Frame()), QStringList{QStringLiteral("57616 &1 ") + kept});

    // The remaining entry still opens its file.
    FindMenuCommand(*Frame().menuBar()->actions().front()->menu(), CmdRecentFile1)->trigger();
    EXPECT_EQ(DocumentCount(), 1);
}

struct TRecentCase {
    const char* name;
    // In the order the paths are added, so the last one is the newest.
    std::vector<const char*> added;
    // From the top of the list down, newest first.
    std::vector<const char*> expected;
};

void PrintTo(const TRecentCase& c, std::ostream* out) {
    *out << c.name;
}

class RecentFileListTest : public ::testing::TestWithParam<TRecentCase> {};

TEST_P(RecentFileListTest, AddsToTheTopWithoutRepeats) {
    // Clears what an earlier run may have stored. The temporary is destroyed at the end of the
    // statement, before the list is made, and the separate application name keeps these cases
    // apart from the settings of the other tests.
    QSettings(QString::fromLatin1(kTestOrganisation), QStringLiteral("Recent List")).clear();
    CRecentFileList list(QString::fromLatin1(kTestOrganisation), QStringLiteral("Recent List"), 5);
    for (const char* path : GetParam().added) {
        list.Add(QString::fromLatin1(path));
    }
    QStringList expected;
    for (const char* path : GetParam().expected) {
        expected.append(QString::fromLatin1(path));
    }
    EXPECT_EQ(list.Paths(), expected);
}

// The paths need not exist, as they are compared by their cleaned spelling: "/x/y/../a.vtx"
// becomes "/x/a.vtx", which is already listed and so moves to the top. In the last case the sixth
// path exceeds the limit of five and pushes out "/1.vtx", the oldest.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecentFileListTest,
    ::testing::Values(TRecentCase{"Empty", {}, {}},
                      TRecentCase{"NewestFirst", {"/a.vtx", "/b.vtx"}, {"/b.vtx", "/a.vtx"}},
                      TRecentCase{
                          "RepeatMovesUp", {"/a.vtx", "/b.vtx", "/a.vtx"}, {"/a.vtx", "/b.vtx"}},
                      TRecentCase{"SameFileOtherSpelling",
                                  {"/x/a.vtx", "/b.vtx", "/x/y/../a.vtx"},
                                  {"/x/a.vtx", "/b.vtx"}},
                      TRecentCase{"OldestDropped",
                                  {"/1.vtx", "/2.vtx", "/3.vtx", "/4.vtx", "/5.vtx", "/6.vtx"},
                                  {"/6.vtx", "/5.vtx", "/4.vtx", "/3.vtx", "/2.vtx"}}),
    [](const ::testing::TestParamInfo<TRecentCase>& info) { return info.param.name; });
