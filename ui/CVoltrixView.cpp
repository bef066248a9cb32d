#include "CVoltrixView.h"

#include "CVoltrixDoc.h"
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
    connect(&document, &CVoltrixDoc::Changed, this, &CVoltrixView::OnUpdate);
    connect(&document, &CVoltrixDoc::AreaChanged, this,
            [this](const QRect& area) { update(area); });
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
    return std::optional<TViewEditor>(std::in_place, *m_document->GetCircuit(),
                                      m_document->Surface(), m_document->Index(),
                                      m_document->Boxes(), m_appTitle);
}

void CVoltrixView::Present(const TViewEditor& editor) {
    const TChangedArea& changed = editor.Changed();
    if (changed.whole) {
        m_document->PresentAllViews();
        return;
    }
    if (changed.Empty()) {
        return;
    }
    m_document->PresentArea(QRect(changed.left, changed.top, changed.right - changed.left,
                                  changed.bottom - changed.top));
}

void CVoltrixView::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::RightButton) {
        OpenContextMenu(point);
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
    const QPoint point = event->position().toPoint();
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
    const QPoint point = event->position().toPoint();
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
    const std::unique_ptr<QMenu> menu(CreatePopupMenu(kContextMenu, ContextPopupAt(point), this,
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
    m_document->RedrawAllViews();
}

void CVoltrixView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_document) {
        m_document->RedrawAllViews();
    }
}
