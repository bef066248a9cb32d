#pragma once

#include "CRecentFileList.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class CChildFrame;
class CMainFrame;
class CVoltrixDoc;
class CVoltrixView;
class QPrinter;
class TMessageBoxes;
class TPathDialogs;

// The application: its documents and their windows, the main window, the recent-file list
// and the application's own commands. Message boxes and file dialogs go through the
// interfaces it is given, so tests can answer them.
class CVoltrixApp : public QObject {
    Q_OBJECT

public:
    static constexpr const char* kSettingsOrganisation = "Local AppWizard-Generated Applications";
    static constexpr const char* kSettingsApplication = "Voltrix";

    CVoltrixApp(TMessageBoxes& boxes, TPathDialogs& paths,
                const QString& settingsOrganisation = QString::fromLatin1(kSettingsOrganisation),
                const QString& settingsApplication = QString::fromLatin1(kSettingsApplication));
    ~CVoltrixApp() override;

    // The one application object of the program while it lives; null before and after.
    static CVoltrixApp* Instance();

    // Start-up: the recent-file list, the main window, then a new circuit when no file is
    // given or each given file opened, and the main window shown maximized. Fails (the program
    // ends) when none of the given files opens.
    bool InitInstance(const QStringList& files);

    CMainFrame* GetMainFrame() const { return m_mainFrame.get(); }
    TMessageBoxes& MessageBoxes() const { return m_boxes; }
    TPathDialogs& PathDialogs() const { return m_paths; }
    CRecentFileList& RecentFiles() { return m_recentFiles; }
    const std::vector<std::unique_ptr<CVoltrixDoc>>& Documents() const { return m_documents; }

    // The application's commands.
    CVoltrixDoc* OnFileNew();
    CVoltrixDoc* OnFileOpen();
    void OnOpenRecentFile(int index);
    void OnFilePrintSetup();
    void OnAppAbout();

    // Opens the file in a new circuit window, or activates the window of the document that
    // has it open already. Null when the file cannot be opened (the user has been told why).
    CVoltrixDoc* OpenDocumentFile(const QString& path);
    // A further window on the document, maximized and active.
    CChildFrame* CreateNewFrame(CVoltrixDoc& document);
    CVoltrixDoc* FindDocument(const QString& path) const;

    // Asks about every circuit with unsaved changes, the active one first; whether the main
    // window may close (not when a save on Yes failed or was cancelled).
    bool SaveAllModified();
    // Closes every circuit window without asking.
    void CloseAllDocuments();
    bool IsClosingAll() const { return m_closingAll; }

    // A view leaves its document; the document goes with its last view.
    void DetachView(CVoltrixDoc& document, CVoltrixView& view);

    void AddToRecentFileList(const QString& path);
    // Where the open and save dialogs start: the folder of the last file used.
    QString LastDirectory() const;

private:
    CVoltrixDoc& Adopt(std::unique_ptr<CVoltrixDoc> document);
    QString NextUntitledTitle() const;
    void UpdateFrameTitles(CVoltrixDoc& document);
    void ActivateDocument(CVoltrixDoc& document);

    static CVoltrixApp* s_instance;

    TMessageBoxes& m_boxes;
    TPathDialogs& m_paths;
    CRecentFileList m_recentFiles;
    std::unique_ptr<CMainFrame> m_mainFrame;
    std::vector<std::unique_ptr<CVoltrixDoc>> m_documents;
    std::unique_ptr<QPrinter> m_printer;
    QString m_lastDirectory;
    bool m_closingAll = false;
};
