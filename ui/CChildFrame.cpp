#include "CChildFrame.h"

#include "CVoltrixDoc.h"
#include "CVoltrixView.h"
#include "PictureImages.h"

#include <QCloseEvent>

CChildFrame::CChildFrame(CVoltrixDoc& document, QWidget* parent)
    : QMdiSubWindow(parent), m_view(new CVoltrixView(document)) {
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

void CChildFrame::OnCompile() {}

void CChildFrame::OnRun() {}

void CChildFrame::OnStepOver() {}

void CChildFrame::OnInitialize() {}

void CChildFrame::OnRefresh() {}

void CChildFrame::OnSelectAll() {}

void CChildFrame::OnCircuitInfo() {}

void CChildFrame::OnInsertLink() {}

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
