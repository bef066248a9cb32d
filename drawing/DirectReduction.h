#pragma once

#include "TPicture.h"
#include "TPixelRect.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

struct TRecordsInRect;
class TSurface;

// The darkest pixel of the d x d square whose top-left pixel is `square`, rows `stride` apart.
// Most pixels are white, and a white one is passed over without being weighed.
inline TColor DarkestOfSquare(const TColor* square, std::size_t stride, int d) {
    constexpr TColor kWhite = RgbColor(255, 255, 255);
    const auto brightness = [](TColor color) {
        return int((color >> 16) & 0xFF) + int((color >> 8) & 0xFF) + int(color & 0xFF);
    };
    TColor best = kWhite;
    int bestBrightness = brightness(kWhite);
    for (int line = 0; line < d; ++line, square += stride) {
        for (int i = 0; i < d; ++i) {
            const TColor pixel = square[i];
            if (pixel != kWhite && brightness(pixel) < bestBrightness) {
                best = pixel;
                bestBrightness = brightness(pixel);
            }
        }
    }
    return best;
}

// A part of the reduced picture (TReducedPicture.h) made without drawing the schematic at full
// size where it need not be. Each reduced pixel stands for a square of d x d schematic pixels.
// Where no pixel of a square is painted by two records (an element's picture, a link's line),
// each painted pixel is that record's colour on white, and the square's darkest pixel, the
// first in row order among equals, is the darkest of the records' own darkest there: for an
// element, the same square of its picture, reduced once for each picture, divisor and place of
// the picture within the squares and kept; for a line, its one colour. Which pixels of a
// square each record paints is kept as a bit each, so that a pixel painted twice is seen. Only
// the squares with such a pixel (a line crossing another or a picture, overlapping pictures)
// are drawn at full size, by the same operations as a fresh drawing, each record clipped to
// those of its squares, and reduced.
class TDirectReduction {
public:
    // Gives out[y * stride + x], for 0 <= x < columns and 0 <= y < rows, the darkest pixel of
    // the square whose top-left schematic pixel is (left + x * d, top + y * d) in a fresh
    // drawing of the records found there (as RepaintRect draws them, flags as they stand).
    // `scratch` is a surface of at least columns * d x rows * d pixels for the squares drawn at
    // full size. False when so many squares would be drawn at full size that drawing all of them
    // is quicker: the part's pixels are then left for the caller to draw. While the last two
    // parts tried gave up so, the next parts, but for every eighth, are not tried: a crowded
    // picture is crowded all over.
    bool Reduce(const TRecordsInRect& found, TSurface& scratch, TColor* out, std::size_t stride,
                int left, int top, int d, int columns, int rows);

    // How many squares the last Reduce drew at full size, and how many it made in all.
    long long DrawnSquares() const { return m_drawnSquares; }
    long long AllSquares() const { return m_allSquares; }

    // The divisors up to which Reduce works: a square's pixels are kept in 128 bits.
    static constexpr int kLargestDivisor = 11;

private:
    // The pixels a record paints in one square, bit row * d + column, and its darkest there:
    // the colour, its brightness and the first of its pixels in row order that has it.
    struct TSquare {
        std::uint64_t low = 0;
        std::uint64_t high = 0;
        TColor colour = 0xFFFFFF;
        int brightness = 3 * 255;
        int first = 0;
    };
    // A picture reduced by d with its top-left pixel at (phaseX, phaseY) of its first square.
    struct TReducedElement {
        int columns = 0;
        int rows = 0;
        std::vector<TSquare> squares;
    };
    const TReducedElement& ReducedPicture(int picture, int d, int phaseX, int phaseY);
    // One more record paints in square (x, y).
    void Mark(int x, int y, const TSquare& painted);

    std::unordered_map<std::uint64_t, TReducedElement> m_pictures;
    // For each square of the part: what the records so far paint there together; whether
    // a pixel is painted twice; the last link that was drawn there at full size.
    std::vector<TSquare> m_squares;
    std::vector<std::uint8_t> m_counts;
    std::vector<std::uint32_t> m_stamps;
    TColor* m_out = nullptr;
    std::size_t m_stride = 0;
    int m_columns = 0;
    // Squares with a pixel painted twice so far, and how many make Reduce give up.
    long long m_shared = 0;
    long long m_mostShared = 0;
    int m_givenUp = 0;      // parts in a row that gave up
    long long m_passed = 0; // parts not tried since
    long long m_drawnSquares = 0;
    long long m_allSquares = 0;
};
