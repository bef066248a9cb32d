#include "CVoltrixView.h"

#include "CVoltrixDoc.h"
#include "CircuitDrawing.h"
#include "CommandActions.h"
#include "CommandIds.h"
#include "CommandTable.h"
#include "ElementEdits.h"
#include "GateKind.h"
#include "Resources.h"
#include "TCircuit.h"
#include "TViewEditor.h"

#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <memory>
#include <utility>

CVoltrixView::CVoltrixView(CVoltrixDoc& document, QWidget* parent)
    : QWidget(parent), m_document(&document),
      m_appTitle(LoadResourceString(StrAppName).toStdString()) {
    // Every pixel comes from the picture, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    // Every motion is seen, so that the last pointer position is known.
    setMouseTracking(true);
    connect(&document, &CVoltrixDoc::RedrawRequested, this, [this] {
        m_rebuildPending = true;
        update();
    });
    connect(&document, &CVoltrixDoc::Drawn, this, &CVoltrixView::OnDrawn);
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

TCircuit& CVoltrixView::CircuitToArm() {
    if (!m_document->GetCircuit()) {
        m_document->SetCircuit(std::make_unique<TCircuit>());
    }
    return *m_document->GetCircuit();
}

void CVoltrixView::OnInsertGate(int kind) {
    if (!m_document) {
        return;
    }
    ArmPlacement(CircuitToArm(), kind);
}

void CVoltrixView::OnInsertInput(int index) {
    if (!m_document) {
        return;
    }
    ArmPlacement(CircuitToArm(), index == 0 ? kPlaceTrueInput : kPlaceFalseInput);
}

void CVoltrixView::OnLink() {
    if (!m_document || !m_document->GetCircuit()) {
        return;
    }
    ArmLinkMode(*m_document->GetCircuit());
}

void CVoltrixView::OnDelete() {
    std::optional<TViewEditor> editor = Editor();
    if (!editor) {
        return;
    }
    editor->Delete();
    Present(*editor);
}

int CVoltrixView::ContextPopupAt(const QPoint& point) const {
    const TCircuit* circuit = m_document ? m_document->GetCircuit() : nullptr;
    if (!circuit) {
        return 0;
    }
    return ::ContextPopupAt(*circuit, point.x(), point.y());
}

std::optional<TViewEditor> CVoltrixView::Editor() {
    if (!m_document || !m_document->GetCircuit()) {
        return std::nullopt;
    }
    // The edit draws on this view's picture, which must show the circuit first.
    if (m_rebuildPending) {
        RebuildSurface();
    }
    return std::optional<TViewEditor>(std::in_place, *m_document->GetCircuit(), m_surface,
                                      m_document->Index(), m_document->Boxes(), m_appTitle);
}

void CVoltrixView::Present(const TViewEditor& editor) {
    const TChangedArea& changed = editor.Changed();
    if (changed.whole) {
        m_document->PresentDrawnAll(m_surface);
        return;
    }
    if (changed.Empty()) {
        return;
    }
    m_document->PresentDrawn(
        m_surface, TPixelRect{changed.left, changed.top, changed.right - 1, changed.bottom - 1});
}

QRect CVoltrixView::WidgetRect(const TPixelRect& area) const {
    return QRect(QPoint(area.left - m_surface.OriginX(), area.top - m_surface.OriginY()),
                 QPoint(area.right - m_surface.OriginX(), area.bottom - m_surface.OriginY()));
}

void CVoltrixView::OnDrawn(const TSurface* drawnOn, const TPixelRect& area, bool whole) {
    if (drawnOn == &m_surface || m_rebuildPending) {
        if (whole) {
            update();
        } else {
            update(WidgetRect(area));
        }
        return;
    }
    TCircuit* circuit = m_document ? m_document->GetCircuit() : nullptr;
    if (!circuit) {
        return;
    }
    // Another picture changed: the same part of this one is drawn afresh.
    const TPixelRect shown{m_surface.OriginX(), m_surface.OriginY(),
                           m_surface.OriginX() + m_surface.Width() - 1,
                           m_surface.OriginY() + m_surface.Height() - 1};
    drawing::RepaintRect(*circuit, m_surface, m_document->Index(), whole ? shown : area);
    if (whole) {
        update();
    } else {
        update(WidgetRect(area));
    }
}

void CVoltrixView::RebuildSurface() {
    m_rebuildPending = false;
    if (!m_document) {
        return;
    }
    m_document->CountRebuild();
    if (TCircuit* circuit = m_document->GetCircuit()) {
        drawing::RepaintAll(*circuit, m_surface, m_document->Index());
    }
}

void CVoltrixView::CoverView(int width, int height) {
    width = std::max(width, m_surface.Width());
    height = std::max(height, m_surface.Height());
    if (width == m_surface.Width() && height == m_surface.Height()) {
        return;
    }
    // Elements that lay beyond the old edges were clipped: draw the whole circuit again.
    m_surface.Resize(width, height);
    m_rebuildPending = true;
}

void CVoltrixView::SetOrigin(int x, int y) {
    m_surface.SetOrigin(x, y);
    m_rebuildPending = true;
    update();
}

QPoint CVoltrixView::SchematicPoint(const QPoint& widgetPoint) const {
    return widgetPoint + QPoint(m_surface.OriginX(), m_surface.OriginY());
}

void CVoltrixView::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    const QPoint point = SchematicPoint(event->position().toPoint());
    if (event->button() == Qt::RightButton) {
        OpenContextMenu(event->position().toPoint());
        return;
    }
    if (event->button() != Qt::LeftButton) {
        return;
    }
    // Qt keeps sending this view the mouse until the button comes up, so a release outside
    // the window still ends the gesture.
    std::optional<TViewEditor> editor = Editor();
    if (!editor) {
        return;
    }
    editor->Press(point.x(), point.y(), event->modifiers().testFlag(Qt::ShiftModifier));
    Present(*editor);
}

void CVoltrixView::mouseMoveEvent(QMouseEvent* event) {
    QWidget::mouseMoveEvent(event);
    std::optional<TViewEditor> editor = Editor();
    if (!editor) {
        return;
    }
    const QPoint point = SchematicPoint(event->position().toPoint());
    editor->Motion(point.x(), point.y(), event->buttons().testFlag(Qt::LeftButton));
    Present(*editor);
}

void CVoltrixView::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton) {
        return;
    }
    std::optional<TViewEditor> editor = Editor();
    if (!editor) {
        return;
    }
    const QPoint point = SchematicPoint(event->position().toPoint());
    editor->Release(point.x(), point.y());
    Present(*editor);
}

void CVoltrixView::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click is not a press of its own.
    event->accept();
}

void CVoltrixView::keyPressEvent(QKeyEvent* event) {
    int dx = 0;
    int dy = 0;
    switch (event->key()) {
    case Qt::Key_Delete:
        event->accept();
        OnDelete();
        return;
    case Qt::Key_Left:
        dx = -kKeyMoveStep;
        break;
    case Qt::Key_Right:
        dx = kKeyMoveStep;
        break;
    case Qt::Key_Up:
        dy = -kKeyMoveStep;
        break;
    case Qt::Key_Down:
        dy = kKeyMoveStep;
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    std::optional<TViewEditor> editor = Editor();
    if (!editor) {
        return;
    }
    editor->MoveSelection(dx, dy);
    Present(*editor);
}

void CVoltrixView::OpenContextMenu(const QPoint& point) {
    const std::unique_ptr<QMenu> menu(CreatePopupMenu(kContextMenu,
                                                      ContextPopupAt(SchematicPoint(point)), this,
                                                      [this](int command) { OnCommand(command); }));
    menu->exec(mapToGlobal(point));
}

void CVoltrixView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect area = event->rect();
    if (!m_document) {
        painter.fillRect(area, Qt::white);
        return;
    }
    if (m_rebuildPending) {
        RebuildSurface();
    }
    const TSurface& surface = m_surface;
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
    CoverView(width(), height());
    m_rebuildPending = true;
}

void CVoltrixView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_rebuildPending = true;
}
