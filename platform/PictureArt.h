#pragma once

#include "TPicture.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string_view>
#include <vector>

// The drawing kit behind the program's stored pictures, and the builders of the pictures
// themselves. Shapes are measured in sub-pixel units, kSub to a pixel: pixel column i spans
// units i * kSub to (i + 1) * kSub, and a pixel belongs to a shape when its centre does. All of
// it is integer arithmetic, so every machine makes exactly the same pixels.
namespace picture_art {

constexpr int kSub = 4;

// A pixel edge, and a pixel centre, in units.
constexpr int Px(int pixels) {
    return pixels * kSub;
}
constexpr int PixelCentre(int pixel) {
    return pixel * kSub + kSub / 2;
}

// The sixteen colours the pictures are made of.
constexpr TColor kBlack = RgbColor(0, 0, 0);
constexpr TColor kMaroon = RgbColor(128, 0, 0);
constexpr TColor kDarkGreen = RgbColor(0, 128, 0);
constexpr TColor kOlive = RgbColor(128, 128, 0);
constexpr TColor kNavy = RgbColor(0, 0, 128);
constexpr TColor kPurple = RgbColor(128, 0, 128);
constexpr TColor kTeal = RgbColor(0, 128, 128);
constexpr TColor kGrey = RgbColor(128, 128, 128);
constexpr TColor kSilver = RgbColor(192, 192, 192);
constexpr TColor kRed = RgbColor(255, 0, 0);
constexpr TColor kGreen = RgbColor(0, 255, 0);
constexpr TColor kYellow = RgbColor(255, 255, 0);
constexpr TColor kBlue = RgbColor(0, 0, 255);
constexpr TColor kMagenta = RgbColor(255, 0, 255);
constexpr TColor kCyan = RgbColor(0, 255, 255);
constexpr TColor kWhite = RgbColor(255, 255, 255);

// A point in units.
struct TPoint {
    int x = 0;
    int y = 0;
};

// A set of points in units, asked one point at a time.
using TRegion = std::function<bool(int x, int y)>;

TRegion Disc(TPoint centre, int radius);
TRegion Ellipse(TPoint centre, int radiusX, int radiusY);
// The points with left <= x < right and top <= y < bottom.
TRegion Box(int left, int top, int right, int bottom);
// Even-odd fill of the closed outline through the corners.
TRegion Polygon(std::vector<TPoint> corners);
// The points on the left of the directed line from a to b (y grows downwards, so "left" is
// the side a clockwise turn faces away from).
TRegion LeftOf(TPoint from, TPoint to);
// The points within radius of the segment: a thick line with round ends.
TRegion Capsule(TPoint from, TPoint to, int radius);
TRegion Intersect(TRegion a, TRegion b);
TRegion Unite(TRegion a, TRegion b);
TRegion Subtract(TRegion a, TRegion b);
// The band of a circle between radius - width and radius.
TRegion Ring(TPoint centre, int radius, int width);

// Which pixels of a box of the picture plane a shape covers.
struct TMask {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bits;

    TMask() = default;
    TMask(int l, int t, int w, int h)
        : left(l), top(t), width(w), height(h), bits(std::size_t(w) * h, 0) {}
    bool At(int x, int y) const;
    void Set(int x, int y);
    // The first and last set column of row y, or -1 when the row is empty.
    int FirstInRow(int y) const;
    int LastInRow(int y) const;
};

// The pixels of the box whose centres lie in the region.
TMask Rasterize(const TRegion& region, int left, int top, int width, int height);
// The pixels of the mask that lie within `pixels` of its outside: an outline of that width
// that follows the shape's edge inwards.
TMask InnerBand(const TMask& filled, int pixels);
// Sets in `into` every pixel set in `from` (both in picture coordinates).
void Merge(TMask& into, const TMask& from);
void Paint(TPicture& picture, const TMask& mask, TColor colour);
// Fills the region and draws its edge inside it, `pixels` wide.
void FillOutlined(TPicture& picture, const TRegion& region, TColor fill, TColor outline,
                  int pixels = 1);
// A polygon whose corners are given in whole pixels (pixel edges).
TRegion PixelPolygon(std::initializer_list<TPoint> corners);

// Direct painting, clipped to the picture. Pixel coordinates, corners included.
void Fill(TPicture& picture, const TRegion& region, TColor colour);
void FillRect(TPicture& picture, int left, int top, int right, int bottom, TColor colour);
void Frame(TPicture& picture, int left, int top, int right, int bottom, TColor colour);
void Line(TPicture& picture, int x0, int y0, int x1, int y1, TColor colour);
void Blit(TPicture& into, const TPicture& from, int left, int top);
// The one-pixel frame along all four edges that marks a selected element.
void AddBorder(TPicture& picture, TColor colour);

// Pixel fonts of capitals (and the few other signs the pictures need).
enum class TFont {
    Bold,  // 10 rows high, two-pixel strokes: gate names and disc letters
    Small, // 7 rows high, one-pixel strokes: words on toolbar buttons
};
int TextHeight(TFont font);
int TextWidth(TFont font, std::string_view text);
void DrawText(TPicture& picture, TFont font, std::string_view text, int left, int top,
              TColor colour);
// Centred between columns left and right - 1.
void DrawTextCentred(TPicture& picture, TFont font, std::string_view text, int left, int right,
                     int top, TColor colour);

// The gate symbols, in the order of the gate kinds.
enum class TGateSymbol { And, Or, Nand, Nor, Not, Xor, Buffer, Equivalence };

// Which input lines a gate picture draws.
enum class TPinLayout {
    One, // NOT and BUFFER: one input on the middle row
    Two, // also for gates with no or one input
    Three,
    Four,
    Five,
    Many, // six or more: a bar down the left edge, joined to the body by two lines
};

// The word under a gate symbol ("EQUIV" for the equivalence gate).
const char* GateSymbolName(TGateSymbol symbol);

// Where a gate symbol sits, in units: its box (inputs enter at the left edge, the output leaves
// the middle of the right edge; the middle must be a pixel centre), the outline width in pixels,
// the output circle's diameter and the distance from the exclusive-or curve to the body.
struct TGateFrame {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int stroke = 2;
    int bubble = 0;
    int curveGap = 0;
};

// The pixels of a gate symbol's outline (body, output circle, exclusive-or curve).
TMask GateSymbolInk(TGateSymbol symbol, const TGateFrame& frame);

// A gate symbol with its input lines from column inputFrom and its output line to column
// outputTo, each line `thickness` pixels thick and centred on its row.
struct TGateWiring {
    std::vector<int> inputRows;
    int inputFrom = 0;
    int outputRow = 0;
    int outputTo = 0;
    int thickness = 3;
};
void DrawGateSymbol(TPicture& picture, TGateSymbol symbol, const TGateFrame& frame,
                    const TGateWiring& wiring, TColor colour);

// The 64 x 64 layout of the gate pictures with its top-left corner at (left, top): the symbol
// with its lines, and the name below it.
void DrawStandardGate(TPicture& picture, TGateSymbol symbol, TPinLayout layout, TColor colour,
                      int left, int top);
void DrawStandardGateName(TPicture& picture, TGateSymbol symbol, TColor colour, int left, int top);
// The layout the dialogs show a kind with: one input for NOT and BUFFER, two for the others.
TPinLayout DialogLayout(TGateSymbol symbol);
// The input-line rows of a layout in the 64 x 64 gate pictures.
std::vector<int> PinRows(TPinLayout layout);

// The pictures.
TPicture GatePicture(TGateSymbol symbol, TPinLayout layout, TColor colour, bool selected,
                     bool raisedName);
TPicture InputPicture(bool value, bool selected);
TPicture WhitePicture(int size);
TPicture DialogGatePicture(TGateSymbol symbol, int height);
TPicture DialogInputPicture(bool value);
TPicture DialogArrowPicture();
TPicture AboutPicture();
TPicture ToolbarStrip();
TPicture IconPicture(int size);

} // namespace picture_art
