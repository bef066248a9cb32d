#pragma once

#include <string>

class TCircuit;
class TEditHistory;
class TGate;
class TMessageBoxes;
struct TElementLinks;
class TSpatialIndex;
class TSurface;
struct TInputLink;
struct TGateLink;
struct TLinkVerdict;
struct TPixelRect;

// The part of the surface that one step of the editor drew on: a rectangle, or the whole.
struct TChangedArea {
    bool whole = false;
    // Left and top included, right and bottom excluded; empty while left >= right.
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool Empty() const { return !whole && left >= right; }
    // Adds the rectangle with these corners, both included, in any order.
    void AddCorners(int x1, int y1, int x2, int y2);
    // Adds where a record paints (PaintedArea.h); nothing for an empty rectangle.
    void Add(const TPixelRect& rect);
    void AddWhole() { whole = true; }
};

// What the user does with the mouse and keys in a circuit window, carried out on the circuit
// and drawn on the surface that the window shows: press, motion and release in each mouse
// mode, the arrow keys and Delete. The gesture's state is the program-wide one of
// TViewGestures.h and the circuit's mode fields, so an editor lives for one message only. It
// asks nothing of the window: the window shows the changed area afterwards. It draws the whole
// circuit through the index of where its records lie, which follows the circuit's edits by
// itself. Each edit is recorded as one step of the circuit's history (TEditHistory.h), when it
// has one: a placement, a link, a drag from press to release, an arrow key, a Delete.
class TViewEditor {
public:
    // `appTitle` is the caption of the box that tells why nothing could be placed; it must
    // outlive the editor.
    TViewEditor(TCircuit& circuit, TSurface& surface, TSpatialIndex& index, TMessageBoxes& boxes,
                const std::string& appTitle);
    TViewEditor(TCircuit&, TSurface&, TSpatialIndex&, TMessageBoxes&, std::string&&) = delete;

    // A left press; `shift` when the Shift key is held.
    void Press(int x, int y, bool shift);
    // The pointer moved; `leftHeld` while the left button is down.
    void Motion(int x, int y, bool leftHeld);
    // The left button came up.
    void Release(int x, int y);
    // An arrow key: every selected element moves this far, its links with it.
    void MoveSelection(int dx, int dy);
    // The Delete command; a refusal is shown in its box.
    void Delete();

    const TChangedArea& Changed() const { return m_changed; }

private:
    void PressInLinkMode(int x, int y);
    void PressInPlaceMode(int x, int y);
    void PlainPress(int x, int y);
    void ShiftPress(int x, int y);
    void AddToSelection(TGate& element);
    void DragStep(int x, int y);
    void DragElement(TGate& element, int x, int y);
    // Whether the link mode stays on for another attempt.
    bool FinishLinkDrag(int x, int y);
    void DeselectEveryInput();
    void DeselectEveryGate();
    void AddElement(const TGate& element);
    void AddRoute(const TInputLink& link);
    void AddRoute(const TGateLink& link);

    TCircuit& m_circuit;
    TSurface& m_surface;
    TSpatialIndex& m_index;
    TMessageBoxes& m_boxes;
    const std::string& m_appTitle;
    // Where the edits are recorded as steps: the circuit's history, when it has one.
    TEditHistory* m_history;
    TChangedArea m_changed;
};

// The popup of the context menu for a right click at (x, y): 0 "Insert", 1 "Input", 2 "Gate",
// 3 "Link". Links, inputs and gates under the point are looked at in that order, each later
// hit choosing again: its own popup when it is selected, else "Insert".
int ContextPopupAt(const TCircuit& circuit, int x, int y);
