/*
 * Flips the selected inputs of a document's circuit and shows the result. FlipSelectedInputs
 * collects the inputs, gets the live values kept with the document, lets them flip and redraw on
 * the surface, then presents the changed areas. The live values are reused from flip to flip and
 * replaced when they no longer follow the circuit.
 */
#include "CInputFlip.h"

#include "CMainFrame.h"
#include "CVoltrixDoc.h"
#include "InputFlip.h"
#include "TCircuit.h"
#include "TLiveValues.h"

#include <QApplication>
#include <QStatusTipEvent>
#include <QTimer>

namespace {

constexpr int kMessageMilliseconds = 2500;

// The main window's message pane says this for a moment, then the idle prompt comes back
// unless something else was said meanwhile.
void SayForAMoment(QWidget& inWindow, const QString& text) {
    auto* frame = qobject_cast<CMainFrame*>(inWindow.window());
    if (!frame) {
        return;
    }
    QStatusTipEvent tip(text);
    QApplication::sendEvent(frame, &tip);
    // The frame is the timer's context, so the call is dropped if the frame is destroyed first;
    // this is what allows the plain pointer in the capture.
    QTimer::singleShot(kMessageMilliseconds, frame, [frame, text] {
        if (frame->StatusText() == text) {
            QStatusTipEvent idle{QString()};
            QApplication::sendEvent(frame, &idle);
        }
    });
}

// Two inputs and one gate give "Flipped 2 inputs, 1 gate changed"; with no gate changed the second
// part is left out.
QString FlipMessage(std::size_t inputs, int changedGates) {
    QString text = inputs == 1 ? QStringLiteral("Flipped 1 input")
                               : QStringLiteral("Flipped %1 inputs").arg(inputs);
    if (changedGates > 0) {
        text += changedGates == 1 ? QStringLiteral(", 1 gate changed")
                                  : QStringLiteral(", %1 gates changed").arg(changedGates);
    }
    return text;
}

} // namespace

CLiveValuesOfDocument::CLiveValuesOfDocument(CVoltrixDoc& document) : QObject(&document) {}

CLiveValuesOfDocument::~CLiveValuesOfDocument() = default;

// The reference holds until a later call replaces the values or the document goes, so fetch it for
// each flip and do not store it.
TLiveValues& CLiveValuesOfDocument::Of(CVoltrixDoc& document, TCircuit& circuit) {
    auto* kept = document.findChild<CLiveValuesOfDocument*>(QString(), Qt::FindDirectChildrenOnly);
    if (!kept) {
        kept = new CLiveValuesOfDocument(document);
    }
    if (!kept->m_values || !kept->m_values->Follows(circuit)) {
        // Lets the old values go before the new ones are built; the assignment alone would have
        // both alive for a moment.
        kept->m_values.reset();
        kept->m_values = std::make_unique<TLiveValues>(circuit);
    }
    return *kept->m_values;
}

void FlipSelectedInputs(CVoltrixDoc& document, TSurface& surface, QWidget& window) {
    TCircuit* circuit = document.GetCircuit();
    if (!circuit) {
        return;
    }
    const std::vector<TInput*> inputs = SelectedInputs(*circuit);
    if (inputs.empty()) {
        SayForAMoment(window, kNoInputToFlipMessage);
        return;
    }
    TLiveValues& values = CLiveValuesOfDocument::Of(document, *circuit);
    const TFlipDrawn drawn = FlipAndRedraw(values, inputs, surface);
    SayForAMoment(window, FlipMessage(inputs.size(), drawn.changedGates));
    // Beyond this many areas, one presentation of the whole drawing replaces the separate ones.
    if (drawn.areas.size() > kMostFlipAreasRepainted) {
        document.PresentDrawnAll(surface);
        return;
    }
    for (const TPixelRect& area : drawn.areas) {
        document.PresentDrawn(surface, area);
    }
}
