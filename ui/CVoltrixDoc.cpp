#include "CVoltrixDoc.h"

#include "CVoltrixApp.h"
#include "CVoltrixView.h"
#include "CircuitDrawing.h"
#include "CircuitFile.h"
#include "CommandIds.h"
#include "Resources.h"
#include "TCircuit.h"
#include "TMessageBoxes.h"
#include "TPathDialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

const char* const kSaveQuestion =
    "Circuit has been modified. Do you want to save changes before closing?";
const char* const kSaveQuestionCaption = "File Save Confirmation";

std::string LocalPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

} // namespace

CVoltrixDoc::CVoltrixDoc(CVoltrixApp& app) : m_app(app) {}

CVoltrixDoc::~CVoltrixDoc() = default;

bool CVoltrixDoc::OnNewDocument() {
    m_circuit = std::make_unique<TCircuit>();
    m_circuit->SetSaved(1);
    UpdateAllViews();
    return true;
}

bool CVoltrixDoc::OnOpenDocument(const QString& path) {
    auto circuit = std::make_unique<TCircuit>();
    TFileError error;
    if (!LoadFromFile(*circuit, LocalPath(path), &error)) {
        ReportError(QStringLiteral("The circuit could not be opened."), error.Text());
        return false;
    }
    m_circuit = std::move(circuit);
    m_circuit->SetSaved(1);
    UpdateAllViews();
    return true;
}

bool CVoltrixDoc::OnSaveDocument(const QString& path) {
    if (!m_circuit) {
        m_circuit = std::make_unique<TCircuit>();
    }
    TFileError error;
    if (!SaveToFile(*m_circuit, LocalPath(path), &error)) {
        ReportError(QStringLiteral("The circuit could not be saved."), error.Text());
        return false;
    }
    m_circuit->SetSaved(1);
    return true;
}

bool CVoltrixDoc::DoFileSave() {
    if (m_pathName.isEmpty()) {
        return DoSaveAs();
    }
    return SaveTo(m_pathName);
}

bool CVoltrixDoc::DoSaveAs() {
    QString suggestion = m_pathName;
    if (suggestion.isEmpty()) {
        suggestion = QDir(m_app.LastDirectory()).filePath(m_title + DocumentString(DocExtension));
    }
    const QString path = m_app.PathDialogs().AskSavePath(suggestion);
    if (path.isEmpty()) {
        return false;
    }
    return SaveTo(path);
}

bool CVoltrixDoc::SaveTo(const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (!OnSaveDocument(absolute)) {
        return false;
    }
    SetPathName(absolute);
    return true;
}

bool CVoltrixDoc::SaveModifiedCircuit() {
    if (!m_circuit || m_circuit->GetSaved()) {
        return true;
    }
    const int answer = m_app.MessageBoxes().Show(kSaveQuestion, kSaveQuestionCaption,
                                                 TBoxIcon::Question, TBoxButtons::YesNo);
    if (answer != BoxYes) {
        return true;
    }
    return DoFileSave();
}

void CVoltrixDoc::SetCircuit(std::unique_ptr<TCircuit> circuit) {
    m_circuit = std::move(circuit);
    UpdateAllViews();
}

void CVoltrixDoc::SetPathName(const QString& path) {
    m_pathName = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    m_app.AddToRecentFileList(m_pathName);
    SetTitle(QFileInfo(m_pathName).fileName());
}

void CVoltrixDoc::SetTitle(const QString& title) {
    m_title = title;
    emit TitleChanged();
}

void CVoltrixDoc::UpdateAllViews() {
    m_rebuildPending = true;
    for (CVoltrixView* view : m_views) {
        view->OnUpdate();
    }
}

void CVoltrixDoc::PresentAllViews() {
    for (CVoltrixView* view : m_views) {
        view->update();
    }
}

void CVoltrixDoc::RebuildSurface() {
    CoverViews();
    m_rebuildPending = false;
    if (m_circuit) {
        drawing::EraseAll(*m_circuit, m_surface);
        drawing::DrawAll(*m_circuit, m_surface);
    }
}

void CVoltrixDoc::CoverViews() {
    int width = m_surface.Width();
    int height = m_surface.Height();
    for (const CVoltrixView* view : m_views) {
        width = std::max(width, view->width());
        height = std::max(height, view->height());
    }
    if (width == m_surface.Width() && height == m_surface.Height()) {
        return;
    }
    // Elements that lay beyond the old edges were clipped: draw the whole circuit again.
    m_surface.Resize(width, height);
    m_rebuildPending = true;
}

void CVoltrixDoc::AddView(CVoltrixView& view) {
    m_views.push_back(&view);
}

void CVoltrixDoc::RemoveView(CVoltrixView& view) {
    m_views.erase(std::remove(m_views.begin(), m_views.end(), &view), m_views.end());
}

void CVoltrixDoc::ReportError(const QString& what, const std::string& reason) const {
    const std::string text = what.toStdString() + "\n\n" + reason;
    m_app.MessageBoxes().Show(text, LoadResourceString(StrAppName).toStdString(), TBoxIcon::Error,
                              TBoxButtons::Ok);
}
