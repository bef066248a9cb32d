#include "CChildFrame.h"

#include "CVoltrixApp.h"
#include "CVoltrixDoc.h"
#include "CVoltrixView.h"
#include "CommandIds.h"
#include "PictureImages.h"

#include <QCloseEvent>

CChildFrame::CChildFrame(CVoltrixApp& app, CVoltrixDoc& document, QWidget* parent)
    : QMdiSubWindow(parent), m_app(app), m_view(new CVoltrixView(app, document)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(ApplicationIcon());
    setWidget(m_view);
}

CVoltrixDoc* CChildFrame::GetDocument() const {
    return m_view->GetDocument();
}

bool CChildFrame::OnCommand(int command) {
    CVoltrixDoc* document = GetDocument();
    if (!document) {
        return false;
    }
    if (m_view->OnCommand(command)) {
        return true;
    }
    switch (command) {
    case CmdFileSave:
        document->DoFileSave();
        return true;
    case CmdFileSaveAs:
        document->DoSaveAs();
        return true;
    case CmdWindowNew:
        m_app.CreateNewFrame(*document);
        return true;
    case CmdCompile:
    case CmdRun:
    case CmdStepOver:
    case CmdInitialize:
    case CmdRefresh:
    case CmdSelectAll:
    case CmdCircuitInfo:
    case CmdInsertLink:
        // The Build and Tools commands arrive with the circuit editing.
        return true;
    default:
        return false;
    }
}

void CChildFrame::closeEvent(QCloseEvent* event) {
    CVoltrixDoc* document = GetDocument();
    // Only the last window on a circuit closes the circuit, so only that one asks.
    const bool lastWindow = document && document->Views().size() == 1;
    if (lastWindow && !m_app.IsClosingAll() && !document->SaveModifiedCircuit()) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
    if (event->isAccepted()) {
        m_view->Detach();
    }
}
