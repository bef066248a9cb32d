/*
 * Keeps one circuit together with its file path, title, edit history and saved flag, and tells the
 * windows what to draw again. Saving runs through SaveTo, which writes first and takes on the new
 * path only after the write succeeded. Undo, redo, cut and paste change the circuit and pass the
 * touched rectangle to RepaintEveryView. A view that drew on its own picture reports through
 * PresentDrawn or PresentDrawnAll instead, so that it is not drawn twice.
 */
#include "CVoltrixDoc.h"

#include "CLastFolder.h"
#include "CircuitFile.h"
#include "CircuitReader.h"
#include "CommandIds.h"
#include "FilePaths.h"
#include "Resources.h"
#include "TCircuit.h"
#include "TMessageBoxes.h"
#include "TPathDialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cassert>

namespace {

const char* const kSaveQuestion =
    "Circuit has been modified. Do you want to save changes before closing?";
const char* const kSaveQuestionCaption = "File Save Confirmation";

// Gives the path in the platform's 8-bit file-name encoding; toStdString on the QString itself
// would give UTF-8 on any platform.
std::string LocalPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

} // namespace

CVoltrixDoc::CVoltrixDoc(TMessageBoxes& boxes, TPathDialogs& paths, const CLastFolder& lastFolder)
    : m_boxes(boxes), m_paths(paths), m_lastFolder(lastFolder) {}

CVoltrixDoc::~CVoltrixDoc() = default;

bool CVoltrixDoc::OnNewDocument() {
    m_circuit = std::make_unique<TCircuit>();
    m_circuit->SetSaved(1);
    m_history.Attach(*m_circuit);
    UpdateAllViews();
    return true;
}

bool CVoltrixDoc::OnOpenDocument(const QString& path) {
    // Read into a circuit of its own, so that a failed load leaves the document's present circuit
    // and history as they were.
    auto circuit = std::make_unique<TCircuit>();
    TFileError error;
    if (!LoadMappedFromFile(*circuit, LocalPath(path), &error)) {
        ReportError(QStringLiteral("The circuit could not be opened."), error.Text());
        return false;
    }
    m_circuit = std::move(circuit);
    m_circuit->SetSaved(1);
    m_history.Attach(*m_circuit);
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
    // Reached only after a successful write. The flag and the history are marked together, because
    // the saved flag follows the history through later undo and redo.
    m_circuit->SetSaved(1);
    m_history.MarkSaved();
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
        suggestion = QDir(m_lastFolder.Path()).filePath(m_title + DocumentString(DocExtension));
    }
    const QString path = m_paths.AskSavePath(suggestion);
    // An empty path is a cancelled dialog. The false travels up through DoFileSave and
    // SaveModifiedCircuit and stops the close.
    if (path.isEmpty()) {
        return false;
    }
    return SaveTo(path);
}

bool CVoltrixDoc::SaveTo(const QString& path) {
    const QString absolute = CleanAbsolutePath(path);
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
    const int answer =
        m_boxes.Show(kSaveQuestion, kSaveQuestionCaption, TBoxIcon::Question, TBoxButtons::YesNo);
    // Any answer but Yes lets the close go on without saving.
    if (answer != BoxYes) {
        return true;
    }
    return DoFileSave();
}

void CVoltrixDoc::SetCircuit(std::unique_ptr<TCircuit> circuit) {
    // The history lets go of the old circuit before the assignment below destroys it.
    m_history.Detach();
    m_circuit = std::move(circuit);
    if (m_circuit) {
        m_history.Attach(*m_circuit);
    }
    UpdateAllViews();
}

TEditHistory::TOutcome CVoltrixDoc::Undo() {
    TEditHistory::TOutcome outcome = m_history.Undo();
    if (outcome.done) {
        RepaintEveryView(outcome.area);
    }
    return outcome;
}

TEditHistory::TOutcome CVoltrixDoc::Redo() {
    TEditHistory::TOutcome outcome = m_history.Redo();
    if (outcome.done) {
        RepaintEveryView(outcome.area);
    }
    return outcome;
}

std::string CVoltrixDoc::CopySelection() const {
    return m_circuit ? SelectedPieceText(*m_circuit, m_title.toStdString()) : std::string();
}

std::string CVoltrixDoc::CutSelection() {
    if (!m_circuit) {
        return {};
    }
    // The :: is needed: inside the class the bare name finds this method, not the free function.
    const TCutOutcome cut = ::CutSelection(*m_circuit, &m_history, m_title.toStdString());
    RepaintEveryView(cut.area);
    return cut.text;
}

TPasteOutcome CVoltrixDoc::Paste(const std::string& text, const TPiecePoint* at, int offset) {
    if (!m_circuit) {
        return {};
    }
    TPasteOutcome pasted = PasteText(*m_circuit, &m_history, text, at, offset);
    if (pasted.result == TPasteOutcome::Refused) {
        m_boxes.Show(pasted.refusal, LoadResourceString(StrAppName).toStdString(), TBoxIcon::Error,
                     TBoxButtons::Ok);
    }
    RepaintEveryView(pasted.area);
    return pasted;
}

void CVoltrixDoc::RepaintEveryView(const TPixelRect& area) {
    // An empty area sends no signal. The null picture tells the views that none of them has drawn
    // the change yet, so all of them do.
    if (!area.Empty()) {
        emit Drawn(nullptr, area, false);
    }
}

void CVoltrixDoc::SetPathName(const QString& path) {
    m_pathName = CleanAbsolutePath(path);
    // Sent before the title changes, so a listener that reads GetTitle here still gets the old
    // one.
    emit PathChanged(m_pathName);
    SetTitle(QFileInfo(m_pathName).fileName());
}

void CVoltrixDoc::SetTitle(const QString& title) {
    m_title = title;
    emit TitleChanged();
}

void CVoltrixDoc::UpdateAllViews() {
    RedrawAllViews();
}

void CVoltrixDoc::RedrawAllViews() {
    emit RedrawRequested();
}

void CVoltrixDoc::PresentDrawn(const TSurface& drawnOn, const TPixelRect& area) {
    // The surface's address is what lets the view that drew it recognise its own picture in
    // OnDrawn.
    emit Drawn(&drawnOn, area, false);
}

// A picture drawn all over may have come with a new selection (Select All).
void CVoltrixDoc::PresentDrawnAll(const TSurface& drawnOn) {
    m_history.WholeDrawn();
    // The rectangle is left empty because receivers go by `whole` and do not read it.
    emit Drawn(&drawnOn, TPixelRect{}, true);
}

void CVoltrixDoc::AddView() {
    ++m_viewCount;
}

void CVoltrixDoc::RemoveView() {
    // Calls must pair with AddView; one too many would take the count below zero and announce the
    // last close again.
    assert(m_viewCount > 0);
    if (--m_viewCount > 0) {
        return;
    }
    // The last thing done here: the owner may destroy the document on hearing it.
    emit LastViewClosed();
}

void CVoltrixDoc::ReportError(const QString& what, const std::string& reason) const {
    const std::string text = what.toStdString() + "\n\n" + reason;
    m_boxes.Show(text, LoadResourceString(StrAppName).toStdString(), TBoxIcon::Error,
                 TBoxButtons::Ok);
}
