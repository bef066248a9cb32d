#include "TReducedPicture.h"

#include "CircuitDrawing.h"
#include "SurfaceScroll.h"
#include "TSpatialIndex.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr TColor kWhite = RgbColor(255, 255, 255);
// The side of a drawn tile in schematic pixels, before it is rounded down to whole squares.
constexpr int kTileSide = 1024;

int Brightness(TColor color) {
    return int((color >> 16) & 0xFF) + int((color >> 8) & 0xFF) + int(color & 0xFF);
}

// Rounds towards minus infinity.
int FloorDiv(long long value, int divisor) {
    long long quotient = value / divisor;
    if (value % divisor != 0 && value < 0) {
        --quotient;
    }
    return int(quotient);
}

bool Nothing(const TRecordsInRect& found) {
    return found.inputs.empty() && found.gates.empty() && found.inputLinks.empty() &&
           found.gateLinks.empty();
}

// The darkest pixel of the d x d square whose top-left pixel is `square`, rows `stride` apart.
// Most pixels are white, and a white one is passed over without being weighed.
TColor DarkestOfSquare(const TColor* square, std::size_t stride, int d) {
    TColor best = kWhite;
    int bestBrightness = Brightness(kWhite);
    for (int line = 0; line < d; ++line, square += stride) {
        for (int i = 0; i < d; ++i) {
            const TColor pixel = square[i];
            if (pixel != kWhite) {
                const int brightness = Brightness(pixel);
                if (brightness < bestBrightness) {
                    best = pixel;
                    bestBrightness = brightness;
                }
            }
        }
    }
    return best;
}

} // namespace

TColor TReducedPicture::Darkest(const TColor* pixels, int count) {
    TColor best = kWhite;
    int bestBrightness = Brightness(kWhite);
    for (int i = 0; i < count; ++i) {
        const int brightness = Brightness(pixels[i]);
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
    m_divisor = std::max(divisor, 1);
    m_pixels.assign(std::size_t(m_width) * std::size_t(m_height), kWhite);
    const int tile = std::max(kTileSide / m_divisor, 1) * m_divisor;
    if (m_tile.Width() != tile) {
        m_tile = TSurface(tile, tile);
    }
}

TPixelRect TReducedPicture::Shown() const {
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
    const int x0 = std::max(FloorDiv(std::int64_t(rect.left) - m_originX, m_divisor), 0);
    const int y0 = std::max(FloorDiv(std::int64_t(rect.top) - m_originY, m_divisor), 0);
    const int x1 = std::min(FloorDiv(std::int64_t(rect.right) - m_originX, m_divisor), m_width - 1);
    const int y1 =
        std::min(FloorDiv(std::int64_t(rect.bottom) - m_originY, m_divisor), m_height - 1);
    RepaintPixels(circuit, index, x0, y0, x1, y1);
}

void TReducedPicture::RepaintPixels(TCircuit& circuit, TSpatialIndex& index, int x0, int y0, int x1,
                                    int y1) {
    if (x0 > x1 || y0 > y1) {
        return;
    }
    const int d = m_divisor;
    const int tilePixels = m_tile.Width() / d; // reduced pixels per tile side
    index.Refresh(circuit);
    for (int ty = y0; ty <= y1; ty += tilePixels) {
        const int rows = std::min(tilePixels, y1 - ty + 1);
        for (int tx = x0; tx <= x1; tx += tilePixels) {
            const int columns = std::min(tilePixels, x1 - tx + 1);
            const int left = m_originX + tx * d;
            const int top = m_originY + ty * d;
            const TPixelRect area{left, top, left + columns * d - 1, top + rows * d - 1};
            if (Nothing(index.Find(area))) {
                for (int row = 0; row < rows; ++row) {
                    std::fill_n(
                        &m_pixels[std::size_t(ty + row) * std::size_t(m_width) + std::size_t(tx)],
                        columns, kWhite);
                }
                continue;
            }
            m_tile.SetOrigin(left, top);
            drawing::MarkUnshownLinks(circuit, index, area);
            drawing::RepaintRect(circuit, m_tile, index, area);
            const TColor* tile = m_tile.Data();
            const std::size_t stride = std::size_t(m_tile.Width());
            for (int row = 0; row < rows; ++row) {
                TColor* out =
                    &m_pixels[std::size_t(ty + row) * std::size_t(m_width) + std::size_t(tx)];
                const TColor* square = tile + std::size_t(row) * std::size_t(d) * stride;
                for (int column = 0; column < columns; ++column, square += d) {
                    out[column] = DarkestOfSquare(square, stride, d);
                }
            }
        }
    }
}

void TReducedPicture::ScrollTo(TCircuit& circuit, TSpatialIndex& index, int originX, int originY) {
    const int d = m_divisor;
    const long long stepX = (long long)originX - m_originX;
    const long long stepY = (long long)originY - m_originY;
    if (stepX == 0 && stepY == 0) {
        return;
    }
    if (stepX % d != 0 || stepY % d != 0 || std::llabs(stepX / d) >= m_width ||
        std::llabs(stepY / d) >= m_height) {
        m_originX = originX;
        m_originY = originY;
        RepaintAll(circuit, index);
        return;
    }
    const int dx = int(stepX / d);
    const int dy = int(stepY / d);
    // Pixel (x, y) of the new picture is pixel (x + dx, y + dy) of the old one.
    std::vector<TColor> moved(m_pixels.size(), kWhite);
    const int keptWidth = m_width - std::abs(dx);
    for (int y = std::max(0, -dy); y < std::min(m_height, m_height - dy); ++y) {
        std::memcpy(
            &moved[std::size_t(y) * std::size_t(m_width) + std::size_t(std::max(0, -dx))],
            &m_pixels[std::size_t(y + dy) * std::size_t(m_width) + std::size_t(std::max(0, dx))],
            std::size_t(keptWidth) * sizeof(TColor));
    }
    m_pixels.swap(moved);
    m_originX = originX;
    m_originY = originY;
    if (dy > 0) {
        RepaintPixels(circuit, index, 0, m_height - dy, m_width - 1, m_height - 1);
    } else if (dy < 0) {
        RepaintPixels(circuit, index, 0, 0, m_width - 1, -dy - 1);
    }
    const int keptTop = std::max(0, -dy);
    const int keptBottom = std::min(m_height, m_height - dy) - 1;
    if (dx > 0) {
        RepaintPixels(circuit, index, m_width - dx, keptTop, m_width - 1, keptBottom);
    } else if (dx < 0) {
        RepaintPixels(circuit, index, 0, keptTop, -dx - 1, keptBottom);
    }
}
