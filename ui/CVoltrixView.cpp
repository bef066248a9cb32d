#include "CVoltrixView.h"

#include "CVoltrixDoc.h"
#include "CommandTable.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

#include <utility>

CVoltrixView::CVoltrixView(CVoltrixDoc& document, QWidget* parent)
    : QWidget(parent), m_document(&document) {
    // Every pixel comes from the picture, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    connect(&document, &CVoltrixDoc::Changed, this, &CVoltrixView::OnUpdate);
    document.AddView();
}

CVoltrixView::~CVoltrixView() {
    Detach();
}

void CVoltrixView::OnUpdate() {
    update();
}

void CVoltrixView::Detach() {
    CVoltrixDoc* document = std::exchange(m_document, nullptr);
    if (!document) {
        return;
    }
    disconnect(document, nullptr, this, nullptr);
    document->RemoveView();
}

bool CVoltrixView::OnCommand(int command) {
    return RunCommand(command, TCommandTargets{.view = this});
}

void CVoltrixView::OnInsertGate(int /*kind*/) {}

void CVoltrixView::OnInsertInput(int /*index*/) {}

void CVoltrixView::OnLink() {}

void CVoltrixView::OnDelete() {}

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
    m_document->CoverView(width(), height());
    m_document->UpdateAllViews();
}

void CVoltrixView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_document) {
        m_document->UpdateAllViews();
    }
}
