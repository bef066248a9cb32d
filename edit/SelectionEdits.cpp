#include "SelectionEdits.h"

#include "PaintedArea.h"
#include "TCircuit.h"
#include "TKeptSelection.h"

#include <utility>

TPixelRect SelectOnly(TCircuit& circuit, const std::vector<TGate*>& elements) {
    std::vector<std::pair<TGate*, int>> was;
    was.reserve(elements.size());
    for (TGate* element : elements) {
        was.emplace_back(element, element->m_selected);
    }
    // An element deselected here and selected again below counts as changed: drawing its
    // square again costs little.
    TPixelRect area;
    const auto deselect = [&area](TGate& element) {
        element.m_selected = 0;
        area = drawing::Union(area, drawing::ElementArea(element));
    };
    // A selected link is shown by its dotted line alone; deselected, it shows its normal line.
    const auto deselectLink = [&area](auto& link) {
        link.m_selected = 0;
        link.m_drawn = 1;
        area = drawing::Union(area, drawing::LinkArea(link));
    };
    TKeptSelection& kept = circuit.KeptSelection();
    kept.ForEachSelectedInput(deselect);
    kept.ForEachSelectedGate(deselect);
    kept.ForEachSelectedInputLink(deselectLink);
    kept.ForEachSelectedGateLink(deselectLink);
    for (const auto& [element, selected] : was) {
        element->m_selected = 1;
        kept.Note(*element);
        if (selected == 0) {
            area = drawing::Union(area, drawing::ElementArea(*element));
        }
    }
    return area;
}
