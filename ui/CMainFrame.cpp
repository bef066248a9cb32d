/*
 * Assembles the main window and passes work between it and its parts. The constructor needs a
 * fixed order: the circuit windows come first, then the menus, then the bars, because CreateBars
 * watches the menus CreateMenus made and UpdateCommandUi reads from both. Later, signals from the
 * circuit windows refresh menus, title and command states, status tips go to the message pane, and
 * dropped files leave through a signal. FrameTitle works the main title out afresh at each call,
 * so changeEvent can compare against it and undo titles written by Qt.
 */
#include "CMainFrame.h"

#include "CChildFrame.h"
#include "CCircuitWindows.h"
#include "CLockIndicators.h"
#include "CRecentFileMenu.h"
#include "CStatusPrompts.h"
#include "CVoltrixDoc.h"
#include "CVoltrixView.h"
#include "CWindowPlacement.h"
#include "CommandActions.h"
#include "CommandIds.h"
#include "PictureImages.h"
#include "Resources.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMdiArea>
#include <QMenu>
#include <QMimeData>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QWindow>

#include <utility>

namespace {

// Gives the local paths among the dragged URLs in their order, and an empty list for null data or
// data without URLs. Two files and a web link give two paths. Both drag handlers use it, so they
// agree on what counts as a file.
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

} // namespace

// m_windows is built from *m_mdiArea, so m_mdiArea must stay declared before it in the class:
// members are initialised in declaration order.
CMainFrame::CMainFrame(CVoltrixApp& app, TMessageBoxes& boxes, TCloseQuestion mayClose)
    : m_app(app), m_boxes(boxes), m_mayClose(std::move(mayClose)), m_mdiArea(new QMdiArea(this)),
      m_windows(new CCircuitWindows(
          *m_mdiArea, [this](int command) { OnCommand(command); }, this)) {
    setWindowTitle(LoadResourceString(StrMainTitle));
    setWindowIcon(ApplicationIcon());
    setAcceptDrops(true);
    setCentralWidget(m_mdiArea);
    CreateMenus();
    CreateBars();
    // Connected only after both Create calls, since OnWindowActivated reaches m_recentFiles and
    // m_toolBar through UpdateCommandUi.
    connect(m_windows, &CCircuitWindows::ActiveWindowChanged, this, &CMainFrame::OnWindowActivated);
    connect(m_windows, &CCircuitWindows::TitlesChanged, this, &CMainFrame::UpdateFrameTitle);
    UpdateCommandUi();
}

// Defined here and not in the header, where CRecentFileMenu is only declared: the unique_ptr needs
// the complete type to delete it.
CMainFrame::~CMainFrame() = default;

void CMainFrame::CreateBars() {
    const TCommandHandler handler = [this](int command) { OnCommand(command); };
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("toolbar"));
    m_toolBar->setIconSize(QSize(24, 24));
    m_toolBar->setAllowedAreas(Qt::AllToolBarAreas);
    AddToolbarButtons(*m_toolBar, kMainResource, handler);
    addToolBar(Qt::TopToolBarArea, m_toolBar);

    m_prompts = new CStatusPrompts(*this, *statusBar());
    connect(m_prompts, &CStatusPrompts::PromptShown, this, &CMainFrame::PromptShown);
    m_indicators = new CLockIndicators(*this, *statusBar());
    // A closed menu leaves the idle prompt behind, as leaving a button does; the pointer on an
    // item shows the item's prompt, greyed items included.
    for (const QList<QMenu*>* menus : {&m_mainMenus, &m_circuitMenus}) {
        for (QMenu* menu : *menus) {
            m_prompts->WatchMenu(*menu);
            // The search goes down through all levels but leaves out the menu itself, which is why
            // that one is watched separately.
            for (QMenu* popup : menu->findChildren<QMenu*>()) {
                m_prompts->WatchMenu(*popup);
            }
        }
    }
    // Buttons without a prompt must still blank the message pane while the pointer is on them.
    for (QAction* action : m_toolBar->actions()) {
        // Actions without a command number are left out.
        if (QWidget* button = m_toolBar->widgetForAction(action); button && CommandOf(action)) {
            m_prompts->WatchButton(*button);
        }
    }
    m_prompts->ShowIdlePrompt();
}

CChildFrame* CMainFrame::GetActiveFrame() const {
    return m_windows->Active();
}

CVoltrixView* CMainFrame::GetActiveView() const {
    CChildFrame* frame = GetActiveFrame();
    return frame ? frame->GetActiveView() : nullptr;
}

CChildFrame* CMainFrame::CreateFrame(CVoltrixDoc& document) {
    auto* frame = new CChildFrame(document);
    // A change of zoom shows in the message pane for a moment.
    connect(frame->GetActiveView(), &CVoltrixView::ZoomShown, this, [this](const QString& text) {
        m_prompts->OnStatusTip(text);
        // With m_prompts as its context, the timer's call is dropped if that object is gone by
        // then.
        QTimer::singleShot(2000, m_prompts, [prompts = m_prompts, text] {
            // Only this zoom text may be cleared. If another text replaces it after one second,
            // the first timer leaves that one alone, and a second zoom's own timer clears it at
            // three seconds.
            if (prompts->Text() == text) {
                prompts->ShowIdlePrompt();
            }
        });
    });
    m_windows->Add(*frame);
    return frame;
}

void CMainFrame::ActivateFrame(CChildFrame& frame) {
    m_windows->Activate(frame);
}

void CMainFrame::ActivateDocument(const CVoltrixDoc& document) {
    m_windows->ActivateDocument(document);
}

QList<CChildFrame*> CMainFrame::FramesOf(const CVoltrixDoc& document) const {
    return m_windows->FramesOf(document);
}

void CMainFrame::CloseAllFrames() {
    m_windows->CloseAll();
}

QSize CMainFrame::NormalFrameSize() const {
    return m_windows->Placement().NormalSize();
}

int CMainFrame::CascadeStep() const {
    return m_windows->Placement().CascadeStep();
}

QString CMainFrame::StatusText() const {
    return m_prompts->Text();
}

QString CMainFrame::IndicatorText(int indicator) const {
    return m_indicators->Text(indicator);
}

void CMainFrame::UpdateRecentFileMenu(const QStringList& paths) {
    m_recentFiles->Show(paths);
}

QString CMainFrame::FrameTitle() const {
    const QString title = LoadResourceString(StrMainTitle);
    CChildFrame* frame = GetActiveFrame();
    if (!frame) {
        return title;
    }
    // A maximized document window gives up its caption: it follows the main title in brackets.
    if (frame->isMaximized()) {
        // The window's own title carries the window number, the document's title below does not:
        // the second window on a document "A" gives "[A:2]" when maximized and plain "A"
        // otherwise.
        return title + QStringLiteral(" - [") + frame->windowTitle() + QLatin1Char(']');
    }
    return title + QStringLiteral(" - ") + frame->GetDocument()->GetTitle();
}

void CMainFrame::UpdateFrameTitle() {
    // A title set on purpose gives changeEvent a fresh allowance of corrections.
    m_titleCorrections = 0;
    setWindowTitle(FrameTitle());
}

void CMainFrame::UpdateWindowTitles() {
    m_windows->UpdateTitles();
}

void CMainFrame::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // This also ends the chain for our own setWindowTitle calls, which arrive here again with the
    // title already matching.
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

bool CMainFrame::event(QEvent* event) {
    if (event->type() != QEvent::StatusTip) {
        return QMainWindow::event(event);
    }
    // QMainWindow would show the tip as a temporary status bar message, which covers the message
    // pane; taking the event here keeps the text in the pane.
    m_prompts->OnStatusTip(static_cast<QStatusTipEvent*>(event)->tip());
    return true;
}

void CMainFrame::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The native window handle can be null until the platform window exists. A show event comes
    // with each showing, so this call can be repeated.
    if (windowHandle()) {
        m_windows->Placement().WatchFirstExpose(*windowHandle());
    }
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // The question comes before any circuit window closes, so a refusal leaves them all open. With
    // no question set, the window closes without asking.
    if (m_mayClose && !m_mayClose()) {
        event->ignore();
        return;
    }
    CloseAllFrames();
    QMainWindow::closeEvent(event);
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    // A drag without a local file stays unaccepted, so Qt delivers no drop for it.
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
    emit FilesDropped(files);
}

QMenu* CMainFrame::createPopupMenu() {
    // No menu of bars on a right click beside the toolbar.
    return nullptr;
}
