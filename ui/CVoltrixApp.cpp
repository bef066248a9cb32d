#include "CVoltrixApp.h"

#include "CAboutDlg.h"
#include "CChildFrame.h"
#include "CMainFrame.h"
#include "CVoltrixDoc.h"
#include "CVoltrixView.h"
#include "CommandIds.h"
#include "Resources.h"
#include "TPathDialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QPageSetupDialog>
#include <QPrinter>

#include <algorithm>
#include <cassert>

CVoltrixApp* CVoltrixApp::s_instance = nullptr;

namespace {

// Two spellings of one file compare equal: symbolic links and "..", once the file exists.
QString FileIdentity(const QString& path) {
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

} // namespace

CVoltrixApp::CVoltrixApp(TMessageBoxes& boxes, TPathDialogs& paths,
                         const QString& settingsOrganisation, const QString& settingsApplication)
    : m_boxes(boxes), m_paths(paths),
      m_recentFiles(settingsOrganisation, settingsApplication, kMaxRecentFiles) {
    assert(!s_instance);
    s_instance = this;
}

CVoltrixApp::~CVoltrixApp() {
    CloseAllDocuments();
    m_mainFrame.reset();
    m_documents.clear();
    s_instance = nullptr;
}

CVoltrixApp* CVoltrixApp::Instance() {
    return s_instance;
}

bool CVoltrixApp::InitInstance(const QStringList& files) {
    m_recentFiles.Load();
    m_mainFrame = std::make_unique<CMainFrame>(*this);
    m_mainFrame->UpdateRecentFileMenu();
    if (files.isEmpty()) {
        if (!OnFileNew()) {
            return false;
        }
    } else {
        bool opened = false;
        for (const QString& file : files) {
            opened = OpenDocumentFile(file) != nullptr || opened;
        }
        if (!opened) {
            return false;
        }
    }
    m_mainFrame->showMaximized();
    return true;
}

CVoltrixDoc* CVoltrixApp::OnFileNew() {
    auto document = std::make_unique<CVoltrixDoc>(*this);
    document->SetTitle(NextUntitledTitle());
    if (!document->OnNewDocument()) {
        return nullptr;
    }
    CVoltrixDoc& created = Adopt(std::move(document));
    CreateNewFrame(created);
    return &created;
}

CVoltrixDoc* CVoltrixApp::OnFileOpen() {
    const QString path = m_paths.AskOpenPath(LastDirectory());
    if (path.isEmpty()) {
        return nullptr;
    }
    return OpenDocumentFile(path);
}

void CVoltrixApp::OnOpenRecentFile(int index) {
    const QStringList& paths = m_recentFiles.Paths();
    if (index < 0 || index >= paths.size()) {
        return;
    }
    const QString path = paths[index];
    if (!OpenDocumentFile(path) && !QFileInfo::exists(path)) {
        m_recentFiles.Remove(path);
        m_mainFrame->UpdateRecentFileMenu();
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

CVoltrixDoc* CVoltrixApp::OpenDocumentFile(const QString& path) {
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (CVoltrixDoc* open = FindDocument(absolute)) {
        ActivateDocument(*open);
        AddToRecentFileList(open->GetPathName());
        return open;
    }
    auto document = std::make_unique<CVoltrixDoc>(*this);
    if (!document->OnOpenDocument(absolute)) {
        return nullptr;
    }
    document->SetPathName(absolute);
    m_lastDirectory = QFileInfo(absolute).absolutePath();
    CVoltrixDoc& opened = Adopt(std::move(document));
    CreateNewFrame(opened);
    return &opened;
}

CChildFrame* CVoltrixApp::CreateNewFrame(CVoltrixDoc& document) {
    auto* frame = new CChildFrame(*this, document);
    UpdateFrameTitles(document);
    m_mainFrame->AddChildFrame(*frame);
    return frame;
}

CVoltrixDoc& CVoltrixApp::Adopt(std::unique_ptr<CVoltrixDoc> document) {
    CVoltrixDoc& adopted = *document;
    connect(&adopted, &CVoltrixDoc::TitleChanged, this,
            [this, &adopted] { UpdateFrameTitles(adopted); });
    m_documents.push_back(std::move(document));
    return adopted;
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
        order.push_back(active->GetDocument());
    }
    for (const auto& document : m_documents) {
        if (std::find(order.begin(), order.end(), document.get()) == order.end()) {
            order.push_back(document.get());
        }
    }
    for (CVoltrixDoc* document : order) {
        if (document->Views().empty()) {
            continue;
        }
        // Show the circuit that the question is about.
        ActivateDocument(*document);
        if (!document->SaveModifiedCircuit()) {
            return false;
        }
    }
    return true;
}

void CVoltrixApp::CloseAllDocuments() {
    if (!m_mainFrame) {
        return;
    }
    m_closingAll = true;
    for (QMdiSubWindow* window : m_mainFrame->MdiArea()->subWindowList()) {
        window->close();
    }
    m_closingAll = false;
}

void CVoltrixApp::DetachView(CVoltrixDoc& document, CVoltrixView& view) {
    document.RemoveView(view);
    if (!document.Views().empty()) {
        UpdateFrameTitles(document);
        return;
    }
    const auto found =
        std::find_if(m_documents.begin(), m_documents.end(),
                     [&document](const auto& owned) { return owned.get() == &document; });
    if (found != m_documents.end()) {
        m_documents.erase(found);
    }
    if (m_mainFrame) {
        m_mainFrame->UpdateFrame();
    }
}

void CVoltrixApp::AddToRecentFileList(const QString& path) {
    m_recentFiles.Add(path);
    m_lastDirectory = QFileInfo(path).absolutePath();
    if (m_mainFrame) {
        m_mainFrame->UpdateRecentFileMenu();
    }
}

QString CVoltrixApp::LastDirectory() const {
    return m_lastDirectory.isEmpty() ? QDir::currentPath() : m_lastDirectory;
}

QString CVoltrixApp::NextUntitledTitle() const {
    // "Untitled", then "Untitled 2", "Untitled 3"...: the lowest number no open circuit uses.
    const QString base = DocumentString(DocNewName);
    for (int number = 1;; ++number) {
        const QString title = number == 1 ? base : QStringLiteral("%1 %2").arg(base).arg(number);
        const bool used =
            std::any_of(m_documents.begin(), m_documents.end(), [&title](const auto& document) {
                return document->GetPathName().isEmpty() && document->GetTitle() == title;
            });
        if (!used) {
            return title;
        }
    }
}

void CVoltrixApp::UpdateFrameTitles(CVoltrixDoc& document) {
    // "name" for a circuit in one window, "name:1", "name:2"... when it has several.
    const std::vector<CVoltrixView*>& views = document.Views();
    for (std::size_t i = 0; i < views.size(); ++i) {
        CChildFrame* frame = views[i]->GetParentFrame();
        if (!frame) {
            continue;
        }
        QString title = document.GetTitle();
        if (views.size() > 1) {
            title += QStringLiteral(":%1").arg(i + 1);
        }
        frame->setWindowTitle(title);
    }
    if (m_mainFrame) {
        m_mainFrame->UpdateFrameTitle();
    }
}

void CVoltrixApp::ActivateDocument(CVoltrixDoc& document) {
    if (document.Views().empty()) {
        return;
    }
    if (CChildFrame* frame = document.Views().front()->GetParentFrame()) {
        m_mainFrame->ActivateFrame(*frame);
    }
}
