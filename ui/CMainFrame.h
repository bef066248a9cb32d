#pragma once

#include <QList>
#include <QMainWindow>
#include <QPointer>

class CChildFrame;
class CLockKeyTracker;
class CVoltrixApp;
class CVoltrixDoc;
class CVoltrixView;
class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;

// The main window: the menus of resource 128 (no circuit window active) or 129 (one is), the
// toolbar, the status bar with its prompts and lock indicators, and the area holding the
// circuit windows, which it makes, titles and arranges. Every command of menus, toolbar and
// keys arrives at OnCommand and goes where the command table says.
class CMainFrame : public QMainWindow {
    Q_OBJECT

public:
    explicit CMainFrame(CVoltrixApp& app);
    ~CMainFrame() override;

    QMdiArea* MdiArea() const { return m_mdiArea; }
    QToolBar* ToolBar() const { return m_toolBar; }
    // The active circuit window (the one that kept the focus while a dialog is up); null when
    // no circuit window is open.
    CChildFrame* GetActiveFrame() const;
    CVoltrixView* GetActiveView() const;
    // A further window on the document, maximized and active.
    CChildFrame* CreateFrame(CVoltrixDoc& document);
    void ActivateFrame(CChildFrame& frame);
    // Activates the first window on the document.
    void ActivateDocument(const CVoltrixDoc& document);
    // The windows on the document, in the order they were made.
    QList<CChildFrame*> FramesOf(const CVoltrixDoc& document) const;
    // Closes every circuit window without asking.
    void CloseAllFrames();

    // Carries out a command of the menus, toolbar or keys through its row of the command
    // table: on the application, here, or on the active circuit window or its view. Nothing
    // happens when no row takes it, or when it needs a circuit window and none is open.
    void OnCommand(int command);

    // The main window's commands (rows of the command table).
    void OnAppExit();
    void OnHelp();
    void OnViewToolbar();
    void OnViewStatusBar();
    void OnWindowNew();
    void OnWindowCascade();
    void OnWindowTile();
    void OnWindowArrange();
    // Activates window `index` of the Window menu's list.
    void OnWindowList(int index);

    // The message pane's text.
    QString StatusText() const;
    // The text an indicator pane (59137 CAP, 59138 NUM, 59139 SCRL) shows now: its name
    // while its lock is on, nothing while it is off.
    QString IndicatorText(int indicator) const;

    void UpdateFrameTitle();
    // Each circuit window's title: its document's title, with ":1", ":2"... while the document
    // has several windows.
    void UpdateWindowTitles();
    // "Logical Circuit Simulator", with the active circuit's title added.
    QString FrameTitle() const;
    void UpdateRecentFileMenu();
    void UpdateCommandUi();

    // The size of a circuit window that is neither maximized nor minimized, until the user
    // gives it another: two thirds of the area's width and height.
    QSize NormalFrameSize() const;
    // How far each window of a cascade lies below and right of the one before: a title bar.
    int CascadeStep() const;

signals:
    // The message pane now shows this text.
    void PromptShown(const QString& text);

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    QMenu* createPopupMenu() override;

private:
    void CreateBars();
    void ShowMenus(const QList<QMenu*>& menus);
    // Brings the menus, title and enabled commands up to date with the active window.
    void OnWindowActivated();
    void OnFrameClosed();
    void ShowPrompt(const QString& text);
    void ShowIdlePrompt();
    void OnMenuHidden(const QMenu* menu);
    void ShowMenuItemPrompt(const QMenu& menu, const QPoint& position);
    void UpdateIndicators();
    void UpdateWindowList();
    bool IsCommandEnabled(int command) const;
    // Where the window made as number `index` (from 0) lies when it is neither maximized nor
    // minimized, until the user moves it: the normal size, staggered as in a cascade.
    QRect NormalFrameGeometry(int index) const;
    // Gives the windows made before the main window was on the screen the places they would
    // have had if it had been; maximized ones keep their state and get them for when they
    // are restored.
    void PlaceStartupFrames();

    CVoltrixApp& m_app;
    QMdiArea* m_mdiArea;
    QToolBar* m_toolBar = nullptr;
    QLabel* m_messagePane = nullptr;
    QList<QLabel*> m_indicators;
    CLockKeyTracker* m_lockKeys;
    QList<QMenu*> m_mainMenus;
    QList<QMenu*> m_circuitMenus;
    const QList<QMenu*>* m_shownMenus = nullptr;
    QAction* m_recentPlaceholder = nullptr;
    QList<QAction*> m_recentActions;
    QMenu* m_windowMenu = nullptr;
    QList<QAction*> m_windowListActions;
    // The windows made while the area had no size yet, and whether it has one now.
    QList<QPointer<CChildFrame>> m_startupFrames;
    bool m_framesPlacedOnScreen = false;
    bool m_titleCorrectionQueued = false;
    int m_titleCorrections = 0;
};
