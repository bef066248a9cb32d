#include "TInsertLinkDlg.h"

#include "CircuitDrawing.h"
#include "ConnectionRules.h"
#include "GateDrawing.h"
#include "PictureImages.h"
#include "TCircuit.h"
#include "TEditHistory.h"
#include "TMessageBoxes.h"

#include <QListWidget>
#include <QPushButton>

#include <algorithm>
#include <tuple>
#include <vector>

namespace {

using K = TControlKind;
using D = TInsertLinkDlg;

// Template 175: the source and target lists with their pictures in one frame, the links list
// in another, the three buttons below.
constexpr TControlTemplate kTemplate[] = {
    {K::DefaultButton, D::kOk, "OK", 61, 250, 50, 14},
    {K::Button, D::kCancel, "Cancel", 146, 250, 50, 14},
    {K::Button, D::kInsertButton, "Insert Link", 234, 250, 50, 14},
    {K::ListBox, D::kSourceList, nullptr, 29, 35, 72, 90},
    {K::ListBox, D::kTargetList, nullptr, 177, 35, 72, 90},
    {K::ListBox, D::kLinkList, nullptr, 29, 150, 285, 81},
    {K::Picture, D::kSourcePicture, nullptr, 110, 76, 59, 48},
    {K::Picture, D::kTargetPicture, nullptr, 257, 77, 59, 48},
    {K::CentredText, D::kNoNumber, "Source Component", 29, 20, 72, 8},
    {K::CentredText, D::kNoNumber, "Target Component", 177, 20, 72, 8},
    {K::Frame, D::kNoNumber, nullptr, 17, 13, 312, 122},
    {K::Frame, D::kNoNumber, nullptr, 17, 142, 312, 98},
};

const char* const kLinkWords = " : establishes a connection between ";

// One line of the links list with what orders it: gate links before input links, then the
// numbers the line shows, compared as numbers, so that the order is the sorted list's while
// the numbers have two digits and stays numeric past them.
struct TLinkLine {
    int family; // 0 gate link, 1 input link
    int id;
    int sourceId;
    int targetId;
    const void* link;
    QString text;

    auto Key() const { return std::tie(family, id, sourceId, targetId); }
};

// "Input Link00 : establishes a connection between Input00 and Gate01": links and their
// ends named by identifier - 1.
template <class L>
TLinkLine LinkLine(const L& link, int family, const char* linkWord, const char* sourceWord) {
    const QString text =
        TTemplateDialog::NumberedLabel(linkWord, link.m_id - 1) + QString::fromLatin1(kLinkWords) +
        TTemplateDialog::NumberedLabel(sourceWord, link.m_source->m_id - 1) +
        QStringLiteral(" and ") + TTemplateDialog::NumberedLabel("Gate", link.m_target->m_id - 1);
    return {family, link.m_id, link.m_source->m_id, link.m_target->m_id, &link, text};
}

std::vector<TLinkLine> SortedLinkLines(const TCircuit& circuit) {
    std::vector<TLinkLine> lines;
    for (const TInputLink* link : circuit.InputLinks()) {
        lines.push_back(LinkLine(*link, 1, "Input Link", "Input"));
    }
    for (const TGateLink* link : circuit.GateLinks()) {
        lines.push_back(LinkLine(*link, 0, "Gate Link", "Gate"));
    }
    std::stable_sort(lines.begin(), lines.end(),
                     [](const TLinkLine& a, const TLinkLine& b) { return a.Key() < b.Key(); });
    return lines;
}

// The links one opening of the dialog makes, and the new layout of their ends on OK, are one
// step of the circuit's history: it opens with the dialog and ends when the dialog goes.
class TDialogStep : public QObject {
public:
    TDialogStep(TEditHistory& history, QObject* dialog) : QObject(dialog), m_history(history) {
        m_history.Begin("Insert Link");
    }
    ~TDialogStep() override { m_history.End(); }

private:
    TEditHistory& m_history;
};

int SelectedRow(const QListWidget& list) {
    const QModelIndexList selected = list.selectionModel()->selectedRows();
    return selected.isEmpty() ? -1 : selected.front().row();
}

} // namespace

TInsertLinkDlg::TInsertLinkDlg(TCircuit& circuit, TSurface& surface, TSpatialIndex& index,
                               TMessageBoxes& boxes, QWidget* parent)
    : TTemplateDialog("Insert Link", 350, 279, parent), m_circuit(circuit), m_surface(surface),
      m_index(index), m_boxes(boxes) {
    AddControls(kTemplate);
    if (TEditHistory* history = TEditHistory::Of(circuit)) {
        new TDialogStep(*history, this);
    }
    QListWidget* sources = List(kSourceList);
    QListWidget* targets = List(kTargetList);

    // Gates first, then input elements, each in list order however many there are, so that
    // the n-th source is position n of the gates-then-inputs count the rules expect.
    const int gateCount = circuit.Gates().GetCount();
    for (int position = 0; position < gateCount; ++position) {
        sources->addItem(NumberedLabel("Gate", position));
        targets->addItem(NumberedLabel("Gate", position));
    }
    for (int position = 0; position < circuit.Inputs().GetCount(); ++position) {
        sources->addItem(NumberedLabel("Input", position));
    }
    if (gateCount > 0) {
        const int picture = DialogPictureOf(*circuit.Gates().GetAt(0));
        ShowPicture(kSourcePicture, picture);
        ShowPicture(kTargetPicture, picture);
    }
    FillLinks();

    connect(sources, &QListWidget::itemSelectionChanged, this, &TInsertLinkDlg::OnSourceSelected);
    connect(targets, &QListWidget::itemSelectionChanged, this, &TInsertLinkDlg::OnTargetSelected);
    connect(Button(kInsertButton), &QPushButton::clicked, this, &TInsertLinkDlg::OnInsertLink);
}

void TInsertLinkDlg::FillLinks(const void* added) {
    QListWidget* links = List(kLinkList);
    const std::vector<TLinkLine> lines = SortedLinkLines(m_circuit);
    if (!added) {
        links->clear();
        for (const TLinkLine& line : lines) {
            links->addItem(line.text);
        }
        return;
    }
    const auto place = std::find_if(lines.begin(), lines.end(),
                                    [added](const TLinkLine& line) { return line.link == added; });
    if (place != lines.end()) {
        links->insertItem(static_cast<int>(place - lines.begin()), place->text);
    }
}

void TInsertLinkDlg::OnSourceSelected() {
    const int row = SelectedRow(*List(kSourceList));
    if (row < 0) {
        return;
    }
    const int gateCount = m_circuit.Gates().GetCount();
    const TGate* source =
        row < gateCount ? m_circuit.Gates().GetAt(row) : m_circuit.Inputs().GetAt(row - gateCount);
    if (source) {
        ShowPicture(kSourcePicture, DialogPictureOf(*source));
    }
}

void TInsertLinkDlg::OnTargetSelected() {
    const int row = SelectedRow(*List(kTargetList));
    if (row < 0 || m_circuit.Gates().GetCount() == 0) {
        return;
    }
    if (const TGate* target = m_circuit.Gates().GetAt(row)) {
        ShowPicture(kTargetPicture, DialogPictureOf(*target));
    }
}

void TInsertLinkDlg::OnInsertLink() {
    QListWidget* sources = List(kSourceList);
    QListWidget* targets = List(kTargetList);
    if (sources->count() == 0 || targets->count() == 0) {
        return;
    }
    const TLinkVerdict verdict =
        RequestDialogLink(m_circuit, SelectedRow(*sources), SelectedRow(*targets));
    if (verdict.outcome == TLinkOutcome::Refused) {
        m_boxes.Show(verdict.message, kInsertLinkErrorCaption, TBoxIcon::Error, TBoxButtons::Ok);
        return;
    }
    if (verdict.outcome != TLinkOutcome::Accepted) {
        return;
    }
    ++m_linksMade;
    // The target's picture follows its new input count; putting the new one on over the old
    // by exclusive-or would garble it or take it away, so the circuit is drawn afresh (the new
    // link shows once OK lays out its ends).
    drawing::RepaintAll(m_circuit, m_surface, m_index);
    emit SurfaceDrawn();
    FillLinks(verdict.inputLink ? static_cast<const void*>(verdict.inputLink)
                                : static_cast<const void*>(verdict.gateLink));
}

void TInsertLinkDlg::accept() {
    TTemplateDialog::accept();
    // The gates are on the surface already: they come off before the whole circuit is drawn
    // again, or drawing them once more would take them off.
    drawing::LayOutAndRedraw(m_circuit, m_surface, m_index);
    emit SurfaceDrawn();
}
