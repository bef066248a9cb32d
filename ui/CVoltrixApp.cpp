/*
 * Creates, opens, finds and drops circuits, and keeps the main window and the recent-file list in
 * step with them. A new or opened document is filled first, then adopted (signals connected,
 * ownership moved into m_documents), and given its window last. From then on the document reports
 * back through signals: PathChanged feeds the recent-file list and the last folder, and
 * LastViewClosed erases the document. Closing the main window asks SaveAllModified first, which
 * walks the same list.
 */
#include "CVoltrixApp.h"

#include "CAboutDlg.h"
#include "CChildFrame.h"
#include "CMainFrame.h"
#include "CVoltrixDoc.h"
#include "CommandIds.h"
#include "FilePaths.h"
#include "Resources.h"
#include "TPathDialogs.h"

#include <QFileInfo>
#include <QPageSetupDialog>
#include <QPrinter>

#include <algorithm>

CVoltrixApp::CVoltrixApp(TMessageBoxes& boxes, TPathDialogs& paths,
                         const QString& settingsOrganisation, const QString& settingsApplication)
    : m_boxes(boxes), m_paths(paths),
      m_recentFiles(settingsOrganisation, settingsApplication, kMaxRecentFiles) {}

// The order matters. The windows go first, while the documents they count themselves out of still
// exist. Left to the members' own order, the documents would be destroyed before the main window,
// because they are declared after it.
CVoltrixApp::~CVoltrixApp() {
    CloseAllDocuments();
    m_mainFrame.reset();
    m_documents.clear();
}

bool CVoltrixApp::InitInstance(const QStringList& files) {
    m_recentFiles.Load();
    m_mainFrame =
        std::make_unique<CMainFrame>(*this, m_boxes, [this] { return SaveAllModified(); });
    connect(m_mainFrame.get(), &CMainFrame::FilesDropped, this, [this](const QStringList& files) {
        for (const QString& file : files) {
            OpenDocumentFile(file);
        }
    });
    m_mainFrame->UpdateRecentFileMenu(m_recentFiles.Paths());
    if (files.isEmpty()) {
        if (!NewDocument()) {
            return false;
        }
    } else {
        bool opened = false;
        for (const QString& file : files) {
            // The call stands left of the || so that it runs for each file. The other way round,
            // the first file that opened would keep the rest from being opened.
            opened = OpenDocumentFile(file) != nullptr || opened;
        }
        if (!opened) {
            return false;
        }
    }
    m_mainFrame->showMaximized();
    return true;
}

void CVoltrixApp::OnFileNew() {
    NewDocument();
}

void CVoltrixApp::OnFileOpen() {
    const QString path = m_paths.AskOpenPath(m_lastFolder.Path());
    if (path.isEmpty()) {
        return;
    }
    OpenDocumentFile(path);
}

void CVoltrixApp::OnOpenRecentFile(int index) {
    const QStringList& paths = m_recentFiles.Paths();
    if (index < 0 || index >= paths.size()) {
        return;
    }
    // A copy, because opening the file adds to the recent-file list and Remove below changes it.
    const QString path = paths[index];
    // An entry goes only when its file is gone. A file that exists but cannot be read stays on the
    // list.
    if (!OpenDocumentFile(path) && !QFileInfo::exists(path)) {
        m_recentFiles.Remove(path);
        m_mainFrame->UpdateRecentFileMenu(m_recentFiles.Paths());
    }
}

void CVoltrixApp::OnFilePrintSetup() {
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>();
    }
    QPageSetupDialog dialog(m_printer.get(), m_mainFrame.get());
    dialog.exec();
}

void CVoltrixApp::OnAppAbout() {
    CAboutDlg dialog(m_mainFrame.get());
    dialog.exec();
}

CVoltrixDoc* CVoltrixApp::NewDocument() {
    auto document = std::make_unique<CVoltrixDoc>(m_boxes, m_paths, m_lastFolder);
    // The document is not in m_documents yet, so the search for a free title does not meet the
    // document it is for.
    document->SetTitle(NextUntitledTitle());
    if (!document->OnNewDocument()) {
        return nullptr;
    }
    CVoltrixDoc& created = Adopt(std::move(document));
    m_mainFrame->CreateFrame(created);
    return &created;
}

CVoltrixDoc* CVoltrixApp::OpenDocumentFile(const QString& path) {
    const QString absolute = CleanAbsolutePath(path);
    if (CVoltrixDoc* open = FindDocument(absolute)) {
        m_mainFrame->ActivateDocument(*open);
        AddToRecentFileList(open->GetPathName());
        return open;
    }
    auto document = std::make_unique<CVoltrixDoc>(m_boxes, m_paths, m_lastFolder);
    if (!document->OnOpenDocument(absolute)) {
        return nullptr;
    }
    CVoltrixDoc& opened = Adopt(std::move(document));
    // Must follow Adopt, which connects PathChanged. Set earlier, the path would reach no one and
    // the file would miss the recent-file list.
    opened.SetPathName(absolute);
    m_mainFrame->CreateFrame(opened);
    return &opened;
}

CVoltrixDoc& CVoltrixApp::Adopt(std::unique_ptr<CVoltrixDoc> document) {
    CVoltrixDoc& adopted = *document;
    connect(&adopted, &CVoltrixDoc::PathChanged, this, &CVoltrixApp::AddToRecentFileList);
    // Drop destroys the document while its own signal is still being delivered, which works
    // because RemoveView touches nothing after emitting it.
    connect(&adopted, &CVoltrixDoc::LastViewClosed, this, [this, &adopted] { Drop(adopted); });
    m_documents.push_back(std::move(document));
    return adopted;
}

void CVoltrixApp::Drop(CVoltrixDoc& document) {
    const auto found =
        std::find_if(m_documents.begin(), m_documents.end(),
                     [&document](const auto& owned) { return owned.get() == &document; });
    if (found != m_documents.end()) {
        m_documents.erase(found);
    }
}

CVoltrixDoc* CVoltrixApp::FindDocument(const QString& path) const {
    const QString wanted = FileIdentity(path);
    for (const auto& document : m_documents) {
        if (!document->GetPathName().isEmpty() && FileIdentity(document->GetPathName()) == wanted) {
            return document.get();
        }
    }
    return nullptr;
}

bool CVoltrixApp::SaveAllModified() {
    std::vector<CVoltrixDoc*> order;
    if (CChildFrame* active = m_mainFrame ? m_mainFrame->GetActiveFrame() : nullptr) {
        // With A, B and C open and B active, the order is B, A, C.
        order.push_back(active->GetDocument());
    }
    for (const auto& document : m_documents) {
        if (std::find(order.begin(), order.end(), document.get()) == order.end()) {
            order.push_back(document.get());
        }
    }
    for (CVoltrixDoc* document : order) {
        // A document without a view has no window to bring forward, so it is passed over.
        if (document->ViewCount() == 0) {
            continue;
        }
        // Show the circuit that the question is about.
        m_mainFrame->ActivateDocument(*document);
        if (!document->SaveModifiedCircuit()) {
            return false;
        }
    }
    return true;
}

void CVoltrixApp::CloseAllDocuments() {
    if (m_mainFrame) {
        m_mainFrame->CloseAllFrames();
    }
}

void CVoltrixApp::AddToRecentFileList(const QString& path) {
    m_recentFiles.Add(path);
    m_lastFolder.Remember(path);
    if (m_mainFrame) {
        m_mainFrame->UpdateRecentFileMenu(m_recentFiles.Paths());
    }
}

QString CVoltrixApp::NextUntitledTitle() const {
    // "Untitled", then "Untitled 2", "Untitled 3"...: the lowest number no open circuit uses.
    const QString base = DocumentString(DocNewName);
    for (int number = 1;; ++number) {
        const QString title = number == 1 ? base : QStringLiteral("%1 %2").arg(base).arg(number);
        const bool used =
            std::any_of(m_documents.begin(), m_documents.end(), [&title](const auto& document) {
                // A circuit with a path does not use up a title, even if its file is named like
                // one. With "Untitled" and "Untitled 3" open, the result is "Untitled 2".
                return document->GetPathName().isEmpty() && document->GetTitle() == title;
            });
        if (!used) {
            return title;
        }
    }
}
