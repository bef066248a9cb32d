#include "CircuitDrawing.h"

#include "GateDrawing.h"
#include "LinkDrawing.h"
#include "PictureChoice.h"
#include "Pictures.h"
#include "TCircuit.h"
#include "TSurface.h"

namespace drawing {
namespace {

// DrawAll's picture for one element: a selected element gets only the second half of Select,
// its selected picture, onto a blank square.
void DrawElement(TGate& element, TSurface& surface) {
    const int half = HalfSide(element);
    const int left = element.m_x - half;
    const int top = element.m_y - half;
    if (element.m_selected == 1) {
        surface.XorPicture(GetPicture(SelectedPictureNumber(element)), left, top);
        return;
    }
    Draw(element, surface, left, top);
}

template <class T> int FirstHit(const TList<T>& list, int x, int y) {
    int position = 0;
    for (const T* link : list) {
        if (HitTest(*link, x, y) == 1) {
            return position;
        }
        ++position;
    }
    return -1;
}

template <class T> void DeselectSelected(const TList<T>& list, TSurface& surface) {
    for (T* link : list) {
        if (link->m_selected == 1) {
            Deselect(*link, surface);
        }
    }
}

template <class T> void HideDrawn(const TList<T>& list, TSurface& surface) {
    for (T* link : list) {
        if (link->m_drawn == 1) {
            Hide(*link, surface);
        }
    }
}

template <class T> void DrawUndrawn(const TList<T>& list, TSurface& surface) {
    for (T* link : list) {
        if (link->m_drawn == 0) {
            Draw(*link, surface);
        }
    }
}

template <class T> void EraseEvery(const TList<T>& list, TSurface& surface) {
    for (T* member : list) {
        Erase(*member, surface);
    }
}

template <class T>
void SelectInside(const TList<T>& list, TSurface& surface, int left, int top, int right,
                  int bottom) {
    for (T* element : list) {
        if (InRect(*element, left, top, right, bottom) == 1) {
            Select(*element, surface);
        }
    }
}

} // namespace

void DrawAll(TCircuit& circuit, TSurface& surface) {
    for (TGate* gate : circuit.Gates()) {
        DrawElement(*gate, surface);
    }
    for (TInput* input : circuit.Inputs()) {
        DrawElement(*input, surface);
    }
    DrawUndrawn(circuit.InputLinks(), surface);
    DrawUndrawn(circuit.GateLinks(), surface);
}

void EraseAll(TCircuit& circuit, TSurface& surface) {
    EraseEvery(circuit.Inputs(), surface);
    EraseEvery(circuit.Gates(), surface);
    EraseEvery(circuit.InputLinks(), surface);
    EraseEvery(circuit.GateLinks(), surface);
}

void RepaintAll(TCircuit& circuit, TSurface& surface) {
    surface.Fill(RgbColor(255, 255, 255));
    EraseAll(circuit, surface);
    DrawAll(circuit, surface);
}

void HideDrawnLinks(TCircuit& circuit, TSurface& surface) {
    HideDrawn(circuit.InputLinks(), surface);
    HideDrawn(circuit.GateLinks(), surface);
}

void SelectInRect(TCircuit& circuit, TSurface& surface, int left, int top, int right, int bottom) {
    SelectInside(circuit.Gates(), surface, left, top, right, bottom);
    SelectInside(circuit.Inputs(), surface, left, top, right, bottom);
}

int CountSelectedGates(const TCircuit& circuit) {
    return circuit.CountSelectedGates();
}
int CountSelectedInputs(const TCircuit& circuit) {
    return circuit.CountSelectedInputs();
}
int CountSelectedInputLinks(const TCircuit& circuit) {
    return circuit.CountSelectedInputLinks();
}
int CountSelectedGateLinks(const TCircuit& circuit) {
    return circuit.CountSelectedGateLinks();
}

int HitTestInputLink(const TCircuit& circuit, int x, int y) {
    return FirstHit(circuit.InputLinks(), x, y);
}

int HitTestGateLink(const TCircuit& circuit, int x, int y) {
    return FirstHit(circuit.GateLinks(), x, y);
}

void DeselectInputLinks(TCircuit& circuit, TSurface& surface) {
    DeselectSelected(circuit.InputLinks(), surface);
}

void DeselectGateLinks(TCircuit& circuit, TSurface& surface) {
    DeselectSelected(circuit.GateLinks(), surface);
}

int DrawInputLinkOf(TCircuit& circuit, TSurface& surface, int inputId) {
    const int position = circuit.FindInputLinkBySource(inputId);
    if (position < 0) {
        return -1;
    }
    Draw(*circuit.InputLinks().GetAt(position), surface);
    return 0;
}

int HideInputLinkOf(TCircuit& circuit, TSurface& surface, int inputId) {
    const int position = circuit.FindInputLinkBySource(inputId);
    if (position < 0) {
        return -1;
    }
    Hide(*circuit.InputLinks().GetAt(position), surface);
    return 0;
}

} // namespace drawing
