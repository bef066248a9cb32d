#pragma once

#include "TPicture.h"
#include "TPixelRect.h"
#include "TSurface.h"

#include <vector>

class TCircuit;
class TSpatialIndex;

// The schematic made smaller by a whole divisor, for a window that shows more of it than its
// own size: each pixel stands for a square of divisor x divisor schematic pixels and takes the
// darkest colour among them, so any pixel that is not white wins over the white background and
// a line one pixel wide stays visible however far the picture is reduced. (An average would
// fade such a line to a pale grey at a tenth.) The schematic is drawn a tile at a time on a
// surface of its own and reduced, so the memory is the reduced picture and one tile, whatever
// the divisor; a tile that no record touches is not drawn at all. (A window keeps reduced
// pictures of more of the schematic than it shows in TReducedTiles, and fills this one from
// them.)
class TReducedPicture {
public:
    // width x height pixels, the top-left one standing for the square whose top-left schematic
    // pixel is (originX, originY). The picture is white until drawn.
    void SetPlace(int width, int height, int originX, int originY, int divisor);
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int OriginX() const { return m_originX; }
    int OriginY() const { return m_originY; }
    int Divisor() const { return m_divisor; }
    // Width() * Height() pixels, row by row, 0x00RRGGBB.
    const TColor* Data() const { return m_pixels.data(); }
    TColor Pixel(int x, int y) const {
        return m_pixels[std::size_t(y) * std::size_t(m_width) + std::size_t(x)];
    }
    // The schematic pixels the whole picture stands for.
    TPixelRect Shown() const;

    // Draws afresh every pixel that stands for part of this rectangle of schematic pixels, from
    // the circuit as it now is (RepaintRect: no flag changes).
    void Repaint(TCircuit& circuit, TSpatialIndex& index, const TPixelRect& rect);
    void RepaintAll(TCircuit& circuit, TSpatialIndex& index);
    // Moves the origin: pixels that stay in view move with the schematic when the step is a
    // whole number of pixels, and only what came into view is drawn afresh.
    void ScrollTo(TCircuit& circuit, TSpatialIndex& index, int originX, int originY);
    // The same move without the drawing: the rectangles of picture pixels (not schematic
    // ones) that came into view and still show whatever they showed, for the caller to draw;
    // all of the picture when the step is not a whole number of pixels or keeps nothing.
    std::vector<TPixelRect> MovePixels(int originX, int originY);
    // Writable pixels, for a caller that fills parts of the picture itself.
    TColor* MutableData() { return m_pixels.data(); }

    // Draws the pixels from (x0, y0) to (x1, y1), both included.
    void RepaintPixels(TCircuit& circuit, TSpatialIndex& index, int x0, int y0, int x1, int y1);

    // The darkest of the colours (the least sum of red, green and blue); white for none.
    static TColor Darkest(const TColor* pixels, int count);
    // Draws reduced pixels (x0, y0) to (x1, y1), both included, of a picture whose pixel (0, 0)
    // stands for the square at schematic (originX, originY), into `out` (pixel (x, y) at
    // out[y * stride + x]), the schematic drawn a tile at a time on `scratch`.
    static void Reduce(TCircuit& circuit, TSpatialIndex& index, TSurface& scratch, TColor* out,
                       std::size_t stride, int originX, int originY, int divisor, int x0, int y0,
                       int x1, int y1);

private:
    int m_width = 0;
    int m_height = 0;
    int m_originX = 0;
    int m_originY = 0;
    int m_divisor = 1;
    std::vector<TColor> m_pixels;
    TSurface m_tile;
};
