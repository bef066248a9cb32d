#pragma once

#include "TPixelRect.h"

#include <string>

class TCircuit;

// The piece of a circuit that Copy and Cut take and Paste puts in: input elements and gates
// with the links between two of them, carried as the text of a circuit file of its own, so that
// it reads as a circuit wherever it is pasted.

// The selected elements and every link whose two ends are both selected, as .vtx text whose
// title line names `title`; each gate of the piece counts only the links copied with it.
// Empty when no element is selected.
std::string SelectedPieceText(const TCircuit& circuit, const std::string& title);

// Cut, after the copy: removes the selected elements and every link that touches one of them,
// whatever else it links (the gates left lose those inputs), lays the link ends out again and
// marks the circuit changed. It never refuses. The number of elements removed.
int RemoveSelection(TCircuit& circuit);

// Reads a piece from text into an empty circuit: false when the text is not a circuit file
// or holds no element.
bool ReadPiece(const std::string& text, TCircuit& piece);

// The point of a piece that a paste puts on the pointer: the centre of its topmost element,
// the leftmost of those at that height.
struct TPiecePoint {
    int x = 0;
    int y = 0;
};
TPiecePoint PieceAnchor(const TCircuit& piece);

// Why the piece cannot go into the circuit, for a message box; empty when it can. Refused:
// more elements of a family than identifiers are left after the circuit's largest, and a gate
// with more than the most inputs a gate may have.
std::string PasteRefusal(const TCircuit& circuit, const TCircuit& piece);

// What a paste did.
struct TPasted {
    int elements = 0;
    TPixelRect selectionArea; // records whose selection changed
};
// Adds the piece's records moved by (dx, dy), after the records of the circuit: identifiers by
// the usual rules (each element one more than the largest of its family, in the piece's order;
// each link its family's new count), each gate counting the links pasted into it. Lays the link
// ends out, makes the pasted elements the selection and nothing else, and marks the circuit
// changed. Ask PasteRefusal first.
TPasted PastePiece(TCircuit& circuit, const TCircuit& piece, int dx, int dy);

class TEditHistory;

// Cut and Paste as the user gives them, each one step of the circuit's history (when it has
// one), with the area of schematic pixels that must be drawn again afterwards.
struct TCutOutcome {
    std::string text; // the piece, for the clipboard; empty when nothing was selected
    int elements = 0;
    TPixelRect area;
};
TCutOutcome CutSelection(TCircuit& circuit, TEditHistory* history, const std::string& title);

struct TPasteOutcome {
    enum TResult { NoCircuit, Refused, Pasted } result = NoCircuit;
    std::string refusal; // why, when refused: nothing changed
    int elements = 0;
    TPixelRect area;
};
// Pastes the piece the text holds: with `at`, its anchor (PieceAnchor) lands there; else the
// piece goes `offset` pixels right of and below where it was copied.
TPasteOutcome PasteText(TCircuit& circuit, TEditHistory* history, const std::string& text,
                        const TPiecePoint* at, int offset);
