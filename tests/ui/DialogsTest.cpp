/*
 * Checks the dialogs reached from the main frame: the about box, page setup and the message for
 * help topics. A modal dialog holds up the command that opens it, so these tests first queue a
 * callback, which then runs inside the dialog's event loop, notes what is open and closes it. The
 * message box needs no callback, because its call is recorded by the fixture.
 */
#include "TShellFixture.h"

#include "CAboutDlg.h"
#include "CMainFrame.h"
#include "CVoltrixApp.h"
#include "CommandIds.h"
#include "PictureImages.h"
#include "Pictures.h"

#include <QApplication>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>

using DialogsTest = TShellFixture;

TEST_F(DialogsTest, AboutBoxShowsPictureVersionAndOk) {
    CAboutDlg dialog;
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Logical Circuit Simulator");
    auto* picture = dialog.findChild<QLabel*>(QStringLiteral("picture"));
    ASSERT_NE(picture, nullptr);
    // The pixmap's image may come in another format, and images compare equal only in the same
    // one.
    const QImage shown = picture->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown, PictureImage(GetPicture(kAboutPicture)));
    EXPECT_EQ(shown.size(), QSize(254, 229));
    auto* version = dialog.findChild<QLabel*>(QStringLiteral("version"));
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->text().toStdString(), "Voltrix Version 1.0");
    EXPECT_TRUE(version->alignment() & Qt::AlignHCenter);
    auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("ok"));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text().toStdString(), "OK");
    EXPECT_TRUE(ok->isDefault());
    // Everything lies inside the dialog, the text below the picture, OK below the text.
    const QRect inside(QPoint(0, 0), dialog.size());
    // The casts give the braced list one common element type, without which it could not be
    // deduced.
    for (QWidget* child : {static_cast<QWidget*>(picture), static_cast<QWidget*>(version),
                           static_cast<QWidget*>(ok)}) {
        EXPECT_TRUE(inside.contains(child->geometry()));
    }
    // QRect::bottom() is the last row inside the rectangle: a picture at y 10 and 20 high ends at
    // 29, so the text must begin at 30 or lower.
    EXPECT_GT(version->y(), picture->geometry().bottom());
    EXPECT_GT(ok->y(), version->y());
}

TEST_F(DialogsTest, AboutButtonOpensTheBoxModallyAndOkReturns) {
    ASSERT_TRUE(Start());
    bool seen = false;
    // Has to be queued before the click, which does not return until the box is closed.
    QTimer::singleShot(0, [&seen] {
        auto* dialog = qobject_cast<CAboutDlg*>(QApplication::activeModalWidget());
        seen = dialog != nullptr;
        if (!dialog) {
            return;
        }
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("ok")), Qt::LeftButton);
    });
    QAction* about = FindAction(Frame().ToolBar()->actions(), CmdAppAbout);
    QTest::mouseClick(Frame().ToolBar()->widgetForAction(about), Qt::LeftButton);
    EXPECT_TRUE(seen);
    // The click has returned by now, so no modal widget may be left over.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(DialogsTest, EscapeClosesTheAboutBox) {
    ASSERT_TRUE(Start());
    bool seen = false;
    QTimer::singleShot(0, [&seen] {
        // Escape goes to whichever modal widget is open, so that another dialog need not hold up
        // the test, while `seen` still demands the about box.
        QWidget* dialog = QApplication::activeModalWidget();
        seen = qobject_cast<CAboutDlg*>(dialog) != nullptr;
        if (dialog) {
            QTest::keyClick(dialog, Qt::Key_Escape);
        }
    });
    Frame().OnCommand(CmdAppAbout);
    EXPECT_TRUE(seen);
}

TEST_F(DialogsTest, PrintSetupOpensThePageSetupDialog) {
    ASSERT_TRUE(Start());
    bool seen = false;
    QTimer::singleShot(0, [&seen] {
        auto* dialog = qobject_cast<QPageSetupDialog*>(QApplication::activeModalWidget());
        seen = dialog != nullptr;
        if (dialog) {
            // Rejecting ends the dialog's event loop, which lets OnCommand return.
            dialog->reject();
        }
    });
    Frame().OnCommand(CmdFilePrintSetup);
    EXPECT_TRUE(seen);
}

TEST_F(DialogsTest, HelpTopicsSaysThereIsNoHelpFile) {
    ASSERT_TRUE(Start());
    Frame().OnCommand(CmdHelpTopics);
    ASSERT_EQ(m_boxes.Calls().size(), 1u);
    const TBoxCall& call = m_boxes.Calls().front();
    EXPECT_EQ(call.caption, "Voltrix");
    EXPECT_EQ(call.buttons, TBoxButtons::Ok);
    EXPECT_NE(call.text.find("help"), std::string::npos) << call.text;
}
