/*
 * Reduces the schematic by taking the darkest colour of each divisor-sided square. The repaint
 * methods turn their request into a range of picture pixels and end in Reduce, which goes tile by
 * tile: white where the index finds nothing, then TDirectReduction, and a full-size drawing on the
 * scratch surface when that declines. Scrolling first moves the kept pixels and the origin in
 * MovePixels, then redraws the uncovered rectangles. SetPlace has to give the picture a size
 * before there is anything to draw.
 */
#include "TReducedPicture.h"

#include "CircuitDrawing.h"
#include "DirectReduction.h"
#include "SurfaceScroll.h"
#include "TSpatialIndex.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr TColor kWhite = RgbColor(255, 255, 255);
// The side of a drawn tile in schematic pixels, before it is rounded down to whole squares.
// Not a power of two: the pixels of a vertical line, a row apart, would then all fall in the
// same few places of the processor's cache.
constexpr int kTileSide = 1000;

// The plain sum of the three channels, 0 for black to 765 for white; the top byte is ignored.
int Brightness(TColor color) {
    return int((color >> 16) & 0xFF) + int((color >> 8) & 0xFF) + int(color & 0xFF);
}

// Rounds towards minus infinity.
int FloorDiv(long long value, int divisor) {
    long long quotient = value / divisor;
    // C++ division drops the fraction towards zero: -7 / 4 gives -1 with remainder -3, and the
    // step down makes it -2. Without it, pixels just left of the origin would count as column 0.
    // The divisor must be positive.
    if (value % divisor != 0 && value < 0) {
        --quotient;
    }
    return int(quotient);
}

bool Nothing(const TRecordsInRect& found) {
    return found.inputs.empty() && found.gates.empty() && found.inputLinks.empty() &&
           found.gateLinks.empty();
}

} // namespace

TColor TReducedPicture::Darkest(const TColor* pixels, int count) {
    TColor best = kWhite;
    int bestBrightness = Brightness(kWhite);
    for (int i = 0; i < count; ++i) {
        const int brightness = Brightness(pixels[i]);
        // Strictly less, so the first of equally dark colours wins.
        if (brightness < bestBrightness) {
            best = pixels[i];
            bestBrightness = brightness;
        }
    }
    return best;
}

void TReducedPicture::SetPlace(int width, int height, int originX, int originY, int divisor) {
    m_width = std::max(width, 0);
    m_height = std::max(height, 0);
    m_originX = originX;
    m_originY = originY;
    // At least 1, so the divisions by it are defined.
    m_divisor = std::max(divisor, 1);
    m_pixels.assign(std::size_t(m_width) * std::size_t(m_height), kWhite);
}

TPixelRect TReducedPicture::Shown() const {
    // Origin 100, width 50 and divisor 4 give 100 to 299. A width or height of 0 gives an empty
    // rectangle.
    return TPixelRect{m_originX, m_originY, m_originX + m_width * m_divisor - 1,
                      m_originY + m_height * m_divisor - 1};
}

void TReducedPicture::RepaintAll(TCircuit& circuit, TSpatialIndex& index) {
    RepaintPixels(circuit, index, 0, 0, m_width - 1, m_height - 1);
}

void TReducedPicture::Repaint(TCircuit& circuit, TSpatialIndex& index, const TPixelRect& rect) {
    if (rect.Empty()) {
        return;
    }
    // Widened to 64 bits before subtracting, so far-apart coordinates cannot overflow. With origin
    // 0 and divisor 4, schematic pixels 5 to 9 touch picture pixels 1 to 2. A rectangle wholly
    // outside the picture ends with its first pixel past its last, and Reduce then returns at
    // once.
    const int x0 = std::max(FloorDiv(std::int64_t(rect.left) - m_originX, m_divisor), 0);
    const int y0 = std::max(FloorDiv(std::int64_t(rect.top) - m_originY, m_divisor), 0);
    const int x1 = std::min(FloorDiv(std::int64_t(rect.right) - m_originX, m_divisor), m_width - 1);
    const int y1 =
        std::min(FloorDiv(std::int64_t(rect.bottom) - m_originY, m_divisor), m_height - 1);
    RepaintPixels(circuit, index, x0, y0, x1, y1);
}

void TReducedPicture::RepaintPixels(TCircuit& circuit, TSpatialIndex& index, int x0, int y0, int x1,
                                    int y1) {
    // Limited here as well, because callers may pass any range directly and Reduce writes to `out`
    // without checking its size.
    Reduce(circuit, index, m_tile, m_pixels.data(), std::size_t(m_width), m_originX, m_originY,
           m_divisor, std::max(x0, 0), std::max(y0, 0), std::min(x1, m_width - 1),
           std::min(y1, m_height - 1));
}

void TReducedPicture::Reduce(TCircuit& circuit, TSpatialIndex& index, TSurface& scratch,
                             TColor* out, std::size_t stride, int originX, int originY, int divisor,
                             int x0, int y0, int x1, int y1) {
    if (x0 > x1 || y0 > y1) {
        return;
    }
    const int d = std::max(divisor, 1);
    // A whole multiple of d, so no square is split between tiles: d = 3 gives 999, and d = 1500
    // gives 1500, a tile of one reduced pixel.
    const int side = std::max(kTileSide / d, 1) * d;
    if (scratch.Width() != side || scratch.Height() != side) {
        scratch = TSurface(side, side);
    }
    const int tilePixels = side / d; // reduced pixels per tile side
    // The reduced pictures of the elements are kept from one call to the next.
    thread_local TDirectReduction direct;
    index.Refresh(circuit);
    for (int ty = y0; ty <= y1; ty += tilePixels) {
        // The last tile in each direction may be short: 700 rows in tiles of 333 go as 333, 333
        // and 34.
        const int rows = std::min(tilePixels, y1 - ty + 1);
        for (int tx = x0; tx <= x1; tx += tilePixels) {
            const int columns = std::min(tilePixels, x1 - tx + 1);
            const int left = originX + tx * d;
            const int top = originY + ty * d;
            const TPixelRect area{left, top, left + columns * d - 1, top + rows * d - 1};
            // One search finds what the tile's pixels need, unless it is drawn at full size.
            const TRecordsInRect& found = index.Find(area);
            // White still has to be written, since `out` may hold an earlier picture.
            if (Nothing(found)) {
                for (int row = 0; row < rows; ++row) {
                    std::fill_n(&out[std::size_t(ty + row) * stride + std::size_t(tx)], columns,
                                kWhite);
                }
                continue;
            }
            drawing::MarkUnshownLinks(found);
            // On true the tile's pixels are already in `out`; otherwise the tile is drawn at full
            // size below.
            if (direct.Reduce(found, scratch, &out[std::size_t(ty) * stride + std::size_t(tx)],
                              stride, left, top, d, columns, rows)) {
                continue;
            }
            // Puts the tile's top-left schematic pixel at the start of the scratch data, where the
            // squares are read from.
            scratch.SetOrigin(left, top);
            drawing::RepaintRect(circuit, scratch, index, area);
            const TColor* tile = scratch.Data();
            const std::size_t tileStride = std::size_t(scratch.Width());
            for (int row = 0; row < rows; ++row) {
                TColor* line = &out[std::size_t(ty + row) * stride + std::size_t(tx)];
                // Each reduced row starts d full rows further down: with d = 3 and a stride of
                // 999, row 2 starts at offset 5994.
                const TColor* square = tile + std::size_t(row) * std::size_t(d) * tileStride;
                for (int column = 0; column < columns; ++column, square += d) {
                    line[column] = DarkestOfSquare(square, tileStride, d);
                }
            }
        }
    }
}

void TReducedPicture::ScrollTo(TCircuit& circuit, TSpatialIndex& index, int originX, int originY) {
    // MovePixels has already set the new origin when the first rectangle is redrawn.
    for (const TPixelRect& rect : MovePixels(originX, originY)) {
        RepaintPixels(circuit, index, rect.left, rect.top, rect.right, rect.bottom);
    }
}

std::vector<TPixelRect> TReducedPicture::MovePixels(int originX, int originY) {
    const int d = m_divisor;
    const long long stepX = (long long)originX - m_originX;
    const long long stepY = (long long)originY - m_originY;
    m_originX = originX;
    m_originY = originY;
    if (stepX == 0 && stepY == 0) {
        return {};
    }
    const TPixelRect all{0, 0, m_width - 1, m_height - 1};
    // A step of 5 at divisor 4 falls between pixels, so no old pixel stands for a new square. Past
    // this test |dx| and |dy| are below the picture's size, which the unsigned sizes below depend
    // on.
    if (stepX % d != 0 || stepY % d != 0 || std::llabs(stepX / d) >= m_width ||
        std::llabs(stepY / d) >= m_height) {
        return {all};
    }
    const int dx = int(stepX / d);
    const int dy = int(stepY / d);
    // Pixel (x, y) of the new picture is pixel (x + dx, y + dy) of the old one; rows are taken
    // in the order that moves each before it is written over.
    const std::size_t width = std::size_t(m_width);
    // With width 100 and dx = 2, 98 pixels of each row move from column 2 to column 0.
    const std::size_t kept = width - std::size_t(std::abs(dx));
    const std::size_t from = dx > 0 ? std::size_t(dx) : 0;
    const std::size_t to = dx < 0 ? std::size_t(-dx) : 0;
    const int rows = m_height - std::abs(dy);
    for (int i = 0; i < rows; ++i) {
        // For dy < 0 the rows move down, so the bottom one goes first. When dy is 0 source and
        // target share a row, hence memmove.
        const int target = dy < 0 ? m_height - 1 - i : i;
        std::memmove(&m_pixels[std::size_t(target) * width + to],
                     &m_pixels[std::size_t(target + dy) * width + from], kept * sizeof(TColor));
    }
    std::vector<TPixelRect> uncovered;
    if (dy > 0) {
        uncovered.push_back(TPixelRect{0, m_height - dy, m_width - 1, m_height - 1});
    } else if (dy < 0) {
        uncovered.push_back(TPixelRect{0, 0, m_width - 1, -dy - 1});
    }
    // The side strip covers only kept rows, so the corner is not drawn twice. With height 80, dy =
    // 10 keeps rows 0 to 69 and dy = -10 keeps rows 10 to 79.
    const int keptTop = std::max(0, -dy);
    const int keptBottom = std::min(m_height, m_height - dy) - 1;
    if (dx > 0) {
        uncovered.push_back(TPixelRect{m_width - dx, keptTop, m_width - 1, keptBottom});
    } else if (dx < 0) {
        uncovered.push_back(TPixelRect{0, keptTop, -dx - 1, keptBottom});
    }
    return uncovered;
}
