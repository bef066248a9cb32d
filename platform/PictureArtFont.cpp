/*
 * Draws and measures text with two small built-in pixel fonts, whose signs are stored as rows of
 * characters. DataOf picks the font's table and measures, and FindGlyph searches the table for
 * each sign. Measuring and drawing both advance by SignWidth plus the spacing, so a width from
 * TextWidth matches what DrawText paints, and DrawTextCentred depends on that. A sign must be in
 * the font's table or be a blank before it is used in a text.
 */
#include "PictureArt.h"

#include <cassert>
#include <cstring>

namespace picture_art {

namespace {

constexpr int kMaxRows = 10;

// One sign: its rows from the top, '#' for ink. All rows of a sign have the same length.
struct TGlyph {
    char sign;
    // A font with fewer than kMaxRows rows leaves the last pointers null, so loops must stop at
    // the font's height.
    const char* rows[kMaxRows];
};

// Blocky capitals with two-pixel strokes, readable at a glance under a gate symbol.
constexpr TGlyph kBoldGlyphs[] = {
    {'A',
     {".#####.", "#######", "##...##", "##...##", "##...##", "#######", "#######", "##...##",
      "##...##", "##...##"}},
    {'B',
     {"######.", "#######", "##...##", "##...##", "######.", "######.", "##...##", "##...##",
      "#######", "######."}},
    {'D',
     {"#####..", "######.", "##..###", "##...##", "##...##", "##...##", "##...##", "##..###",
      "######.", "#####.."}},
    {'E',
     {"######", "######", "##....", "##....", "#####.", "#####.", "##....", "##....", "######",
      "######"}},
    {'F',
     {"######", "######", "##....", "##....", "#####.", "#####.", "##....", "##....", "##....",
      "##...."}},
    {'I', {"##", "##", "##", "##", "##", "##", "##", "##", "##", "##"}},
    {'L',
     {"##....", "##....", "##....", "##....", "##....", "##....", "##....", "##....", "######",
      "######"}},
    {'N',
     {"##....##", "###...##", "###...##", "####..##", "##.##.##", "##.##.##", "##..####",
      "##...###", "##...###", "##....##"}},
    {'O',
     {".#####.", "#######", "##...##", "##...##", "##...##", "##...##", "##...##", "##...##",
      "#######", ".#####."}},
    {'Q',
     {".#####..", "#######.", "##...##.", "##...##.", "##...##.", "##...##.", "##.#.##.",
      "##.####.", "#######.", ".#######"}},
    {'R',
     {"######.", "#######", "##...##", "##...##", "#######", "######.", "##.##..", "##..##.",
      "##...##", "##...##"}},
    {'S',
     {".######", "#######", "##.....", "##.....", "######.", ".######", ".....##", ".....##",
      "#######", "######."}},
    {'T',
     {"######", "######", "..##..", "..##..", "..##..", "..##..", "..##..", "..##..", "..##..",
      "..##.."}},
    {'U',
     {"##...##", "##...##", "##...##", "##...##", "##...##", "##...##", "##...##", "##...##",
      "#######", ".#####."}},
    {'V',
     {"##...##", "##...##", "##...##", "##...##", "##...##", "##...##", ".##.##.", ".#####.",
      "..###..", "...#..."}},
    {'X',
     {"##...##", "##...##", ".##.##.", ".#####.", "..###..", "..###..", ".#####.", ".##.##.",
      "##...##", "##...##"}},
};

// Thin capitals for the few words that must fit a 24-pixel button.
constexpr TGlyph kSmallGlyphs[] = {
    {'I', {"###", ".#.", ".#.", ".#.", ".#.", ".#.", "###"}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'L', {"#...", "#...", "#...", "#...", "#...", "#...", "####"}},
    {'N', {"#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
};

struct TFontData {
    const TGlyph* glyphs;
    int count;
    int height;
    int spacing; // empty columns between signs
    int space;   // width of a blank
};

// The tables are built on the first call and live until the program ends, so callers may keep the
// reference.
const TFontData& DataOf(TFont font) {
    static const TFontData bold{kBoldGlyphs, int(std::size(kBoldGlyphs)), 10, 1, 4};
    static const TFontData small{kSmallGlyphs, int(std::size(kSmallGlyphs)), 7, 1, 3};
    return font == TFont::Bold ? bold : small;
}

// The match is exact, so a small letter does not find its capital. The result is null for a sign
// without a glyph, which includes the blank.
const TGlyph* FindGlyph(const TFontData& data, char sign) {
    for (int i = 0; i < data.count; ++i) {
        if (data.glyphs[i].sign == sign) {
            return &data.glyphs[i];
        }
    }
    return nullptr;
}

int SignWidth(const TFontData& data, char sign) {
    if (sign == ' ') {
        return data.space;
    }
    const TGlyph* glyph = FindGlyph(data, sign);
    assert(glyph && "the picture font has no such sign");
    // The first row stands for the whole sign, which is why all its rows must be equally long.
    // With asserts off, a sign that has no glyph counts as 0 columns wide.
    return glyph ? int(std::strlen(glyph->rows[0])) : 0;
}

} // namespace

int TextHeight(TFont font) {
    return DataOf(font).height;
}

int TextWidth(TFont font, std::string_view text) {
    const TFontData& data = DataOf(font);
    int width = 0;
    for (char sign : text) {
        width += SignWidth(data, sign) + data.spacing;
    }
    // The loop adds spacing after the last sign too, and it is taken off here: "OR" in the bold
    // font is 7 + 1 + 7 + 1 - 1 = 15. Without the test, an empty text would come out as minus the
    // spacing.
    return text.empty() ? 0 : width - data.spacing;
}

void DrawText(TPicture& picture, TFont font, std::string_view text, int left, int top,
              TColor colour) {
    const TFontData& data = DataOf(font);
    int x = left;
    for (char sign : text) {
        // A blank has no glyph, so the row loop is skipped and only the position moves on.
        const TGlyph* glyph = sign == ' ' ? nullptr : FindGlyph(data, sign);
        for (int row = 0; glyph && row < data.height; ++row) {
            const char* bits = glyph->rows[row];
            assert(std::strlen(bits) == std::strlen(glyph->rows[0]));
            for (int col = 0; bits[col] != '\0'; ++col) {
                if (bits[col] == '#') {
                    // A rectangle of one pixel, since FillRect clips: text may run over the
                    // picture's edge.
                    FillRect(picture, x + col, top + row, x + col, top + row, colour);
                }
            }
        }
        x += SignWidth(data, sign) + data.spacing;
    }
}

void DrawTextCentred(TPicture& picture, TFont font, std::string_view text, int left, int right,
                     int top, TColor colour) {
    int width = TextWidth(font, text);
    // The halving rounds towards zero, so an odd spare column ends up on the right: a width of 15
    // between 0 and 64 starts at column 24, leaving 24 columns before it and 25 after. Text wider
    // than the space starts to the left of `left` and sticks out on both sides, or on the right
    // alone when it is just one column too wide.
    DrawText(picture, font, text, left + (right - left - width) / 2, top, colour);
}

} // namespace picture_art
