#pragma once

#include <QObject>

#include <memory>

class CVoltrixDoc;
class QWidget;
class TCircuit;
class TLiveValues;
class TSurface;

// The flip key of a circuit window: every selected input element turns from TRUE to FALSE or
// back, keeping its identifier, place and link; once the circuit was run, the gates follow at
// once and only what changed is drawn again, on the window's picture and then on every other
// window of the document.
// The message pane says what was flipped for a moment, or, when no input element is
// selected, what the key does (kNoInputToFlipMessage).
// The flip draws on `surface`, the picture of the window `window` that must show the circuit,
// and then has the document's other windows draw what changed.
void FlipSelectedInputs(CVoltrixDoc& document, TSurface& surface, QWidget& window);
inline constexpr const char* kNoInputToFlipMessage = "Space flips the selected inputs";

// The values that follow a document's circuit, kept with the document (a child of it) so that
// the order of its gates is made once, not at every flip.
class CLiveValuesOfDocument : public QObject {
    Q_OBJECT

public:
    explicit CLiveValuesOfDocument(CVoltrixDoc& document);
    ~CLiveValuesOfDocument() override;

    // The document's; made now when there is none, or when the document holds another circuit.
    static TLiveValues& Of(CVoltrixDoc& document, TCircuit& circuit);

private:
    std::unique_ptr<TLiveValues> m_values;
};
