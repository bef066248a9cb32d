#include "TShellFixture.h"

#include "CChildFrame.h"
#include "CMainFrame.h"
#include "CVoltrixDoc.h"
#include "CVoltrixView.h"
#include "CommandActions.h"
#include "CommandIds.h"
#include "TSurface.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kUsableWidth = 200;
constexpr int kUsableHeight = 150;

// Whether the view shows its document's picture: every pixel of the view as the surface has it.
bool ShowsItsPicture(CVoltrixView& view) {
    // The part that shows the schematic, scroll bars aside.
    const QImage shown = view.grab(view.Viewport()).toImage().convertToFormat(QImage::Format_RGB32);
    const TSurface& surface = view.Surface();
    if (shown.width() > surface.Width() || shown.height() > surface.Height()) {
        return false;
    }
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            if ((shown.pixel(x, y) & 0xFFFFFF) != surface.Pixel(x, y)) {
                return false;
            }
        }
    }
    return true;
}

// Opens the top-level popup of the menu bar that holds the command's item, or the popup with
// that title; returns it shown.
QMenu* OpenMenuBarPopup(QMenuBar& bar, const QString& title) {
    for (QAction* top : bar.actions()) {
        if (top->menu() && top->text() == title) {
            bar.setActiveAction(top);
            if (!QTest::qWaitForWindowExposed(top->menu())) {
                return nullptr;
            }
            return top->menu();
        }
    }
    return nullptr;
}

// Every popup of the menu, sub-popups included.
void CollectPopups(QMenu& menu, QList<QMenu*>& popups) {
    popups.append(&menu);
    for (QAction* action : menu.actions()) {
        if (action->menu()) {
            CollectPopups(*action->menu(), popups);
        }
    }
}

// The colour most pixels of the picture have: a popup's background.
QRgb CommonestColour(const QImage& image) {
    QHash<QRgb, int> counts;
    QRgb commonest = 0;
    int most = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int count = ++counts[image.pixel(x, y)];
            if (count > most) {
                most = count;
                commonest = image.pixel(x, y);
            }
        }
    }
    return commonest;
}

// How a row of the popup's picture looks along the columns from left to right: a line (every
// pixel clearly darker than the background), background (every pixel as light as it, give or
// take shading), or neither.
enum class TRowLook { Line, Background, Other };

TRowLook LookOfRow(const QImage& image, int y, int left, int right, QRgb background) {
    constexpr int kLineContrast = 24;
    constexpr int kShadeTolerance = 6;
    if (y < 0 || y >= image.height()) {
        return TRowLook::Other;
    }
    bool line = true;
    bool plain = true;
    for (int x = left; x <= right; ++x) {
        const int darker = qGray(background) - qGray(image.pixel(x, y));
        line = line && darker >= kLineContrast;
        plain = plain && std::abs(darker) <= kShadeTolerance;
    }
    if (line) {
        return TRowLook::Line;
    }
    return plain ? TRowLook::Background : TRowLook::Other;
}

// Whether the shown popup draws the separator as a line a user can see: a row of the
// separator's own rectangle darker than the background across the middle half of the popup,
// with background right above it and right below it, so that the line stands apart from the
// popup's frame and from the items next to it. `rows` gets the grey levels down the middle of
// the rectangle and a row either side, for the failure message.
bool ShowsSeparatorLine(QMenu& popup, QAction& separator, std::string& rows) {
    const QImage image = popup.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb background = CommonestColour(image);
    const QRect place = popup.actionGeometry(&separator);
    const int left = image.width() / 4;
    const int right = image.width() * 3 / 4;
    rows = "background " + std::to_string(qGray(background)) + ", rows " +
           std::to_string(place.top()) + " to " + std::to_string(place.bottom()) + ":";
    for (int y = place.top() - 1; y <= place.bottom() + 1; ++y) {
        rows +=
            " " + std::to_string(y) + "=" +
            (y >= 0 && y < image.height() ? std::to_string(qGray(image.pixel(image.width() / 2, y)))
                                          : std::string("-"));
    }
    for (int y = place.top(); y <= place.bottom(); ++y) {
        if (LookOfRow(image, y, left, right, background) == TRowLook::Line &&
            LookOfRow(image, y - 1, left, right, background) == TRowLook::Background &&
            LookOfRow(image, y + 1, left, right, background) == TRowLook::Background) {
            return true;
        }
    }
    return false;
}

// Shows the popup, checks every separator of it by its picture, and hides it again.
void ExpectEverySeparatorShown(QMenu& popup, const std::string& where) {
    popup.popup(QPoint(10, 10));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup)) << where;
    popup.setActiveAction(nullptr);
    for (QAction* action : popup.actions()) {
        if (!action->isSeparator()) {
            continue;
        }
        std::string rows;
        EXPECT_TRUE(ShowsSeparatorLine(popup, *action, rows))
            << where << ", separator " << popup.actions().indexOf(action) << ": " << rows;
    }
    popup.hide();
}

// "x,y width x height": a window's place as a failure shows it.
std::string PlaceText(const QRect& place) {
    return std::to_string(place.x()) + "," + std::to_string(place.y()) + " " +
           std::to_string(place.width()) + " x " + std::to_string(place.height());
}

// Clicks the restore button that a maximized circuit window puts at the right end of the menu
// bar: the middle one of minimize, restore and close.
bool ClickRestoreButton(QMenuBar& bar) {
    QWidget* controls = bar.cornerWidget(Qt::TopRightCorner);
    if (!controls || !controls->isVisible()) {
        return false;
    }
    QTest::mouseClick(controls, Qt::LeftButton, {}, controls->rect().center());
    return true;
}

// The keys that the actions of the window's own menu carry, as the menu shows them.
std::string SystemMenuKeys(QMdiSubWindow& window) {
    QList<QKeySequence> keys;
    if (window.systemMenu()) {
        for (const QAction* action : window.systemMenu()->actions()) {
            keys.append(action->shortcuts());
        }
    }
    return QKeySequence::listToString(keys).toStdString();
}

} // namespace

class WindowArrangementTest : public TShellFixture {
protected:
    // Three sample circuits open, the second active, in a main window of a desktop's size.
    void StartWithThreeWindows() {
        ASSERT_TRUE(Start({CopySample(QStringLiteral("buffer.vtx")),
                           CopySample(QStringLiteral("half-adder.vtx")),
                           CopySample(QStringLiteral("full-adder.vtx"))}));
        Frame().showNormal();
        Frame().resize(1024, 768);
        Settle();
        ASSERT_EQ(WindowCount(), 3);
    }

    QList<QMdiSubWindow*> Windows() const {
        return Frame().MdiArea()->subWindowList(QMdiArea::CreationOrder);
    }

    void ExpectUsable(QMdiSubWindow* window, const char* when) {
        auto* frame = qobject_cast<CChildFrame*>(window);
        ASSERT_NE(frame, nullptr);
        CVoltrixView& view = *frame->GetActiveView();
        EXPECT_GE(view.width(), kUsableWidth) << when << ": " << frame->windowTitle().toStdString();
        EXPECT_GE(view.height(), kUsableHeight)
            << when << ": " << frame->windowTitle().toStdString();
        EXPECT_TRUE(ShowsItsPicture(view)) << when << ": " << frame->windowTitle().toStdString();
    }
};

TEST_F(WindowArrangementTest, CascadeOverlapsWindowsOfTheNormalSize) {
    StartWithThreeWindows();
    QAction* cascade = MenuBarCommand(*Frame().menuBar(), CmdWindowCascade);
    ASSERT_NE(cascade, nullptr);
    QMdiSubWindow* active = Frame().MdiArea()->activeSubWindow();
    cascade->trigger();
    Settle();

    const QSize area = Frame().MdiArea()->viewport()->size();
    const QSize normal(area.width() * 2 / 3, area.height() * 2 / 3);
    const int step = Frame().CascadeStep();
    EXPECT_GE(step, 10);
    QList<QPoint> corners;
    for (QMdiSubWindow* window : Windows()) {
        EXPECT_FALSE(window->isMaximized());
        EXPECT_FALSE(window->isMinimized());
        EXPECT_EQ(window->size(), normal) << window->windowTitle().toStdString();
        corners.append(window->pos());
        ExpectUsable(window, "after Cascade");
    }
    // One title bar apart, the active window last: on top and still active.
    QList<QPoint> sorted = corners;
    std::sort(sorted.begin(), sorted.end(), [](QPoint a, QPoint b) { return a.x() < b.x(); });
    for (int i = 0; i < sorted.size(); ++i) {
        EXPECT_EQ(sorted[i], QPoint(i * step, i * step));
    }
    EXPECT_EQ(active->pos(), QPoint(2 * step, 2 * step));
    EXPECT_EQ(Frame().MdiArea()->activeSubWindow(), active);
}

TEST_F(WindowArrangementTest, RestoredWindowsComeBackAtTheirNormalSize) {
    StartWithThreeWindows();
    QMdiSubWindow* active = Frame().MdiArea()->activeSubWindow();
    ASSERT_TRUE(active->isMaximized());
    // The earlier windows wait behind the maximized one at a usable size.
    for (QMdiSubWindow* window : Windows()) {
        if (window != active && !window->isMaximized()) {
            EXPECT_GE(window->width(), kUsableWidth) << window->windowTitle().toStdString();
            EXPECT_GE(window->height(), kUsableHeight) << window->windowTitle().toStdString();
        }
    }

    // The restore button: the default size the first time.
    active->showNormal();
    Settle();
    const QSize area = Frame().MdiArea()->viewport()->size();
    EXPECT_LE(active->width(), area.width());
    EXPECT_LE(active->height(), area.height());
    ExpectUsable(active, "restored the first time");

    // Then the size the user gave it.
    active->setGeometry(40, 30, 420, 330);
    Settle();
    active->showMaximized();
    Settle();
    EXPECT_TRUE(active->isMaximized());
    active->showNormal();
    Settle();
    EXPECT_EQ(active->geometry(), QRect(40, 30, 420, 330));
    ExpectUsable(active, "restored again");

    // The other windows, brought up one by one, are usable too.
    for (QMdiSubWindow* window : Windows()) {
        window->showNormal();
        Frame().MdiArea()->setActiveSubWindow(window);
        Settle();
        ExpectUsable(window, "restored");
    }
}

TEST_F(WindowArrangementTest, NewWindowsLeaveAUsableWindowBehind) {
    ASSERT_TRUE(Start({CopySample(QStringLiteral("buffer.vtx"))}));
    QMdiSubWindow* first = Frame().MdiArea()->activeSubWindow();
    Frame().OnCommand(CmdWindowNew);
    Frame().OnCommand(CmdWindowNew);
    Settle();
    ASSERT_EQ(WindowCount(), 3);
    EXPECT_TRUE(Frame().MdiArea()->activeSubWindow()->isMaximized());
    first->showNormal();
    Frame().MdiArea()->setActiveSubWindow(first);
    Settle();
    ExpectUsable(first, "the first window after two more");
}

TEST_F(WindowArrangementTest, WindowsOpenedAtStartUpAreStaggeredAtTheNormalSize) {
    // As a user starts the program with several files: the windows are made before the main
    // window is first shown.
    ASSERT_TRUE(Start({CopySample(QStringLiteral("buffer.vtx")),
                       CopySample(QStringLiteral("half-adder.vtx")),
                       CopySample(QStringLiteral("full-adder.vtx"))}));
    ASSERT_EQ(WindowCount(), 3);
    QMdiSubWindow* active = Frame().MdiArea()->activeSubWindow();
    ASSERT_TRUE(active->isMaximized());
    ASSERT_TRUE(ClickRestoreButton(*Frame().menuBar()));
    Settle();
    ASSERT_FALSE(active->isMaximized());

    const QSize area = Frame().MdiArea()->viewport()->size();
    const QSize normal(area.width() * 2 / 3, area.height() * 2 / 3);
    const int step = Frame().CascadeStep();
    ASSERT_GE(step, 10);
    const QList<QMdiSubWindow*> windows = Windows();
    for (int i = 0; i < windows.size(); ++i) {
        QMdiSubWindow* window = windows[i];
        window->showNormal();
        Frame().MdiArea()->setActiveSubWindow(window);
        Settle();
        EXPECT_EQ(PlaceText(window->geometry()),
                  PlaceText(QRect(QPoint(i * step, i * step), normal)))
            << window->windowTitle().toStdString();
        ExpectUsable(window, "restored after start-up");
    }
}

TEST_F(WindowArrangementTest, CtrlF4ClosesTheActiveCircuitWindowThroughItsQuestion) {
    StartWithThreeWindows();
    // Every circuit window's Close carries Ctrl+F4 and no other key, whatever keys the platform
    // gives a window's Close.
    for (QMdiSubWindow* window : Windows()) {
        EXPECT_EQ(SystemMenuKeys(*window), "Ctrl+F4") << window->windowTitle().toStdString();
    }
    CChildFrame* active = ActiveFrame();
    ASSERT_NE(active, nullptr);
    const QString closed = active->windowTitle();
    Edit(*active->GetDocument()->GetCircuit());
    m_boxes.QueueAnswer(BoxNo);

    QTest::keyClick(active->GetActiveView(), Qt::Key_F4, Qt::ControlModifier);
    Settle();

    ASSERT_EQ(m_boxes.Calls().size(), 1u);
    EXPECT_EQ(m_boxes.Calls()[0].caption, "File Save Confirmation");
    EXPECT_EQ(WindowCount(), 2);
    for (QMdiSubWindow* window : Windows()) {
        EXPECT_NE(window->windowTitle().toStdString(), closed.toStdString());
    }

    // Answered Yes with a failing save the window stays, as with the close button.
    CChildFrame* next = ActiveFrame();
    ASSERT_NE(next, nullptr);
    Edit(*next->GetDocument()->GetCircuit());
    m_boxes.QueueAnswer(BoxYes);
    QFile::remove(next->GetDocument()->GetPathName());
    QDir().mkpath(next->GetDocument()->GetPathName()); // a folder in the file's place
    QTest::keyClick(next->GetActiveView(), Qt::Key_F4, Qt::ControlModifier);
    Settle();
    EXPECT_EQ(WindowCount(), 2);

    // The menus and the accelerator table are unchanged: Ctrl+F4 is in neither.
    for (QAction* action : Frame().findChildren<QAction*>()) {
        if (!action->text().isEmpty()) {
            EXPECT_FALSE(action->text().contains(QStringLiteral("Ctrl+F4")))
                << action->text().toStdString();
        }
    }
}

TEST_F(WindowArrangementTest, EveryMenuDrawsEverySeparator) {
    ASSERT_TRUE(Start());
    QMdiSubWindow* window = ActiveFrame();
    ASSERT_NE(window->systemMenu(), nullptr);
    ExpectEverySeparatorShown(*window->systemMenu(), "the circuit window's own menu");
    for (const bool circuitWindow : {true, false}) {
        const std::string resource = circuitWindow ? "menu 129 " : "menu 128 ";
        if (!circuitWindow) {
            ActiveFrame()->CloseWithoutAsking();
            Settle();
            ASSERT_EQ(WindowCount(), 0);
        }
        for (QAction* top : Frame().menuBar()->actions()) {
            ASSERT_NE(top->menu(), nullptr);
            QList<QMenu*> popups;
            CollectPopups(*top->menu(), popups);
            for (QMenu* popup : popups) {
                ExpectEverySeparatorShown(*popup, resource + popup->title().toStdString());
            }
        }
    }
    const TCommandHandler ignore = [](int) {};
    for (int position = 0; position < 4; ++position) {
        const std::unique_ptr<QMenu> menu(
            CreatePopupMenu(kContextMenu, position, &Frame(), ignore));
        QList<QMenu*> popups;
        CollectPopups(*menu, popups);
        for (QMenu* popup : popups) {
            ExpectEverySeparatorShown(*popup, "menu 258 " + popup->title().toStdString());
        }
    }
}

TEST_F(WindowArrangementTest, TheHelpMenuBeginsWithItsSeparator) {
    ASSERT_TRUE(Start());
    QMenu* help = OpenMenuBarPopup(*Frame().menuBar(), QStringLiteral("&Help"));
    ASSERT_NE(help, nullptr);
    const QList<QAction*> actions = help->actions();
    ASSERT_EQ(actions.size(), 2);
    ASSERT_TRUE(actions[0]->isSeparator());
    const QRect separator = help->actionGeometry(actions[0]);
    const QRect about = help->actionGeometry(actions[1]);
    EXPECT_GT(separator.height(), 0);
    EXPECT_GE(about.top(), separator.bottom());
    EXPECT_GT(about.top(), 0);
    help->hide();
}

TEST_F(WindowArrangementTest, TheGreyedRecentFileItemShowsItsPrompt) {
    ASSERT_TRUE(Start());
    ActiveFrame()->CloseWithoutAsking();
    Settle();
    QMenu* file = OpenMenuBarPopup(*Frame().menuBar(), QStringLiteral("&File"));
    ASSERT_NE(file, nullptr);
    QAction* recent = FindMenuCommand(*file, CmdRecentFile1);
    ASSERT_NE(recent, nullptr);
    ASSERT_FALSE(recent->isEnabled());
    QTest::mouseMove(file, file->actionGeometry(recent).center());
    Settle();
    EXPECT_EQ(Frame().StatusText().toStdString(), "Open this document");
    file->hide();
    EXPECT_EQ(Frame().StatusText().toStdString(), "For Help, press F1");
}

TEST_F(WindowArrangementTest, LeavingASubPopupForAnItemShowsThatItemsPromptAtOnce) {
    ASSERT_TRUE(Start());
    QMenu* insert = OpenMenuBarPopup(*Frame().menuBar(), QStringLiteral("Insert"));
    ASSERT_NE(insert, nullptr);
    QAction* gate = nullptr;
    QAction* link = FindMenuCommand(*insert, CmdLink);
    for (QAction* action : insert->actions()) {
        if (action->menu() && action->text() == QStringLiteral("Gate")) {
            gate = action;
        }
    }
    ASSERT_NE(gate, nullptr);
    ASSERT_NE(link, nullptr);

    QTest::mouseMove(insert, insert->actionGeometry(gate).center());
    Settle();
    insert->setActiveAction(gate);
    gate->menu()->popup(insert->mapToGlobal(insert->actionGeometry(gate).topRight()));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(gate->menu()));
    QAction* andGate = FindMenuCommand(*gate->menu(), CmdGateAnd);
    QTest::mouseMove(gate->menu(), gate->menu()->actionGeometry(andGate).center());
    Settle();

    QSignalSpy prompts(&Frame(), &CMainFrame::PromptShown);
    QTest::mouseMove(insert, insert->actionGeometry(link).center());
    Settle();
    gate->menu()->hide();
    Settle();
    for (const QList<QVariant>& shown : prompts) {
        EXPECT_NE(shown[0].toString().toStdString(), "For Help, press F1");
    }
    EXPECT_EQ(Frame().StatusText(), QString());
    insert->hide();
    EXPECT_EQ(Frame().StatusText().toStdString(), "For Help, press F1");
}
