#include "SelectionEdits.h"

#include "PaintedArea.h"
#include "TCircuit.h"

#include <utility>

namespace {

template <class T> void DeselectAll(const TList<T>& list, TPixelRect& area) {
    for (T* record : list) {
        if (record->m_selected != 0) {
            record->m_selected = 0;
            area = drawing::Union(area, drawing::ElementArea(*record));
        }
    }
}

// A selected link is shown by its dotted line alone; deselected, it shows its normal line.
template <class T> void DeselectLinks(const TList<T>& list, TPixelRect& area) {
    for (T* link : list) {
        if (link->m_selected != 0) {
            link->m_selected = 0;
            link->m_drawn = 1;
            area = drawing::Union(area, drawing::LinkArea(*link));
        }
    }
}

} // namespace

TPixelRect SelectOnly(TCircuit& circuit, const std::vector<TGate*>& elements) {
    std::vector<std::pair<TGate*, int>> was;
    was.reserve(elements.size());
    for (TGate* element : elements) {
        was.emplace_back(element, element->m_selected);
    }
    // An element deselected here and selected again below counts as changed: drawing its
    // square again costs little.
    TPixelRect area;
    DeselectAll(circuit.Inputs(), area);
    DeselectAll(circuit.Gates(), area);
    DeselectLinks(circuit.InputLinks(), area);
    DeselectLinks(circuit.GateLinks(), area);
    for (const auto& [element, selected] : was) {
        element->m_selected = 1;
        if (selected == 0) {
            area = drawing::Union(area, drawing::ElementArea(*element));
        }
    }
    return area;
}
