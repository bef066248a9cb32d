#include "CInputFlip.h"

#include "CVoltrixDoc.h"
#include "CVoltrixView.h"
#include "InputFlip.h"
#include "TCircuit.h"
#include "TLiveValues.h"

CLiveValuesOfDocument::CLiveValuesOfDocument(CVoltrixDoc& document) : QObject(&document) {}

CLiveValuesOfDocument::~CLiveValuesOfDocument() = default;

TLiveValues& CLiveValuesOfDocument::Of(CVoltrixDoc& document, TCircuit& circuit) {
    auto* kept = document.findChild<CLiveValuesOfDocument*>(QString(), Qt::FindDirectChildrenOnly);
    if (!kept) {
        kept = new CLiveValuesOfDocument(document);
    }
    if (!kept->m_values || !kept->m_values->Follows(circuit)) {
        kept->m_values.reset();
        kept->m_values = std::make_unique<TLiveValues>(circuit);
    }
    return *kept->m_values;
}

void FlipSelectedInputs(CVoltrixView& view) {
    CVoltrixDoc* document = view.GetDocument();
    TCircuit* circuit = document ? document->GetCircuit() : nullptr;
    if (!circuit) {
        return;
    }
    const std::vector<TInput*> inputs = SelectedInputs(*circuit);
    if (inputs.empty()) {
        return;
    }
    // The flip draws on the window's picture, which must show the circuit first.
    if (view.RebuildPending()) {
        view.RebuildSurface();
    }
    TLiveValues& values = CLiveValuesOfDocument::Of(*document, *circuit);
    const TFlipDrawn drawn = FlipAndRedraw(values, inputs, view.Surface());
    if (drawn.areas.size() > kMostFlipAreasRepainted) {
        document->PresentDrawnAll(view.Surface());
        return;
    }
    for (const TPixelRect& area : drawn.areas) {
        document->PresentDrawn(view.Surface(), area);
    }
}
