#include "GateDrawing.h"

#include "ElementGeometry.h"
#include "PictureChoice.h"
#include "Pictures.h"
#include "TGate.h"
#include "TSurface.h"

namespace drawing {
namespace {

void XorCentred(TSurface& surface, int picture, int x, int y, int half) {
    surface.XorPicture(GetPicture(picture), x - half, y - half);
}

} // namespace

int HalfSide(const TGate& element) {
    return element.IsInput() ? kInputHalfSide : kGateHalfSide;
}

void Draw(const TGate& element, TSurface& surface, int left, int top) {
    surface.XorPicture(GetPicture(PlainPictureNumber(element)), left, top);
}

void Hide(const TGate& element, TSurface& surface, int x, int y) {
    const int half = HalfSide(element);
    Draw(element, surface, x - half, y - half);
}

void Erase(const TGate& element, TSurface& surface) {
    const int half = HalfSide(element);
    const int side = 2 * half;
    // An input's erase picture is larger than its square; only the square is painted.
    const int picture = element.IsInput() ? kInputErasePicture : kGateErasePicture;
    surface.CopyPicture(GetPicture(picture), element.m_x - half, element.m_y - half, side, side);
}

void Select(TGate& element, TSurface& surface) {
    Hide(element, surface, element.m_x, element.m_y);
    element.m_selected = 1;
    XorCentred(surface, SelectedPictureNumber(element), element.m_x, element.m_y,
               HalfSide(element));
}

void Deselect(TGate& element, TSurface& surface) {
    Select(element, surface);
    element.m_selected = 0;
}

// Deselect, Hide at the old place, Hide at the new one and Select leave exactly this on the
// surface: the selected picture off the old place and on at the new one.
void Move(TGate& element, TSurface& surface, int oldX, int oldY, int newX, int newY) {
    const int picture = SelectedPictureNumber(element);
    const int half = HalfSide(element);
    XorCentred(surface, picture, oldX, oldY, half);
    XorCentred(surface, picture, newX, newY, half);
    element.m_x = newX;
    element.m_y = newY;
    element.m_selected = 1;
}

int InRect(const TGate& element, int left, int top, int right, int bottom) {
    const long long half = HalfSide(element);
    const long long x = element.m_x;
    const long long y = element.m_y;
    const bool inside =
        x - half >= left && y - half >= top && x + half <= right && y + half <= bottom;
    return inside ? 1 : 0;
}

int ShowInputCount(const TGate& gate, TSurface& surface, int x, int y) {
    if (gate.m_inputCount == 0) {
        return -1;
    }
    XorCentred(surface, InputCountPictureNumber(gate), x, y, kGateHalfSide);
    return 0;
}

} // namespace drawing
