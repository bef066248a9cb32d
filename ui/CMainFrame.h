#pragma once

#include <QList>
#include <QMainWindow>

class CChildFrame;
class CLockKeyTracker;
class CVoltrixApp;
class CVoltrixView;
class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;

// The main window: the menus of resource 128 (no circuit window active) or 129 (one is), the
// toolbar, the status bar with its prompts and lock indicators, and the area holding the
// circuit windows. Every command of menus, toolbar and keys arrives at OnCommand.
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
    void AddChildFrame(CChildFrame& frame);
    void ActivateFrame(CChildFrame& frame);

    // Carries out a command of the menus, toolbar or keys: the application's and the window
    // commands here, the rest in the active circuit window.
    void OnCommand(int command);

    // The message pane's text.
    QString StatusText() const;
    // The text an indicator pane (59137 CAP, 59138 NUM, 59139 SCRL) shows now: its name
    // while its lock is on, nothing while it is off.
    QString IndicatorText(int indicator) const;

    // Brings the menus, title and enabled commands up to date with the active window.
    void UpdateFrame();
    void UpdateFrameTitle();
    // "Logical Circuit Simulator", with the active circuit's title added.
    QString FrameTitle() const;
    void UpdateRecentFileMenu();
    void UpdateCommandUi();

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    QMenu* createPopupMenu() override;

private:
    void CreateBars();
    void ShowMenus(const QList<QMenu*>& menus);
    void OnWindowActivated();
    void ShowPrompt(const QString& text);
    void ShowIdlePrompt();
    void UpdateIndicators();
    void UpdateWindowList();
    void ArrangeIcons();
    void OnHelp();
    bool IsCommandEnabled(int command) const;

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
    bool m_titleCorrectionQueued = false;
    int m_titleCorrections = 0;
};
