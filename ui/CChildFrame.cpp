#include "CChildFrame.h"

#include "BuildMessages.h"
#include "CVoltrixDoc.h"
#include "CVoltrixView.h"
#include "CircuitDrawing.h"
#include "CommandIds.h"
#include "CompileCheck.h"
#include "LinkDrawing.h"
#include "PictureImages.h"
#include "Resources.h"
#include "TCircuit.h"
#include "TCircuitInfoDlg.h"
#include "TCompileErrorsDlg.h"
#include "TDialogRunner.h"
#include "TInsertLinkDlg.h"
#include "TMessageBoxes.h"

#include <QCloseEvent>

CChildFrame::CChildFrame(CVoltrixDoc& document, QWidget* parent)
    : QMdiSubWindow(parent), m_view(new CVoltrixView(document)),
      m_dialogRunner(&ModalDialogRunner()) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(ApplicationIcon());
    setWidget(m_view);
}

CVoltrixDoc* CChildFrame::GetDocument() const {
    return m_view->GetDocument();
}

void CChildFrame::CloseWithoutAsking() {
    m_asksBeforeClosing = false;
    close();
}

void CChildFrame::OnFileSave() {
    if (CVoltrixDoc* document = GetDocument()) {
        document->DoFileSave();
    }
}

void CChildFrame::OnFileSaveAs() {
    if (CVoltrixDoc* document = GetDocument()) {
        document->DoSaveAs();
    }
}

TCircuit* CChildFrame::Circuit() const {
    CVoltrixDoc* document = GetDocument();
    return document ? document->GetCircuit() : nullptr;
}

TCircuit* CChildFrame::BuildCircuit() const {
    CVoltrixDoc* document = GetDocument();
    if (!document) {
        return nullptr;
    }
    TCircuit* circuit = document->GetCircuit();
    if (!circuit) {
        ShowBuildError(*document, kNoActiveCircuitMessage);
    }
    return circuit;
}

void CChildFrame::ShowBuildError(CVoltrixDoc& document, const char* text) const {
    document.Boxes().Show(text, kBuildErrorCaption, TBoxIcon::Stop, TBoxButtons::Ok);
}

void CChildFrame::ShowNote(CVoltrixDoc& document, const std::string& text) const {
    document.Boxes().Show(text, LoadResourceString(StrAppName).toStdString(), TBoxIcon::None,
                          TBoxButtons::Ok);
}

void CChildFrame::Redraw(CVoltrixDoc& document, TCircuit& circuit,
                         const std::function<void()>& change) const {
    TSurface& surface = m_view->Surface();
    drawing::EraseAll(circuit, surface, document.Index());
    change();
    drawing::DrawAll(circuit, surface, document.Index());
    document.PresentDrawnAll(surface);
}

void CChildFrame::OnCompile() {
    TCircuit* circuit = BuildCircuit();
    if (!circuit) {
        return;
    }
    CVoltrixDoc& document = *GetDocument();
    switch (CompileCircuit(*circuit)) {
    case TCompileOutcome::NoInputs:
        ShowNote(document, kNoInputsMessage);
        return;
    case TCompileOutcome::Faults: {
        // The faults are listed; the picture stays as it is.
        TCompileErrorsDlg dialog(*circuit, window());
        m_dialogRunner->Run(dialog);
        return;
    }
    case TCompileOutcome::Passed:
        break;
    }
    // The check left the circuit reset and compiled: its pictures are drawn afresh.
    Redraw(document, *circuit, [] {});
}

void CChildFrame::OnRun() {
    TCircuit* circuit = BuildCircuit();
    if (!circuit) {
        return;
    }
    CVoltrixDoc& document = *GetDocument();
    if (circuit->GetCompiled() == 0) {
        ShowBuildError(document, kNotCompiledMessage);
        return;
    }
    // An edit since the last Compile may have brought a fault that leaves m_compiled alone.
    circuit->CheckIntegrity();
    if (circuit->GetErrorCount() != 0) {
        ShowBuildError(document, kStructureErrorsMessage);
        return;
    }
    int unknownGates = 0;
    Redraw(document, *circuit, [circuit, &unknownGates] { unknownGates = RunCircuit(*circuit); });
    if (unknownGates > 0) {
        ShowNote(document, UnevaluatedGatesMessage(unknownGates));
    }
}

void CChildFrame::OnStepOver() {
    TCircuit* circuit = Circuit();
    if (!circuit) {
        return;
    }
    CVoltrixDoc& document = *GetDocument();
    const TStepOver step = ChooseStepOver(*circuit);
    if (step.choice.status == TStepStatus::NotCompiled) {
        ShowBuildError(document, kNotCompiledMessage);
        return;
    }
    if (step.choice.status != TStepStatus::Ready) {
        if (const char* message = StepRefusalMessage(step.choice.status)) {
            ShowNote(document, message);
        }
        return;
    }
    TSurface& surface = m_view->Surface();
    drawing::StepAndRedraw(*circuit, surface, step);
    document.PresentDrawnAll(surface);
}

void CChildFrame::OnInitialize() {
    TCircuit* circuit = Circuit();
    if (!circuit) {
        return;
    }
    CVoltrixDoc& document = *GetDocument();
    Redraw(document, *circuit, [circuit] { circuit->Reset(); });
}

void CChildFrame::OnRefresh() {
    TCircuit* circuit = Circuit();
    if (!circuit) {
        return;
    }
    // Redraws from a white background: erasing a link paints its route white, which can cut
    // into another line that shares those pixels, and only a white start clears what is left.
    CVoltrixDoc& document = *GetDocument();
    drawing::RepaintAll(*circuit, m_view->Surface(), document.Index());
    document.PresentDrawnAll(m_view->Surface());
}

void CChildFrame::OnSelectAll() {
    TCircuit* circuit = Circuit();
    if (!circuit) {
        return;
    }
    CVoltrixDoc& document = *GetDocument();
    // An element that is selected already stays selected and shown selected: selecting it
    // once more would turn its picture back.
    drawing::SelectAll(*circuit, m_view->Surface(), document.Index());
    document.PresentDrawnAll(m_view->Surface());
}

void CChildFrame::OnCircuitInfo() {
    TCircuit* circuit = Circuit();
    if (!circuit) {
        return;
    }
    CVoltrixDoc& document = *GetDocument();
    TCircuitInfoDlg dialog(*circuit, document.Boxes(), window());
    m_dialogRunner->Run(dialog);
}

void CChildFrame::OnInsertLink() {
    TCircuit* circuit = Circuit();
    if (!circuit) {
        return;
    }
    CVoltrixDoc& document = *GetDocument();
    TSurface& surface = m_view->Surface();
    TInsertLinkDlg dialog(*circuit, surface, document.Index(), document.Boxes(), window());
    connect(&dialog, &TInsertLinkDlg::SurfaceDrawn, &document,
            [&document, &surface] { document.PresentDrawnAll(surface); });
    if (m_dialogRunner->Run(dialog) == QDialog::Accepted || dialog.LinksMade() == 0) {
        return;
    }
    // Cancelled after making links: the window shows the circuit as a repaint draws it, the
    // new links still without their ends until the next layout.
    document.UpdateAllViews();
}

void CChildFrame::closeEvent(QCloseEvent* event) {
    CVoltrixDoc* document = GetDocument();
    // Only the last window on a circuit closes the circuit, so only that one asks.
    const bool lastWindow = document && document->ViewCount() == 1;
    if (lastWindow && m_asksBeforeClosing && !document->SaveModifiedCircuit()) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
    if (!event->isAccepted()) {
        return;
    }
    m_view->Detach();
    emit Closed();
}
