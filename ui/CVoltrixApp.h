#pragma once

#include "CLastFolder.h"
#include "CRecentFileList.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class CMainFrame;
class CVoltrixDoc;
class QPrinter;
class TMessageBoxes;
class TPathDialogs;

// The application: its documents, the main window, the recent-file list and the application's
// own commands. Message boxes and file dialogs go through the interfaces it is given, so tests
// can answer them. It hears from its documents through their signals: a new path goes on the
// recent-file list, and a document whose last window closed is dropped.
class CVoltrixApp : public QObject {
    Q_OBJECT

public:
    static constexpr const char* kSettingsOrganisation = "Local AppWizard-Generated Applications";
    static constexpr const char* kSettingsApplication = "Voltrix";

    CVoltrixApp(TMessageBoxes& boxes, TPathDialogs& paths,
                const QString& settingsOrganisation = QString::fromLatin1(kSettingsOrganisation),
                const QString& settingsApplication = QString::fromLatin1(kSettingsApplication));
    ~CVoltrixApp() override;

    // Start-up: the recent-file list, the main window, then a new circuit when no file is
    // given or each given file opened, and the main window shown maximized. Fails (the program
    // ends) when none of the given files opens.
    bool InitInstance(const QStringList& files);

    CMainFrame* GetMainFrame() const { return m_mainFrame.get(); }
    TMessageBoxes& MessageBoxes() const { return m_boxes; }
    CRecentFileList& RecentFiles() { return m_recentFiles; }
    const std::vector<std::unique_ptr<CVoltrixDoc>>& Documents() const { return m_documents; }

    // The application's commands (rows of the command table).
    void OnFileNew();
    void OnFileOpen();
    void OnOpenRecentFile(int index);
    void OnFilePrintSetup();
    void OnAppAbout();

    // A new untitled circuit in a window of its own.
    CVoltrixDoc* NewDocument();
    // Opens the file in a new circuit window, or activates the window of the document that
    // has it open already. Null when the file cannot be opened (the user has been told why).
    CVoltrixDoc* OpenDocumentFile(const QString& path);
    CVoltrixDoc* FindDocument(const QString& path) const;

    // Asks about every circuit with unsaved changes, the active one first; whether the main
    // window may close (not when a save on Yes failed or was cancelled).
    bool SaveAllModified();
    // Closes every circuit window without asking.
    void CloseAllDocuments();

private:
    CVoltrixDoc& Adopt(std::unique_ptr<CVoltrixDoc> document);
    void Drop(CVoltrixDoc& document);
    void AddToRecentFileList(const QString& path);
    QString NextUntitledTitle() const;

    TMessageBoxes& m_boxes;
    TPathDialogs& m_paths;
    CRecentFileList m_recentFiles;
    CLastFolder m_lastFolder;
    std::unique_ptr<CMainFrame> m_mainFrame;
    std::vector<std::unique_ptr<CVoltrixDoc>> m_documents;
    std::unique_ptr<QPrinter> m_printer;
};
