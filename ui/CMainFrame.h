#pragma once

#include <QList>
#include <QMainWindow>
#include <QStringList>

#include <functional>
#include <memory>

class CChildFrame;
class CCircuitWindows;
class CLockIndicators;
class CRecentFileMenu;
class CStatusPrompts;
class CVoltrixApp;
class CVoltrixDoc;
class CVoltrixView;
class QMdiArea;
class QMenu;
class QToolBar;
class TMessageBoxes;

// The main window: the menus of resource 128 (no circuit window active) or 129 (one is), the
// toolbar, the status bar, and the area holding the circuit windows. It owns a part for each
// of its jobs and hears from them through their signals: the circuit windows with their titles
// and Window menu list (CCircuitWindows, which leaves where they lie to CWindowPlacement), the
// File menu's recent files (CRecentFileMenu), the message pane's prompts (CStatusPrompts) and
// the lock indicators (CLockIndicators). Every command of menus, toolbar and keys arrives at
// OnCommand and goes where the command table says (CMainFrameCommands.cpp).
class CMainFrame : public QMainWindow {
    Q_OBJECT

public:
    // Whether the main window may close now (the unsaved circuits have been asked about).
    using TCloseQuestion = std::function<bool()>;

    // The application's commands go to `app`, which the main window hands on to the command
    // table and never calls itself; Help's note goes through `boxes`, and `mayClose` is asked
    // before the window closes.
    CMainFrame(CVoltrixApp& app, TMessageBoxes& boxes, TCloseQuestion mayClose);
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
    // The File menu's recent files, most recent first.
    void UpdateRecentFileMenu(const QStringList& paths);
    void UpdateCommandUi();

    // The size of a circuit window that is neither maximized nor minimized, until the user
    // gives it another: two thirds of the area's width and height.
    QSize NormalFrameSize() const;
    // How far each window of a cascade lies below and right of the one before: a title bar.
    int CascadeStep() const;

signals:
    // The message pane now shows this text.
    void PromptShown(const QString& text);
    // Files were dropped on the window, to be opened in this order.
    void FilesDropped(const QStringList& files);

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    QMenu* createPopupMenu() override;

private:
    void CreateMenus();
    void CreateBars();
    void ShowMenus(const QList<QMenu*>& menus);
    // Brings the menus, title and enabled commands up to date with the active window.
    void OnWindowActivated();
    bool IsCommandEnabled(int command) const;

    CVoltrixApp& m_app;
    TMessageBoxes& m_boxes;
    TCloseQuestion m_mayClose;
    QMdiArea* m_mdiArea;
    CCircuitWindows* m_windows;
    QToolBar* m_toolBar = nullptr;
    CStatusPrompts* m_prompts = nullptr;
    CLockIndicators* m_indicators = nullptr;
    QList<QMenu*> m_mainMenus;
    QList<QMenu*> m_circuitMenus;
    const QList<QMenu*>* m_shownMenus = nullptr;
    std::unique_ptr<CRecentFileMenu> m_recentFiles;
    bool m_titleCorrectionQueued = false;
    int m_titleCorrections = 0;
};
