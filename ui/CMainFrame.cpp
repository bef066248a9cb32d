#include "CMainFrame.h"

#include "CChildFrame.h"
#include "CLockKeyTracker.h"
#include "CVoltrixApp.h"
#include "CVoltrixDoc.h"
#include "CommandActions.h"
#include "CommandIds.h"
#include "CommandTable.h"
#include "PictureImages.h"
#include "Resources.h"
#include "TMenuStyle.h"
#include "TMessageBoxes.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace {

const char* const kNoHelpText = "No help file is installed for Voltrix.";

QStringList LocalFiles(const QMimeData* data) {
    QStringList files;
    if (!data || !data->hasUrls()) {
        return files;
    }
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) {
            files.append(url.toLocalFile());
        }
    }
    return files;
}

// "&1 name" for the numbered lists of the menus; a & in the name is shown as it is.
QString NumberedEntry(int index, const QString& name) {
    QString shown = name;
    shown.replace(QLatin1Char('&'), QLatin1String("&&"));
    return QStringLiteral("&%1 %2").arg(index + 1).arg(shown);
}

QAction* FindCommand(const QList<QMenu*>& menus, int command) {
    for (QMenu* menu : menus) {
        for (QAction* action : menu->actions()) {
            if (CommandOf(action) == command) {
                return action;
            }
        }
    }
    return nullptr;
}

// The window's own menu drawn as the other popups are, and its Close (through the close
// question) on Ctrl+F4 on every platform: the platform's own keys for closing a document are
// Ctrl+W alone on some. Every window has that key; Qt gives it to the window with the focus.
void SetUpSystemMenu(QMdiSubWindow& window) {
    QMenu* menu = window.systemMenu();
    if (!menu) {
        return;
    }
    menu->setStyle(MenuStyle());
    for (QAction* action : menu->actions()) {
        if (action->text() == QMdiSubWindow::tr("&Close")) {
            action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4));
        }
    }
}

} // namespace

CMainFrame::CMainFrame(CVoltrixApp& app)
    : m_app(app), m_mdiArea(new QMdiArea(this)), m_lockKeys(new CLockKeyTracker(this)) {
    setWindowTitle(LoadResourceString(StrMainTitle));
    setWindowIcon(ApplicationIcon());
    setAcceptDrops(true);
    setCentralWidget(m_mdiArea);

    const TCommandHandler handler = [this](int command) { OnCommand(command); };
    m_mainMenus = CreateMenus(kMainResource, this, handler);
    m_circuitMenus = CreateMenus(kCircuitResource, this, handler);
    m_recentPlaceholder = FindCommand(m_mainMenus, CmdRecentFile1);
    if (QAction* newWindow = FindCommand(m_circuitMenus, CmdWindowNew)) {
        m_windowMenu = qobject_cast<QMenu*>(newWindow->parent());
        connect(m_windowMenu, &QMenu::aboutToShow, this, &CMainFrame::UpdateWindowList);
    }
    // A closed menu leaves the idle prompt behind, as leaving a button does; the pointer on an
    // item shows the item's prompt, greyed items included.
    for (QMenu* menu : findChildren<QMenu*>()) {
        connect(menu, &QMenu::aboutToHide, this, [this, menu] { OnMenuHidden(menu); });
        menu->installEventFilter(this);
    }
    ShowMenus(m_mainMenus);

    addActions(CreateAccelerators(kMainResource, this, handler));
    // F1 asks for help, as the idle prompt says, though the accelerator table has no entry.
    QAction* help = CreateCommandAction(CmdHelp, QString(), this, handler);
    help->setShortcut(QKeySequence(Qt::Key_F1));
    addAction(help);

    CreateBars();
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, &CMainFrame::OnWindowActivated);
    connect(m_lockKeys, &CLockKeyTracker::Changed, this, &CMainFrame::UpdateIndicators);
    UpdateCommandUi();
}

CMainFrame::~CMainFrame() = default;

void CMainFrame::CreateBars() {
    const TCommandHandler handler = [this](int command) { OnCommand(command); };
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("toolbar"));
    m_toolBar->setIconSize(QSize(24, 24));
    m_toolBar->setAllowedAreas(Qt::AllToolBarAreas);
    AddToolbarButtons(*m_toolBar, kMainResource, handler);
    addToolBar(Qt::TopToolBarArea, m_toolBar);
    // Buttons without a prompt must still blank the message pane while the pointer is on them.
    for (QAction* action : m_toolBar->actions()) {
        if (QWidget* button = m_toolBar->widgetForAction(action); button && CommandOf(action)) {
            button->installEventFilter(this);
        }
    }

    m_messagePane = new QLabel(this);
    m_messagePane->setObjectName(QStringLiteral("messagePane"));
    statusBar()->addWidget(m_messagePane, 1);
    for (const int indicator : {StrIndicatorCaps, StrIndicatorNum, StrIndicatorScroll}) {
        auto* pane = new QLabel(this);
        pane->setObjectName(QStringLiteral("indicator%1").arg(indicator));
        pane->setAlignment(Qt::AlignCenter);
        pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // The pane keeps its width while the lock is off, so the panes beside it stay put.
        pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(LoadResourceString(indicator)) +
                              12);
        pane->setProperty("indicator", indicator);
        statusBar()->addPermanentWidget(pane);
        m_indicators.append(pane);
    }
    ShowIdlePrompt();
    UpdateIndicators();
}

CChildFrame* CMainFrame::GetActiveFrame() const {
    auto* frame = qobject_cast<CChildFrame*>(m_mdiArea->currentSubWindow());
    if (frame && frame->GetDocument()) {
        return frame;
    }
    // The current window is closing: the one that was active before it takes over.
    const QList<QMdiSubWindow*> history =
        m_mdiArea->subWindowList(QMdiArea::ActivationHistoryOrder);
    for (auto window = history.crbegin(); window != history.crend(); ++window) {
        frame = qobject_cast<CChildFrame*>(*window);
        if (frame && frame->GetDocument()) {
            return frame;
        }
    }
    return nullptr;
}

CVoltrixView* CMainFrame::GetActiveView() const {
    CChildFrame* frame = GetActiveFrame();
    return frame ? frame->GetActiveView() : nullptr;
}

CChildFrame* CMainFrame::CreateFrame(CVoltrixDoc& document) {
    auto* frame = new CChildFrame(document);
    m_mdiArea->addSubWindow(frame);
    connect(frame, &QMdiSubWindow::windowStateChanged, this, &CMainFrame::UpdateFrameTitle);
    connect(frame, &CChildFrame::Closed, this, &CMainFrame::OnFrameClosed);
    connect(&document, &CVoltrixDoc::TitleChanged, this, &CMainFrame::UpdateWindowTitles,
            Qt::UniqueConnection);
    UpdateWindowTitles();
    // The place the window takes when it is restored or cascaded, until the user gives it
    // another. Until the main window is first on the screen its area has no size yet, so the
    // windows made before then (those of the command line) are placed again at that moment.
    frame->setGeometry(NormalFrameGeometry(m_mdiArea->subWindowList().size() - 1));
    if (!m_framesPlacedOnScreen) {
        m_startupFrames.append(frame);
    }
    SetUpSystemMenu(*frame);
    frame->showMaximized();
    ActivateFrame(*frame);
    return frame;
}

QSize CMainFrame::NormalFrameSize() const {
    const QSize area = m_mdiArea->viewport()->size();
    const int minimumWidth = 240;
    const int minimumHeight = 200;
    return {std::max(area.width() * 2 / 3, minimumWidth),
            std::max(area.height() * 2 / 3, minimumHeight)};
}

QRect CMainFrame::NormalFrameGeometry(int index) const {
    // One title bar further down and right for each window, as in a cascade, back at the top
    // left when the next would leave the area.
    const int step = CascadeStep();
    const QSize size = NormalFrameSize();
    const int room = std::max(1, (m_mdiArea->viewport()->height() - size.height()) / step + 1);
    const int offset = step * (std::max(index, 0) % room);
    return {QPoint(offset, offset), size};
}

void CMainFrame::PlaceStartupFrames() {
    m_framesPlacedOnScreen = true;
    const QList<QPointer<CChildFrame>> frames = std::exchange(m_startupFrames, {});
    QMdiSubWindow* active = m_mdiArea->activeSubWindow();
    const QList<QMdiSubWindow*> windows = m_mdiArea->subWindowList(QMdiArea::CreationOrder);
    for (CChildFrame* frame : frames) {
        if (!frame || frame->isMinimized()) {
            continue;
        }
        const QRect place = NormalFrameGeometry(windows.indexOf(frame));
        if (!frame->isMaximized()) {
            frame->setGeometry(place);
            continue;
        }
        // A maximized window is restored to the place it had when it was maximized.
        frame->showNormal();
        frame->setGeometry(place);
        frame->showMaximized();
    }
    if (active) {
        m_mdiArea->setActiveSubWindow(active);
    }
}

int CMainFrame::CascadeStep() const {
    QStyleOptionTitleBar option;
    option.initFrom(m_mdiArea);
    const int height = m_mdiArea->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option);
    return std::max(height, 1);
}

void CMainFrame::ActivateFrame(CChildFrame& frame) {
    if (frame.isMinimized()) {
        frame.showNormal();
    }
    m_mdiArea->setActiveSubWindow(&frame);
    OnWindowActivated();
}

void CMainFrame::ActivateDocument(const CVoltrixDoc& document) {
    const QList<CChildFrame*> frames = FramesOf(document);
    if (!frames.isEmpty()) {
        ActivateFrame(*frames.front());
    }
}

QList<CChildFrame*> CMainFrame::FramesOf(const CVoltrixDoc& document) const {
    QList<CChildFrame*> frames;
    for (QMdiSubWindow* window : m_mdiArea->subWindowList(QMdiArea::CreationOrder)) {
        auto* frame = qobject_cast<CChildFrame*>(window);
        if (frame && frame->GetDocument() == &document) {
            frames.append(frame);
        }
    }
    return frames;
}

void CMainFrame::CloseAllFrames() {
    for (QMdiSubWindow* window : m_mdiArea->subWindowList()) {
        if (auto* frame = qobject_cast<CChildFrame*>(window)) {
            frame->CloseWithoutAsking();
        } else {
            window->close();
        }
    }
}

void CMainFrame::OnCommand(int command) {
    if (!IsCommandEnabled(command)) {
        return;
    }
    CChildFrame* frame = GetActiveFrame();
    RunCommand(command, {&m_app, this, frame, frame ? frame->GetActiveView() : nullptr});
}

void CMainFrame::OnAppExit() {
    close();
}

void CMainFrame::OnHelp() {
    m_app.MessageBoxes().Show(kNoHelpText, LoadResourceString(StrAppName).toStdString(),
                              TBoxIcon::Information, TBoxButtons::Ok);
}

void CMainFrame::OnViewToolbar() {
    m_toolBar->setHidden(!m_toolBar->isHidden());
    UpdateCommandUi();
}

void CMainFrame::OnViewStatusBar() {
    statusBar()->setHidden(!statusBar()->isHidden());
    UpdateCommandUi();
}

void CMainFrame::OnWindowNew() {
    if (CChildFrame* frame = GetActiveFrame()) {
        CreateFrame(*frame->GetDocument());
    }
}

void CMainFrame::OnWindowCascade() {
    // An arrangement asked for before the main window is on the screen stands: the windows
    // of the command line are not placed again.
    m_startupFrames.clear();
    // Every window that is not minimized at the normal size, each one title bar below and
    // right of the one before, starting again at the top left when the next would leave the
    // area; the active window last, so that it stays on top and active.
    QMdiSubWindow* active = m_mdiArea->activeSubWindow();
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* window : m_mdiArea->subWindowList(QMdiArea::CreationOrder)) {
        if (!window->isMinimized() && window != active) {
            windows.append(window);
        }
    }
    if (active && !active->isMinimized()) {
        windows.append(active);
    }
    const QSize size = NormalFrameSize();
    const QSize area = m_mdiArea->viewport()->size();
    const int step = CascadeStep();
    int offset = 0;
    for (QMdiSubWindow* window : windows) {
        if (offset > 0 &&
            (offset + size.width() > area.width() || offset + size.height() > area.height())) {
            offset = 0;
        }
        window->showNormal();
        window->setGeometry(QRect(QPoint(offset, offset), size));
        window->raise();
        offset += step;
    }
    if (active) {
        m_mdiArea->setActiveSubWindow(active);
    }
}

void CMainFrame::OnWindowTile() {
    m_startupFrames.clear(); // as for Cascade
    m_mdiArea->tileSubWindows();
}

void CMainFrame::OnWindowList(int index) {
    const QList<QMdiSubWindow*> windows = m_mdiArea->subWindowList();
    if (index >= windows.size()) {
        return;
    }
    if (auto* frame = qobject_cast<CChildFrame*>(windows[index])) {
        ActivateFrame(*frame);
    }
}

QString CMainFrame::StatusText() const {
    return m_messagePane->text();
}

QString CMainFrame::IndicatorText(int indicator) const {
    for (const QLabel* pane : m_indicators) {
        if (pane->property("indicator").toInt() == indicator) {
            return pane->text();
        }
    }
    return {};
}

QString CMainFrame::FrameTitle() const {
    const QString title = LoadResourceString(StrMainTitle);
    CChildFrame* frame = GetActiveFrame();
    if (!frame) {
        return title;
    }
    // A maximized document window gives up its caption: it follows the main title in brackets.
    if (frame->isMaximized()) {
        return title + QStringLiteral(" - [") + frame->windowTitle() + QLatin1Char(']');
    }
    return title + QStringLiteral(" - ") + frame->GetDocument()->GetTitle();
}

void CMainFrame::UpdateFrameTitle() {
    m_titleCorrections = 0;
    setWindowTitle(FrameTitle());
}

void CMainFrame::UpdateWindowTitles() {
    for (QMdiSubWindow* window : m_mdiArea->subWindowList()) {
        auto* frame = qobject_cast<CChildFrame*>(window);
        const CVoltrixDoc* document = frame ? frame->GetDocument() : nullptr;
        if (!document) {
            continue;
        }
        QString title = document->GetTitle();
        const QList<CChildFrame*> siblings = FramesOf(*document);
        if (siblings.size() > 1) {
            title += QStringLiteral(":%1").arg(siblings.indexOf(frame) + 1);
        }
        frame->setWindowTitle(title);
    }
    UpdateFrameTitle();
}

void CMainFrame::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowTitleChange || windowTitle() == FrameTitle()) {
        return;
    }
    // Qt's area writes the title of a maximized window into the main title by itself, and
    // restores an old title when the window leaves that state; put ours back once it is done.
    if (m_titleCorrectionQueued || m_titleCorrections > 3) {
        return;
    }
    m_titleCorrectionQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_titleCorrectionQueued = false;
        ++m_titleCorrections;
        setWindowTitle(FrameTitle());
    });
}

void CMainFrame::UpdateRecentFileMenu() {
    qDeleteAll(m_recentActions);
    m_recentActions.clear();
    if (!m_recentPlaceholder) {
        return;
    }
    auto* fileMenu = qobject_cast<QMenu*>(m_recentPlaceholder->parent());
    const QStringList& paths = m_app.RecentFiles().Paths();
    const TCommandHandler handler = [this](int command) { OnCommand(command); };
    for (int i = 0; i < paths.size(); ++i) {
        QAction* entry = CreateCommandAction(CmdRecentFile1 + i,
                                             NumberedEntry(i, QDir::toNativeSeparators(paths[i])),
                                             fileMenu, handler);
        fileMenu->insertAction(m_recentPlaceholder, entry);
        m_recentActions.append(entry);
    }
    // The greyed place holder stands in for an empty list.
    m_recentPlaceholder->setVisible(paths.isEmpty());
}

void CMainFrame::UpdateCommandUi() {
    for (QAction* action : findChildren<QAction*>()) {
        const int command = CommandOf(action);
        if (!command || action == m_recentPlaceholder) {
            continue;
        }
        action->setEnabled(IsCommandEnabled(command));
        if (command == CmdViewToolbar) {
            action->setChecked(!m_toolBar->isHidden());
        } else if (command == CmdViewStatusBar) {
            action->setChecked(!statusBar()->isHidden());
        }
    }
}

bool CMainFrame::IsCommandEnabled(int command) const {
    const TCommandRow* row = FindCommandRow(command);
    return row && (!row->needsCircuitWindow || GetActiveFrame());
}

bool CMainFrame::event(QEvent* event) {
    if (event->type() != QEvent::StatusTip) {
        return QMainWindow::event(event);
    }
    const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
    if (!tip.isEmpty()) {
        ShowPrompt(tip);
        return true;
    }
    // An empty tip is either a highlighted item without a prompt, which blanks the pane, or
    // the pointer leaving, which brings back the idle prompt. The item may sit in a menu below
    // a sub-popup that is still closing, so every open menu counts.
    const QList<QMenu*> menus = findChildren<QMenu*>();
    const bool highlighted = std::any_of(menus.begin(), menus.end(), [](const QMenu* menu) {
        return menu->isVisible() && menu->activeAction();
    });
    if (highlighted) {
        ShowPrompt(QString());
    } else {
        ShowIdlePrompt();
    }
    return true;
}

void CMainFrame::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The area has its size once the main window is on the screen, which its first expose
    // tells: a window manager maximizes the window before it maps it (openbox does), and
    // nothing has been painted yet.
    if (!m_framesPlacedOnScreen && windowHandle()) {
        windowHandle()->installEventFilter(this);
    }
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == windowHandle()) {
        if (event->type() == QEvent::Expose && windowHandle()->isExposed()) {
            windowHandle()->removeEventFilter(this);
            PlaceStartupFrames();
        }
        return QMainWindow::eventFilter(watched, event);
    }
    if (const auto* menu = qobject_cast<QMenu*>(watched)) {
        if (event->type() == QEvent::MouseMove) {
            ShowMenuItemPrompt(*menu, static_cast<QMouseEvent*>(event)->position().toPoint());
        }
        return QMainWindow::eventFilter(watched, event);
    }
    if (event->type() == QEvent::Enter) {
        if (auto* button = qobject_cast<QToolButton*>(watched); button && button->defaultAction()) {
            ShowPrompt(CommandPrompt(CommandOf(button->defaultAction())));
        }
    } else if (event->type() == QEvent::Leave) {
        ShowIdlePrompt();
    }
    return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    if (!m_app.SaveAllModified()) {
        event->ignore();
        return;
    }
    CloseAllFrames();
    QMainWindow::closeEvent(event);
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    if (!LocalFiles(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void CMainFrame::dropEvent(QDropEvent* event) {
    const QStringList files = LocalFiles(event->mimeData());
    if (files.isEmpty()) {
        return;
    }
    event->acceptProposedAction();
    activateWindow();
    for (const QString& file : files) {
        m_app.OpenDocumentFile(file);
    }
}

QMenu* CMainFrame::createPopupMenu() {
    // No menu of bars on a right click beside the toolbar.
    return nullptr;
}

void CMainFrame::ShowMenus(const QList<QMenu*>& menus) {
    if (m_shownMenus == &menus) {
        return;
    }
    m_shownMenus = &menus;
    menuBar()->clear();
    for (QMenu* menu : menus) {
        menuBar()->addMenu(menu);
    }
}

void CMainFrame::OnWindowActivated() {
    ShowMenus(GetActiveFrame() ? m_circuitMenus : m_mainMenus);
    UpdateFrameTitle();
    UpdateCommandUi();
}

void CMainFrame::OnFrameClosed() {
    // A document that keeps other windows may drop its ":n" suffix.
    UpdateWindowTitles();
    OnWindowActivated();
}

void CMainFrame::ShowPrompt(const QString& text) {
    if (m_messagePane->text() == text) {
        return;
    }
    m_messagePane->setText(text);
    emit PromptShown(text);
}

void CMainFrame::OnMenuHidden(const QMenu* menu) {
    // A sub-popup that closes while its menu stays open (the pointer went back to that menu)
    // leaves the prompt to the item now under the pointer.
    const QList<QMenu*> menus = findChildren<QMenu*>();
    const bool anotherOpen = std::any_of(menus.begin(), menus.end(), [menu](const QMenu* other) {
        return other != menu && other->isVisible();
    });
    if (!anotherOpen) {
        ShowIdlePrompt();
    }
}

void CMainFrame::ShowMenuItemPrompt(const QMenu& menu, const QPoint& position) {
    const QAction* action = menu.actionAt(position);
    if (!action || action->isSeparator()) {
        return;
    }
    // The item's own prompt, or a blank pane for one without (a sub-popup, Circuit Info).
    ShowPrompt(action->statusTip());
}

void CMainFrame::ShowIdlePrompt() {
    ShowPrompt(LoadResourceString(StrIdlePrompt));
}

void CMainFrame::UpdateIndicators() {
    for (QLabel* pane : m_indicators) {
        const int indicator = pane->property("indicator").toInt();
        const bool on = (indicator == StrIndicatorCaps && m_lockKeys->CapsLock()) ||
                        (indicator == StrIndicatorNum && m_lockKeys->NumLock()) ||
                        (indicator == StrIndicatorScroll && m_lockKeys->ScrollLock());
        pane->setText(on ? LoadResourceString(indicator) : QString());
    }
}

void CMainFrame::UpdateWindowList() {
    qDeleteAll(m_windowListActions);
    m_windowListActions.clear();
    const QList<QMdiSubWindow*> windows = m_mdiArea->subWindowList();
    if (windows.isEmpty()) {
        return;
    }
    const TCommandHandler handler = [this](int command) { OnCommand(command); };
    m_windowListActions.append(m_windowMenu->addSeparator());
    for (int i = 0; i < windows.size() && i < kMaxListedWindows; ++i) {
        QAction* entry = CreateCommandAction(
            CmdFirstWindow + i, NumberedEntry(i, windows[i]->windowTitle()), m_windowMenu, handler);
        entry->setCheckable(true);
        entry->setChecked(windows[i] == m_mdiArea->currentSubWindow());
        m_windowMenu->addAction(entry);
        m_windowListActions.append(entry);
    }
}

void CMainFrame::OnWindowArrange() {
    // Minimized windows in rows along the bottom edge, left to right.
    const QRect area = m_mdiArea->viewport()->rect();
    int x = 0;
    int bottom = area.bottom() + 1;
    int rowHeight = 0;
    for (QMdiSubWindow* window : m_mdiArea->subWindowList()) {
        if (!window->isMinimized()) {
            continue;
        }
        if (x > 0 && x + window->width() > area.width()) {
            x = 0;
            bottom -= rowHeight;
            rowHeight = 0;
        }
        window->move(x, bottom - window->height());
        x += window->width();
        rowHeight = std::max(rowHeight, window->height());
    }
}
