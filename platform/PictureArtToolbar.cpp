#include "PictureArt.h"
#include "TToolbarImage.h"

#include <cassert>
#include <iterator>

// The toolbar's button images and the application icon.
namespace picture_art {

namespace {

constexpr int kButton = 24;

// Button images are drawn on their own 24 x 24 picture; "centre" coordinates below are pixel
// edges, so (12, 12) is the middle of the button.
using TDrawer = void (*)(TPicture&);

void DrawNew(TPicture& p) {
    // A sheet with its top right corner folded over.
    FillOutlined(p, PixelPolygon({{5, 2}, {15, 2}, {20, 7}, {20, 22}, {5, 22}}), kWhite, kBlack);
    Line(p, 14, 2, 14, 7, kBlack);
    Line(p, 14, 7, 19, 7, kBlack);
}

void DrawOpen(TPicture& p) {
    // The folder's back with its tab, and the front flap swinging open.
    FillOutlined(p, PixelPolygon({{2, 4}, {8, 4}, {10, 6}, {18, 6}, {18, 20}, {2, 20}}), kYellow,
                 kBlack);
    FillOutlined(p, PixelPolygon({{2, 20}, {6, 10}, {23, 10}, {19, 20}}), kYellow, kBlack);
    Line(p, 3, 18, 6, 11, kOlive);
    Line(p, 6, 11, 21, 11, kWhite);
}

void DrawSave(TPicture& p) {
    // A diskette: dark body, white label, metal shutter.
    FillOutlined(p, PixelPolygon({{3, 3}, {19, 3}, {21, 5}, {21, 21}, {3, 21}}), kNavy, kBlack);
    FillOutlined(p, PixelPolygon({{6, 3}, {18, 3}, {18, 11}, {6, 11}}), kWhite, kBlack);
    Line(p, 8, 6, 15, 6, kGrey);
    Line(p, 8, 8, 15, 8, kGrey);
    FillOutlined(p, PixelPolygon({{7, 14}, {17, 14}, {17, 21}, {7, 21}}), kSilver, kBlack);
    FillRect(p, 9, 16, 10, 19, kNavy);
}

void DrawDelete(TPicture& p) {
    // An eraser lying at a slant, half red and half blue.
    FillOutlined(p, PixelPolygon({{3, 15}, {9, 9}, {16, 16}, {10, 22}}), kRed, kBlack);
    FillOutlined(p, PixelPolygon({{9, 9}, {15, 3}, {22, 10}, {16, 16}}), kBlue, kBlack);
}

void DrawSelectAll(TPicture& p) {
    // Three sheets, each one in front of the last.
    const int offsets[] = {6, 3, 0};
    for (int d : offsets) {
        int left = 3 + d;
        int top = 8 - d;
        FillOutlined(
            p,
            PixelPolygon({{left, top}, {left + 12, top}, {left + 12, top + 14}, {left, top + 14}}),
            kWhite, kBlack);
    }
    for (int y = 11; y <= 18; y += 2) {
        Line(p, 5, y, 12, y, kGrey);
    }
}

void DrawRingedLetter(TPicture& p, const char* letter, TColor colour) {
    // A circle on the middle of pixel column 11 so that odd-width letters centre in it.
    Fill(p, Ring({PixelCentre(11), Px(12)}, Px(10), Px(2)), colour);
    DrawTextCentred(p, TFont::Bold, letter, 0, 23, 7, colour);
}

void DrawRefresh(TPicture& p) {
    DrawRingedLetter(p, "R", kBlack);
}

void DrawLetterDisc(TPicture& p, const char* letter, TColor disc) {
    FillOutlined(p, Disc({Px(12), Px(12)}, Px(10)), disc, kBlack);
    DrawTextCentred(p, TFont::Bold, letter, 0, kButton, 7, kWhite);
}

void DrawTrue(TPicture& p) {
    DrawLetterDisc(p, "T", kDarkGreen);
}
void DrawFalse(TPicture& p) {
    DrawLetterDisc(p, "F", kRed);
}

// The small gate symbols: bodies on rows 4 to 18 around the output row 11, inputs on rows 8
// and 14, one-pixel lines.
struct TSmallFrame {
    TGateSymbol symbol;
    int left, top, right, bottom;
};

constexpr int kSmallBubble = 5;
constexpr int kSmallCurveGap = 2;

constexpr TSmallFrame kSmallFrames[] = {
    {TGateSymbol::And, 6, 4, 19, 19},
    {TGateSymbol::Or, 6, 4, 19, 19},
    {TGateSymbol::Nand, 5, 4, 16 + kSmallBubble, 19},
    {TGateSymbol::Nor, 5, 4, 16 + kSmallBubble, 19},
    {TGateSymbol::Not, 6, 5, 16 + kSmallBubble, 18},
    {TGateSymbol::Xor, 6 - kSmallCurveGap, 4, 19, 19},
    {TGateSymbol::Buffer, 6, 5, 19, 18},
    {TGateSymbol::Equivalence, 5 - kSmallCurveGap, 4, 16 + kSmallBubble, 19},
};

void DrawSmallGate(TPicture& p, TGateSymbol symbol) {
    for (const TSmallFrame& f : kSmallFrames) {
        if (f.symbol != symbol) {
            continue;
        }
        TGateFrame frame{Px(f.left), Px(f.top),        Px(f.right),       Px(f.bottom),
                         1,          Px(kSmallBubble), Px(kSmallCurveGap)};
        TGateWiring wiring;
        bool oneInput = symbol == TGateSymbol::Not || symbol == TGateSymbol::Buffer;
        wiring.inputRows = oneInput ? std::vector<int>{11} : std::vector<int>{8, 14};
        wiring.inputFrom = 1;
        wiring.outputRow = 11;
        wiring.outputTo = 22;
        wiring.thickness = 1;
        DrawGateSymbol(p, symbol, frame, wiring, kBlue);
        return;
    }
    assert(false && "every symbol has a small frame");
}

void DrawAnd(TPicture& p) {
    DrawSmallGate(p, TGateSymbol::And);
}
void DrawOr(TPicture& p) {
    DrawSmallGate(p, TGateSymbol::Or);
}
void DrawNand(TPicture& p) {
    DrawSmallGate(p, TGateSymbol::Nand);
}
void DrawNor(TPicture& p) {
    DrawSmallGate(p, TGateSymbol::Nor);
}
void DrawNot(TPicture& p) {
    DrawSmallGate(p, TGateSymbol::Not);
}
void DrawXor(TPicture& p) {
    DrawSmallGate(p, TGateSymbol::Xor);
}
void DrawBuffer(TPicture& p) {
    DrawSmallGate(p, TGateSymbol::Buffer);
}
void DrawEquivalence(TPicture& p) {
    DrawSmallGate(p, TGateSymbol::Equivalence);
}

void DrawLink(TPicture& p) {
    DrawTextCentred(p, TFont::Small, "LINK", 0, kButton, 8, kBlack);
}
void DrawInit(TPicture& p) {
    DrawTextCentred(p, TFont::Small, "INIT", 0, kButton, 8, kBlack);
}

void DrawCompile(TPicture& p) {
    // Sheets at the bottom, an arrow coming down onto them.
    FillOutlined(p, PixelPolygon({{6, 14}, {21, 14}, {21, 19}, {6, 19}}), kWhite, kBlack);
    FillOutlined(p, PixelPolygon({{3, 17}, {18, 17}, {18, 22}, {3, 22}}), kWhite, kBlack);
    FillRect(p, 10, 1, 13, 7, kBlue);
    Fill(p, PixelPolygon({{6, 7}, {18, 7}, {12, 13}}), kBlue);
}

void DrawRun(TPicture& p) {
    Fill(p, PixelPolygon({{9, 2}, {15, 2}, {14, 15}, {10, 15}}), kMaroon);
    FillRect(p, 10, 18, 13, 21, kMaroon);
}

void DrawStepOver(TPicture& p) {
    // Three steps up, and an arrow that jumps over them.
    Fill(p,
         PixelPolygon(
             {{6, 22}, {6, 19}, {10, 19}, {10, 16}, {14, 16}, {14, 13}, {18, 13}, {18, 22}}),
         kBlack);
    TPoint centre{Px(12), Px(11)};
    Fill(p, Intersect(Ring(centre, Px(9), Px(2)), Box(0, 0, Px(kButton), centre.y)), kBlue);
    Fill(p, PixelPolygon({{16, 10}, {23, 10}, {19, 15}}), kBlue);
}

void DrawInfo(TPicture& p) {
    Fill(p, Ring({PixelCentre(11), Px(12)}, Px(10), Px(2)), kBlue);
    FillRect(p, 10, 6, 12, 8, kBlue);
    FillRect(p, 10, 10, 12, 16, kBlue);
    FillRect(p, 9, 10, 9, 10, kBlue);
    FillRect(p, 9, 17, 13, 17, kBlue);
}

void DrawExit(TPicture& p) {
    // A dark doorway, the door swung inwards on its right-hand hinge, an arrow going in.
    FillOutlined(p, PixelPolygon({{10, 2}, {21, 2}, {21, 22}, {10, 22}}), kBlack, kBlack);
    FillOutlined(p, PixelPolygon({{15, 4}, {21, 2}, {21, 22}, {15, 20}}), kOlive, kBlack);
    FillRect(p, 16, 11, 16, 12, kYellow);
    FillRect(p, 1, 11, 9, 13, kBlue);
    Fill(p, PixelPolygon({{9, 7}, {15, 12}, {9, 17}}), kBlue);
}

void DrawAbout(TPicture& p) {
    TPoint middle{Px(12), Px(12)};
    // The parentheses are pieces of large circles; the c is a ring open to the right.
    Fill(p, Intersect(Ring({Px(14), middle.y}, Px(10), Px(2)), Box(0, 0, Px(8), Px(kButton))),
         kBlack);
    Fill(p,
         Intersect(Ring({Px(10), middle.y}, Px(10), Px(2)),
                   Box(Px(16), 0, Px(kButton), Px(kButton))),
         kBlack);
    Fill(p, Subtract(Ring(middle, Px(5), Px(2)), Box(Px(13), Px(10), Px(kButton), Px(14))), kBlack);
}

// Each image and the slot of the strip it goes in.
struct TButtonImage {
    TToolbarImage slot;
    TDrawer draw;
};

constexpr TButtonImage kButtonImages[] = {
    {TToolbarImage::New, DrawNew},
    {TToolbarImage::Open, DrawOpen},
    {TToolbarImage::Save, DrawSave},
    {TToolbarImage::Delete, DrawDelete},
    {TToolbarImage::SelectAll, DrawSelectAll},
    {TToolbarImage::Refresh, DrawRefresh},
    {TToolbarImage::TrueInput, DrawTrue},
    {TToolbarImage::FalseInput, DrawFalse},
    {TToolbarImage::And, DrawAnd},
    {TToolbarImage::Or, DrawOr},
    {TToolbarImage::Nand, DrawNand},
    {TToolbarImage::Nor, DrawNor},
    {TToolbarImage::Not, DrawNot},
    {TToolbarImage::Xor, DrawXor},
    {TToolbarImage::Buffer, DrawBuffer},
    {TToolbarImage::Equivalence, DrawEquivalence},
    {TToolbarImage::Link, DrawLink},
    {TToolbarImage::Initialize, DrawInit},
    {TToolbarImage::Compile, DrawCompile},
    {TToolbarImage::Run, DrawRun},
    {TToolbarImage::StepOver, DrawStepOver},
    {TToolbarImage::CircuitInfo, DrawInfo},
    {TToolbarImage::Exit, DrawExit},
    {TToolbarImage::About, DrawAbout},
};

// Every slot has its image, each once.
constexpr bool EverySlotOnce() {
    for (int slot = 0; slot < kToolbarImageCount; ++slot) {
        int images = 0;
        for (const TButtonImage& image : kButtonImages) {
            images += static_cast<int>(image.slot) == slot;
        }
        if (images != 1) {
            return false;
        }
    }
    return std::size(kButtonImages) == kToolbarImageCount;
}
static_assert(EverySlotOnce());

} // namespace

TPicture ToolbarStrip() {
    TPicture strip(kButton * kToolbarImageCount, kButton, kSilver);
    for (const TButtonImage& button : kButtonImages) {
        TPicture image(kButton, kButton, kSilver);
        button.draw(image);
        Blit(strip, image, kButton * static_cast<int>(button.slot), 0);
    }
    return strip;
}

TPicture IconPicture(int size) {
    assert(size == 32 || size == 16);
    // An AND gate at work: a TRUE input in green, a FALSE one in red, so its output is red.
    TPicture icon(size, size, kWhite);
    Frame(icon, 0, 0, size - 1, size - 1, kNavy);
    bool big = size == 32;
    TGateFrame frame = big ? TGateFrame{Px(10), Px(5), Px(25), Px(26), 2, 0, 0}
                           : TGateFrame{Px(5), Px(2), Px(13), Px(13), 1, 0, 0};
    int top = big ? 10 : 5;
    int bottom = big ? 20 : 9;
    int middle = big ? 15 : 7;
    int half = big ? 1 : 0;
    TMask ink = GateSymbolInk(TGateSymbol::And, frame);
    Paint(icon, ink, kBlue);
    auto wire = [&](int row, int from, int to, TColor colour) {
        FillRect(icon, from, row - half, to, row + half, colour);
    };
    wire(top, 1, ink.FirstInRow(top) - 1, kDarkGreen);
    wire(bottom, 1, ink.FirstInRow(bottom) - 1, kRed);
    wire(middle, ink.LastInRow(middle) + 1, size - 2, kRed);
    return icon;
}

} // namespace picture_art
