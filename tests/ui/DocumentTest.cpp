// The document on its own: it asks through the boxes and dialogs it is given and reports what
// happened through its signals, with no application or window around it.

#include "TShellFixture.h"

#include "CLastFolder.h"
#include "CVoltrixDoc.h"
#include "CVoltrixView.h"
#include "TCircuit.h"

#include <QDir>
#include <QSignalSpy>

#include <memory>

namespace {

// Drives a real document through scripted boxes and path dialogs: a test queues an answer, calls
// the document, then checks the recorded requests and the signals caught by a spy. The document
// works with the very objects held beside it, so a test can steer or inspect them after
// construction. The view tests attach views straight to the document and queue no answers.
class DocumentTest : public ::testing::Test {
protected:
    DocumentTest() : m_document(m_boxes, m_paths, m_lastFolder) {}

    QString ScratchPath(const QString& name) const { return QDir(m_scratch.path()).filePath(name); }

    TRecordingMessageBoxes m_boxes;
    TScriptedPathDialogs m_paths;
    CLastFolder m_lastFolder;
    QTemporaryDir m_scratch;
    // Stays below the members its constructor takes: members are built in declaration order and
    // destroyed in reverse, so the document never outlives them.
    CVoltrixDoc m_document;
};

} // namespace

TEST_F(DocumentTest, SaveAsStartsInTheLastFolderAndAnnouncesTheNewPath) {
    ASSERT_TRUE(m_document.OnNewDocument());
    m_document.SetTitle(QStringLiteral("Untitled"));
    m_lastFolder.Remember(ScratchPath(QStringLiteral("earlier.vtx")));
    QSignalSpy paths(&m_document, &CVoltrixDoc::PathChanged);
    QSignalSpy titles(&m_document, &CVoltrixDoc::TitleChanged);
    const QString target = ScratchPath(QStringLiteral("saved.vtx"));
    m_paths.QueueSaveAnswer(target);

    ASSERT_TRUE(m_document.DoFileSave());
    // The proposed path joins the folder of the remembered file, the title and the extension:
    // earlier.vtx and "Untitled" give Untitled.vtx in the scratch folder.
    EXPECT_EQ(m_paths.SaveRequests(), QStringList{ScratchPath(QStringLiteral("Untitled.vtx"))});
    ASSERT_EQ(paths.count(), 1);
    EXPECT_EQ(paths.front().front().toString(), target);
    EXPECT_EQ(titles.count(), 1);
    EXPECT_EQ(m_document.GetTitle().toStdString(), "saved.vtx");

    // A titled circuit saves to its file without asking, and names the file again (so it
    // comes to the top of the recent files).
    ASSERT_TRUE(m_document.DoFileSave());
    EXPECT_EQ(m_paths.SaveRequests().size(), 1);
    ASSERT_EQ(paths.count(), 2);
    EXPECT_EQ(paths.back().front().toString(), target);
    EXPECT_TRUE(m_boxes.Calls().empty());
}

TEST_F(DocumentTest, TheSaveQuestionGoesToTheBoxesItWasGiven) {
    ASSERT_TRUE(m_document.OnNewDocument());
    EXPECT_TRUE(m_document.SaveModifiedCircuit());
    EXPECT_TRUE(m_boxes.Calls().empty()) << "nothing changed, nothing asked";
    TShellFixture::Edit(*m_document.GetCircuit());
    m_boxes.QueueAnswer(BoxNo);
    // True means the caller may go on, so answering No counts as consent to continue, not as a
    // cancel.
    EXPECT_TRUE(m_document.SaveModifiedCircuit());
    ASSERT_EQ(m_boxes.Calls().size(), 1u);
    EXPECT_EQ(m_boxes.Calls().front().caption, "File Save Confirmation");
}

TEST_F(DocumentTest, LastViewClosedOnlyWhenTheLastViewLeaves) {
    QSignalSpy closed(&m_document, &CVoltrixDoc::LastViewClosed);
    auto first = std::make_unique<CVoltrixView>(m_document);
    auto second = std::make_unique<CVoltrixView>(m_document);
    EXPECT_EQ(m_document.ViewCount(), 2);
    first.reset();
    EXPECT_EQ(closed.count(), 0);
    EXPECT_EQ(m_document.ViewCount(), 1);
    // Detach takes the view off while the object lives on with a null document, so its later
    // destruction must not signal again.
    second->Detach();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(second->GetDocument(), nullptr);
    second.reset();
    EXPECT_EQ(closed.count(), 1) << "a view that has left does not leave twice";
}

TEST_F(DocumentTest, ViewPictureCoversTheLargestSizeAndNeverShrinks) {
    ASSERT_TRUE(m_document.OnNewDocument());
    CVoltrixView view(m_document);
    view.RebuildSurface();
    ASSERT_FALSE(view.RebuildPending());
    view.CoverView(300, 200);
    // Width and height grow separately: 300x200 followed by 100x400 gives 300x400.
    view.CoverView(100, 400);
    EXPECT_EQ(view.Surface().Width(), 300);
    EXPECT_EQ(view.Surface().Height(), 400);
    EXPECT_TRUE(view.RebuildPending()) << "a grown surface is drawn again";
    view.RebuildSurface();
    view.CoverView(50, 50);
    EXPECT_FALSE(view.RebuildPending());
    EXPECT_EQ(view.Surface().Width(), 300);
}
