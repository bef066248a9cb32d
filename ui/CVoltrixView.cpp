#include "CVoltrixView.h"

#include "CChildFrame.h"
#include "CVoltrixApp.h"
#include "CVoltrixDoc.h"
#include "CommandIds.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

CVoltrixView::CVoltrixView(CVoltrixApp& app, CVoltrixDoc& document, QWidget* parent)
    : QWidget(parent), m_app(app), m_document(&document) {
    // Every pixel comes from the picture, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    document.AddView(*this);
}

CVoltrixView::~CVoltrixView() {
    Detach();
}

CChildFrame* CVoltrixView::GetParentFrame() const {
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (auto* frame = qobject_cast<CChildFrame*>(w)) {
            return frame;
        }
    }
    return nullptr;
}

void CVoltrixView::OnUpdate() {
    update();
}

void CVoltrixView::Detach() {
    CVoltrixDoc* document = m_document;
    if (!document) {
        return;
    }
    m_document = nullptr;
    m_app.DetachView(*document, *this);
}

bool CVoltrixView::OnCommand(int command) {
    switch (command) {
    case CmdInputTrue:
    case CmdInputFalse:
    case CmdGateAnd:
    case CmdGateOr:
    case CmdGateNand:
    case CmdGateNor:
    case CmdGateNot:
    case CmdGateXor:
    case CmdGateBuffer:
    case CmdGateEquivalence:
    case CmdLink:
    case CmdDelete:
        // Placing, linking and deleting arrive with the view's mouse handling.
        return true;
    default:
        return false;
    }
}

void CVoltrixView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect area = event->rect();
    if (!m_document) {
        painter.fillRect(area, Qt::white);
        return;
    }
    if (m_document->RebuildPending()) {
        m_document->RebuildSurface();
    }
    const TSurface& surface = m_document->Surface();
    // The surface's pixels as they are, without a copy; 0x00RRGGBB is RGB32's layout.
    const QImage picture(reinterpret_cast<const uchar*>(surface.Data()), surface.Width(),
                         surface.Height(), surface.Width() * 4, QImage::Format_RGB32);
    // One picture pixel per logical pixel: at a whole-number device pixel ratio each becomes a
    // square of device pixels, never a blend.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QRect shown = area.intersected(picture.rect());
    if (!shown.isEmpty()) {
        painter.drawImage(shown.topLeft(), picture, shown);
    }
    for (const QRect& rest : QRegion(area).subtracted(QRegion(picture.rect()))) {
        painter.fillRect(rest, Qt::white);
    }
}

void CVoltrixView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!m_document) {
        return;
    }
    m_document->CoverViews();
    m_document->UpdateAllViews();
}

void CVoltrixView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_document) {
        m_document->UpdateAllViews();
    }
}
