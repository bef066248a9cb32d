#include "PictureArt.h"

#include <algorithm>

// The About box picture: a small circuit drawn the way the dialogs show gates and inputs.
namespace picture_art {

namespace {

constexpr int kWidth = 254;
constexpr int kHeight = 229;
constexpr int kWire = 3;

struct TSpot {
    int x;
    int y;
};

// A black wire along horizontal and vertical runs through the points, 3 pixels thick.
void DrawWire(TPicture& p, std::initializer_list<TSpot> points) {
    const int half = kWire / 2;
    const TSpot* previous = nullptr;
    for (const TSpot& spot : points) {
        if (previous) {
            FillRect(p, std::min(previous->x, spot.x) - half, std::min(previous->y, spot.y) - half,
                     std::max(previous->x, spot.x) + half, std::max(previous->y, spot.y) + half,
                     kBlack);
        }
        previous = &spot;
    }
}

// An input element as an oval with its letter; returns the point its wire leaves from.
TSpot DrawInputOval(TPicture& p, TSpot centre, bool value) {
    const int radiusX = 19;
    const int radiusY = 12;
    // Centred on a pixel so the letter, of odd width, sits in the middle.
    TPoint middle{PixelCentre(centre.x), PixelCentre(centre.y)};
    FillOutlined(p, Ellipse(middle, Px(radiusX), Px(radiusY)), value ? kGreen : kRed, kBlack);
    DrawTextCentred(p, TFont::Bold, value ? "T" : "F", centre.x - 20, centre.x + 21, centre.y - 4,
                    kBlack);
    return {centre.x + radiusX, centre.y};
}

struct TPlacedGate {
    TGateSymbol symbol;
    TPinLayout layout;
    int left;
    int top;

    TSpot Input(int pin) const { return {left - 2, top + PinRows(layout)[std::size_t(pin)]}; }
    TSpot Output() const { return {left + 65, top + 25}; }
};

void DrawPlacedGate(TPicture& p, const TPlacedGate& gate) {
    DrawStandardGate(p, gate.symbol, gate.layout, kBlue, gate.left, gate.top);
    DrawStandardGateName(p, gate.symbol, kBlack, gate.left, gate.top);
}

} // namespace

TPicture AboutPicture() {
    TPicture p(kWidth, kHeight, kCyan);
    const int down = 18;
    const TPlacedGate andGate{TGateSymbol::And, TPinLayout::Two, 84, 22 + down};
    const TPlacedGate bufferGate{TGateSymbol::Buffer, TPinLayout::One, 84, 122 + down};
    const TPlacedGate orGate{TGateSymbol::Or, TPinLayout::Two, 172, 72 + down};
    for (const TPlacedGate* gate : {&andGate, &bufferGate, &orGate}) {
        DrawPlacedGate(p, *gate);
    }

    TSpot first = DrawInputOval(p, {28, 20 + down}, false);
    TSpot second = DrawInputOval(p, {28, 82 + down}, false);
    TSpot third = DrawInputOval(p, {28, bufferGate.Input(0).y}, true);
    DrawWire(p, {first, {58, first.y}, {58, andGate.Input(0).y}, andGate.Input(0)});
    DrawWire(p, {second, {68, second.y}, {68, andGate.Input(1).y}, andGate.Input(1)});
    DrawWire(p, {third, bufferGate.Input(0)});

    DrawWire(
        p,
        {andGate.Output(), {154, andGate.Output().y}, {154, orGate.Input(0).y}, orGate.Input(0)});
    DrawWire(p, {bufferGate.Output(),
                 {162, bufferGate.Output().y},
                 {162, orGate.Input(1).y},
                 orGate.Input(1)});
    DrawWire(p, {orGate.Output(), {kWidth - 1, orGate.Output().y}});
    return p;
}

} // namespace picture_art
