#include "PictureArt.h"

#include <algorithm>
#include <cassert>

// The gate, input element, erase and dialog pictures.
namespace picture_art {

namespace {

enum class TBody { D, Shield, Triangle };

TBody BodyOf(TGateSymbol symbol) {
    switch (symbol) {
    case TGateSymbol::And:
    case TGateSymbol::Nand:
        return TBody::D;
    case TGateSymbol::Not:
    case TGateSymbol::Buffer:
        return TBody::Triangle;
    default:
        return TBody::Shield;
    }
}

bool HasBubble(TGateSymbol symbol) {
    return symbol == TGateSymbol::Nand || symbol == TGateSymbol::Nor ||
           symbol == TGateSymbol::Not || symbol == TGateSymbol::Equivalence;
}

bool HasCurve(TGateSymbol symbol) {
    return symbol == TGateSymbol::Xor || symbol == TGateSymbol::Equivalence;
}

// The circle that forms the concave back of the OR family: it passes through the box's left
// corners and reaches `depth` into the box on the middle row.
struct TBackCircle {
    TPoint centre;
    int radius = 0;
};

TBackCircle BackCircle(int left, int top, int bottom, int depth) {
    int half = (bottom - top) / 2;
    int radius = (half * half + depth * depth) / (2 * depth);
    return {{left + depth - radius, (top + bottom) / 2}, radius};
}

// Whole pixels, so that the back's deepest point falls on a pixel edge and its middle rows
// line up.
int BackDepth(int top, int bottom) {
    return std::max(1, (bottom - top) / 7 / kSub) * kSub;
}

// AND: a straight back, flat top and bottom, and a half circle in front.
TRegion DBody(int left, int top, int right, int bottom) {
    int half = (bottom - top) / 2;
    TPoint centre{right - half, (top + bottom) / 2};
    return Intersect(Box(left, top, right, bottom),
                     Unite(Box(left, top, centre.x, bottom), Disc(centre, half)));
}

// OR: a concave back and two arcs that meet in a point on the middle row.
TRegion ShieldBody(int left, int top, int right, int bottom) {
    int half = (bottom - top) / 2;
    TBackCircle back = BackCircle(left, top, bottom, BackDepth(top, bottom));
    // The arcs leave the corners level, a quarter of the way along, and meet at the tip.
    int flatEnd = left + (right - left) / 4;
    int reach = right - flatEnd;
    int radius = (reach * reach + half * half) / (2 * half);
    TRegion front =
        Unite(Box(left, top, flatEnd, bottom), Intersect(Disc({flatEnd, top + radius}, radius),
                                                         Disc({flatEnd, bottom - radius}, radius)));
    return Subtract(Intersect(Box(left, top, right, bottom), front),
                    Disc(back.centre, back.radius));
}

TRegion TriangleBody(int left, int top, int right, int bottom) {
    return Polygon({{left, top}, {right, (top + bottom) / 2}, {left, bottom}});
}

// The extra line of the exclusive-or family: the back curve once more, in front of the body.
TRegion BackCurve(int left, int top, int bottom, int stroke) {
    TBackCircle back = BackCircle(left, top, bottom, BackDepth(top, bottom));
    return Intersect(Box(left, top, left + back.radius, bottom),
                     Ring(back.centre, back.radius + Px(stroke), Px(stroke)));
}

// The 64 x 64 pictures' symbol boxes, in pixels. The bodies span rows 6 to 44 around the output
// row 25; the output circle and the exclusive-or curve make their gates a little wider.
struct TStandardFrame {
    TGateSymbol symbol;
    int left, top, right, bottom;
};

constexpr int kBubble = 9;
constexpr int kCurveGap = 5;

constexpr TStandardFrame kStandardFrames[] = {
    {TGateSymbol::And, 20, 6, 52, 45},
    {TGateSymbol::Or, 20, 6, 52, 45},
    {TGateSymbol::Nand, 18, 6, 48 + kBubble, 45},
    {TGateSymbol::Nor, 18, 6, 48 + kBubble, 45},
    {TGateSymbol::Not, 19, 8, 47 + kBubble, 43},
    {TGateSymbol::Xor, 20 - kCurveGap, 6, 52, 45},
    {TGateSymbol::Buffer, 20, 8, 51, 43},
    {TGateSymbol::Equivalence, 18 - kCurveGap, 6, 48 + kBubble, 45},
};

TGateFrame StandardFrame(TGateSymbol symbol, int across, int down) {
    for (const TStandardFrame& f : kStandardFrames) {
        if (f.symbol != symbol) {
            continue;
        }
        TGateFrame frame;
        frame.left = Px(f.left + across);
        frame.top = Px(f.top + down);
        frame.right = Px(f.right + across);
        frame.bottom = Px(f.bottom + down);
        frame.stroke = 2;
        frame.bubble = Px(kBubble);
        frame.curveGap = Px(kCurveGap);
        return frame;
    }
    assert(false && "every symbol has a frame");
    return {};
}

constexpr int kGateSize = 64;
constexpr int kOutputRow = 25;
constexpr int kLineThickness = 3;
constexpr int kNameTop = 51;

// The bar down the left edge that gathers six or more inputs.
constexpr int kBarLeft = 2;
constexpr int kBarRight = 4;
constexpr int kBarTop = 6;
constexpr int kBarBottom = 42;

} // namespace

TPinLayout DialogLayout(TGateSymbol symbol) {
    return BodyOf(symbol) == TBody::Triangle ? TPinLayout::One : TPinLayout::Two;
}

const char* GateSymbolName(TGateSymbol symbol) {
    static const char* const names[] = {"AND", "OR",  "NAND",   "NOR",
                                        "NOT", "XOR", "BUFFER", "EQUIV"};
    return names[int(symbol)];
}

TMask GateSymbolInk(TGateSymbol symbol, const TGateFrame& frame) {
    int bodyLeft = frame.left + (HasCurve(symbol) ? frame.curveGap : 0);
    int bodyRight = frame.right - (HasBubble(symbol) ? frame.bubble : 0);
    TRegion body;
    switch (BodyOf(symbol)) {
    case TBody::D:
        body = DBody(bodyLeft, frame.top, bodyRight, frame.bottom);
        break;
    case TBody::Shield:
        body = ShieldBody(bodyLeft, frame.top, bodyRight, frame.bottom);
        break;
    case TBody::Triangle:
        body = TriangleBody(bodyLeft, frame.top, bodyRight, frame.bottom);
        break;
    }
    // The box in pixels, one more on every side.
    int left = frame.left / kSub - 1;
    int top = frame.top / kSub - 1;
    int width = frame.right / kSub - left + 2;
    int height = frame.bottom / kSub - top + 2;
    TMask ink = InnerBand(Rasterize(body, left, top, width, height), frame.stroke);
    if (HasCurve(symbol)) {
        Merge(ink, Rasterize(BackCurve(frame.left, frame.top, frame.bottom, frame.stroke), left,
                             top, width, height));
    }
    if (HasBubble(symbol)) {
        TPoint centre{bodyRight + frame.bubble / 2, (frame.top + frame.bottom) / 2};
        TMask bubble = Rasterize(Disc(centre, frame.bubble / 2), left, top, width, height);
        Merge(ink, InnerBand(bubble, frame.stroke));
    }
    return ink;
}

void DrawGateSymbol(TPicture& picture, TGateSymbol symbol, const TGateFrame& frame,
                    const TGateWiring& wiring, TColor colour) {
    TMask ink = GateSymbolInk(symbol, frame);
    Paint(picture, ink, colour);
    int half = wiring.thickness / 2;
    // Each row of a line runs up to the outline it meets, so lines join concave backs too.
    for (int pin : wiring.inputRows) {
        for (int y = pin - half; y <= pin + half; ++y) {
            int end = ink.FirstInRow(y);
            assert(end > wiring.inputFrom && "an input line must meet the symbol");
            FillRect(picture, wiring.inputFrom, y, end - 1, y, colour);
        }
    }
    for (int y = wiring.outputRow - half; y <= wiring.outputRow + half; ++y) {
        int start = ink.LastInRow(y);
        assert(start >= 0 && "the output line must meet the symbol");
        FillRect(picture, start + 1, y, wiring.outputTo, y, colour);
    }
}

std::vector<int> PinRows(TPinLayout layout) {
    switch (layout) {
    case TPinLayout::One:
        return {25};
    case TPinLayout::Three:
        return {16, 25, 34};
    case TPinLayout::Four:
        return {10, 19, 29, 38};
    case TPinLayout::Five:
        return {10, 17, 24, 31, 38};
    case TPinLayout::Two:
    case TPinLayout::Many:
        break;
    }
    return {20, 29};
}

void DrawStandardGate(TPicture& picture, TGateSymbol symbol, TPinLayout layout, TColor colour,
                      int left, int top) {
    TGateWiring wiring;
    for (int row : PinRows(layout)) {
        wiring.inputRows.push_back(row + top);
    }
    wiring.inputFrom = left;
    wiring.outputRow = kOutputRow + top;
    wiring.outputTo = left + kGateSize - 1;
    wiring.thickness = kLineThickness;
    if (layout == TPinLayout::Many) {
        FillRect(picture, left + kBarLeft, top + kBarTop, left + kBarRight, top + kBarBottom,
                 colour);
        wiring.inputFrom = left + kBarRight + 1;
    }
    DrawGateSymbol(picture, symbol, StandardFrame(symbol, left, top), wiring, colour);
}

void DrawStandardGateName(TPicture& picture, TGateSymbol symbol, TColor colour, int left, int top) {
    DrawTextCentred(picture, TFont::Bold, GateSymbolName(symbol), left, left + kGateSize,
                    top + kNameTop, colour);
}

TPicture GatePicture(TGateSymbol symbol, TPinLayout layout, TColor colour, bool selected,
                     bool raisedName) {
    TPicture picture(kGateSize, kGateSize, kBlack);
    DrawStandardGate(picture, symbol, layout, colour, 0, 0);
    DrawStandardGateName(picture, symbol, kWhite, 0, raisedName ? -2 : 0);
    if (selected) {
        AddBorder(picture, kWhite);
    }
    return picture;
}

TPicture InputPicture(bool value, bool selected) {
    TPicture picture(24, 24, kBlack);
    TColor disc = value ? (selected ? kSilver : kWhite) : kCyan;
    Fill(picture, Disc({Px(12), Px(12)}, Px(11)), disc);
    const char* letter = value ? "T" : "F";
    DrawTextCentred(picture, TFont::Bold, letter, 0, picture.width, 7, kBlack);
    if (selected) {
        AddBorder(picture, kWhite);
    }
    return picture;
}

TPicture WhitePicture(int size) {
    return TPicture(size, size, kWhite);
}

TPicture DialogGatePicture(TGateSymbol symbol, int height) {
    TPicture picture(kGateSize, height, kSilver);
    int down = (height - kGateSize) / 2;
    DrawStandardGate(picture, symbol, DialogLayout(symbol), kBlue, 0, down);
    DrawStandardGateName(picture, symbol, kBlack, 0, down);
    return picture;
}

TPicture DialogInputPicture(bool value) {
    TPicture picture(64, 64, kSilver);
    FillOutlined(picture, Disc({Px(32), Px(32)}, Px(29)), value ? kGreen : kRed, kBlack);
    const char* word = value ? "TRUE" : "FALSE";
    DrawTextCentred(picture, TFont::Bold, word, 0, picture.width, 27, kBlack);
    return picture;
}

TPicture DialogArrowPicture() {
    TPicture picture(32, 64, kSilver);
    FillRect(picture, 3, 29, 18, 34, kBlack);
    Fill(picture, Polygon({{Px(17), Px(21)}, {Px(29), Px(32)}, {Px(17), Px(43)}}), kBlack);
    return picture;
}

} // namespace picture_art
