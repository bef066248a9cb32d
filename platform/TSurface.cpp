#include "TSurface.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <cstring>

namespace {

constexpr TColor kWhite = 0xFFFFFF;
constexpr TColor kColorBits = 0xFFFFFF;

// The steps k in [0, count) for which start + dir * k lies in [0, limit): [lo, hi], empty when
// lo > hi. Works for starts far outside the surface without walking to it.
void StepRange(std::int64_t start, int dir, std::int64_t count, std::int64_t limit,
               std::int64_t& lo, std::int64_t& hi) {
    if (dir > 0) {
        lo = std::max<std::int64_t>(0, -start);
        hi = std::min<std::int64_t>(count - 1, limit - 1 - start);
        return;
    }
    lo = std::max<std::int64_t>(0, start - (limit - 1));
    hi = std::min<std::int64_t>(count - 1, start);
}

// The transfers are the bulk of every redraw. Eight pixels at a time in one vector register;
// -O2 alone leaves a loop of unknown length scalar, and the AVX2 copy of this function is chosen
// at load time where the processor has it.
#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target_clones("avx2", "default")))
#endif
void XorRow(TColor* __restrict dst, const TColor* __restrict src, int count)
{
    using TOctet = TColor __attribute__((vector_size(32)));
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        TOctet a;
        TOctet b;
        std::memcpy(&a, dst + i, sizeof a);
        std::memcpy(&b, src + i, sizeof b);
        a ^= b;
        std::memcpy(dst + i, &a, sizeof a);
    }
    for (; i < count; ++i) {
        dst[i] ^= src[i];
    }
}

// A surface the size of a large circuit does not fit the processor's caches, and the hardware
// does not foresee the jump from one row of a picture to the next; asking for the rows a few
// ahead cuts the time of a large redraw by about a third.
constexpr int kRowsAhead = 8;
constexpr int kPixelsPerCacheLine = 16;

void PrefetchRow(const TColor* row, int count) {
    for (int i = 0; i < count; i += kPixelsPerCacheLine) {
        __builtin_prefetch(row + i, 1);
    }
}

void Plot(TColor& pixel, const TPen& pen) {
    if (pen.mode == TPenMode::Xor) {
        pixel ^= pen.color;
        return;
    }
    pixel = pen.color;
}

} // namespace

TSurface::TSurface(int width, int height) {
    Resize(width, height);
}

TColor TSurface::Pixel(int x, int y) const {
    assert(x >= 0 && x < m_width && y >= 0 && y < m_height);
    return m_pixels[std::size_t(y) * m_width + x];
}

void TSurface::Resize(int width, int height) {
    assert(width >= 0 && height >= 0);
    std::vector<TColor> pixels(std::size_t(width) * height, kWhite);
    const int keptWidth = std::min(width, m_width);
    const int keptHeight = std::min(height, m_height);
    for (int y = 0; y < keptHeight; ++y) {
        std::memcpy(&pixels[std::size_t(y) * width], &m_pixels[std::size_t(y) * m_width],
                    std::size_t(keptWidth) * sizeof(TColor));
    }
    m_pixels.swap(pixels);
    m_width = width;
    m_height = height;
}

void TSurface::Fill(TColor color) {
    std::fill(m_pixels.begin(), m_pixels.end(), color & kColorBits);
}

void TSurface::ScrollPixels(int dx, int dy) {
    if (std::abs(std::int64_t(dx)) >= m_width || std::abs(std::int64_t(dy)) >= m_height ||
        (dx == 0 && dy == 0)) {
        return;
    }
    const std::size_t width = std::size_t(m_width);
    const std::size_t kept = width - std::size_t(std::abs(dx));
    const std::size_t from = dx < 0 ? std::size_t(-dx) : 0;
    const std::size_t to = dx > 0 ? std::size_t(dx) : 0;
    const int rows = m_height - std::abs(dy);
    // Rows moving down are taken from the bottom up, so none is overwritten before it moved;
    // within a row memmove copes with the overlap.
    for (int i = 0; i < rows; ++i) {
        const int target = dy > 0 ? m_height - 1 - i : i;
        const int source = target - dy;
        std::memmove(&m_pixels[std::size_t(target) * width + to],
                     &m_pixels[std::size_t(source) * width + from], kept * sizeof(TColor));
    }
}

void TSurface::SetOrigin(int x, int y) {
    m_originX = x;
    m_originY = y;
}

void TSurface::SetClip(int left, int top, int right, int bottom) {
    m_clipped = true;
    m_clipLeft = std::min(left, right);
    m_clipTop = std::min(top, bottom);
    m_clipRight = std::int64_t(std::max(left, right)) + 1;
    m_clipBottom = std::int64_t(std::max(top, bottom)) + 1;
}

void TSurface::ClearClip() {
    m_clipped = false;
}

std::int64_t TSurface::ClipLeft() const {
    return m_clipped ? std::clamp<std::int64_t>(m_clipLeft - m_originX, 0, m_width) : 0;
}
std::int64_t TSurface::ClipTop() const {
    return m_clipped ? std::clamp<std::int64_t>(m_clipTop - m_originY, 0, m_height) : 0;
}
std::int64_t TSurface::ClipRight() const {
    return m_clipped ? std::clamp<std::int64_t>(m_clipRight - m_originX, 0, m_width) : m_width;
}
std::int64_t TSurface::ClipBottom() const {
    return m_clipped ? std::clamp<std::int64_t>(m_clipBottom - m_originY, 0, m_height) : m_height;
}

void TSurface::FillRect(int left, int top, int right, int bottom, TColor color) {
    const std::int64_t x0 =
        std::max<std::int64_t>(std::min(left, right) - std::int64_t(m_originX), ClipLeft());
    const std::int64_t x1 =
        std::min<std::int64_t>(std::int64_t(std::max(left, right)) + 1 - m_originX, ClipRight());
    const std::int64_t y0 =
        std::max<std::int64_t>(std::min(top, bottom) - std::int64_t(m_originY), ClipTop());
    const std::int64_t y1 =
        std::min<std::int64_t>(std::int64_t(std::max(top, bottom)) + 1 - m_originY, ClipBottom());
    for (std::int64_t y = y0; y < y1; ++y) {
        TColor* row = &m_pixels[std::size_t(y) * m_width];
        std::fill(row + x0, row + std::max(x0, x1), color & kColorBits);
    }
}

void TSurface::XorPicture(const TPicture& picture, int left, int top) {
    Transfer(picture, left, top, picture.width, picture.height, true);
}

void TSurface::XorPicture(const TPicture& picture, int left, int top, int width, int height) {
    Transfer(picture, left, top, width, height, true);
}

void TSurface::CopyPicture(const TPicture& picture, int left, int top) {
    Transfer(picture, left, top, picture.width, picture.height, false);
}

void TSurface::CopyPicture(const TPicture& picture, int left, int top, int width, int height) {
    Transfer(picture, left, top, width, height, false);
}

void TSurface::Transfer(const TPicture& picture, int left, int top, int width, int height,
                        bool exclusive) {
    assert(picture.pixels.size() == std::size_t(picture.width) * picture.height);
    width = std::clamp(width, 0, picture.width);
    height = std::clamp(height, 0, picture.height);
    // Buffer pixels from here on.
    const std::int64_t bufferLeft = std::int64_t(left) - m_originX;
    const std::int64_t bufferTop = std::int64_t(top) - m_originY;
    const std::int64_t x0 = std::max<std::int64_t>(bufferLeft, ClipLeft());
    const std::int64_t x1 = std::min<std::int64_t>(bufferLeft + width, ClipRight());
    const std::int64_t y0 = std::max<std::int64_t>(bufferTop, ClipTop());
    const std::int64_t y1 = std::min<std::int64_t>(bufferTop + height, ClipBottom());
    if (x0 >= x1 || y0 >= y1) {
        return;
    }

    const int run = int(x1 - x0);
    const std::size_t srcX = std::size_t(x0 - bufferLeft);
    TColor* const first = &m_pixels[std::size_t(y0) * m_width + std::size_t(x0)];
    for (std::int64_t y = y0; y < std::min(y1, y0 + kRowsAhead); ++y) {
        PrefetchRow(first + std::size_t(y - y0) * m_width, run);
    }
    for (std::int64_t y = y0; y < y1; ++y) {
        TColor* dst = first + std::size_t(y - y0) * m_width;
        if (y + kRowsAhead < y1) {
            PrefetchRow(dst + std::size_t(kRowsAhead) * m_width, run);
        }
        const TColor* src = &picture.pixels[std::size_t(y - bufferTop) * picture.width + srcX];
        if (exclusive) {
            XorRow(dst, src, run);
        } else {
            std::memcpy(dst, src, std::size_t(run) * sizeof(TColor));
        }
    }
}

void TSurface::SetPen(const TPen& pen) {
    m_pen = pen;
    m_pen.color &= kColorBits;
    m_dotPhase = 0;
}

void TSurface::MoveTo(int x, int y) {
    m_currentX = x;
    m_currentY = y;
    m_dotPhase = 0;
}

void TSurface::LineTo(int x, int y) {
    const std::int64_t x0 = m_currentX;
    const std::int64_t y0 = m_currentY;
    const std::int64_t dx = std::int64_t(x) - x0;
    const std::int64_t dy = std::int64_t(y) - y0;
    const std::int64_t phase = m_dotPhase;
    m_currentX = x;
    m_currentY = y;
    m_dotPhase = (phase + std::max(std::abs(dx), std::abs(dy))) & 1;

    if (dy == 0) {
        PaintRun(x0, y0, dx > 0 ? 1 : -1, 0, std::abs(dx), phase);
    } else if (dx == 0) {
        PaintRun(x0, y0, 0, dy > 0 ? 1 : -1, std::abs(dy), phase);
    } else {
        PaintSlanted(x0, y0, dx, dy, phase);
    }
}

void TSurface::FrameRect(int x1, int y1, int x2, int y2) {
    const std::int64_t left = std::min(x1, x2);
    const std::int64_t right = std::max(x1, x2);
    const std::int64_t top = std::min(y1, y2);
    const std::int64_t bottom = std::max(y1, y2);
    const std::int64_t width = right - left;  // steps along the top edge
    const std::int64_t height = bottom - top; // steps down the right edge

    // Clockwise from the top-left corner; each edge stops before the next edge's first pixel.
    if (height == 0) {
        PaintRun(left, top, 1, 0, width + 1, 0);
        return;
    }
    if (width == 0) {
        PaintRun(left, top, 0, 1, height + 1, 0);
        return;
    }
    PaintRun(left, top, 1, 0, width, 0);
    PaintRun(right, top, 0, 1, height, width);
    PaintRun(right, bottom, -1, 0, width, width + height);
    PaintRun(left, bottom, 0, -1, height, 2 * width + height);
}

bool TSurface::DotOff(std::int64_t step) const {
    return m_pen.style == TPenStyle::Dotted && (step & 1) != 0;
}

void TSurface::PaintRun(std::int64_t x, std::int64_t y, int dirX, int dirY, std::int64_t count,
                        std::int64_t phase) {
    if (count <= 0) {
        return;
    }
    // Buffer pixels from here on.
    x -= m_originX;
    y -= m_originY;
    const std::int64_t left = ClipLeft();
    const std::int64_t top = ClipTop();
    const std::int64_t right = ClipRight();
    const std::int64_t bottom = ClipBottom();
    std::int64_t lo = 0;
    std::int64_t hi = -1;
    if (dirY == 0) {
        if (y < top || y >= bottom) {
            return;
        }
        StepRange(x - left, dirX, count, right - left, lo, hi);
    } else {
        if (x < left || x >= right) {
            return;
        }
        StepRange(y - top, dirY, count, bottom - top, lo, hi);
    }
    if (DotOff(phase + lo)) {
        ++lo;
    }
    if (lo > hi) {
        return;
    }

    // The pen is read once: the pixels written could otherwise be the pen's own colour, for
    // all the compiler knows, and a long line would read it again at every pixel.
    const std::int64_t step = m_pen.style == TPenStyle::Dotted ? 2 : 1;
    const std::int64_t stride = (dirX + std::int64_t(dirY) * m_width) * step;
    const TColor colour = m_pen.color;
    const bool exclusive = m_pen.mode == TPenMode::Xor;
    TColor* pixel =
        m_pixels.data() + (y * m_width + x + (dirX + std::int64_t(dirY) * m_width) * lo);
    const std::int64_t painted = (hi - lo) / step + 1;
    if (stride == 1 || stride == -1) {
        // A solid line along a row, either way: pixels side by side, which the processor takes
        // several at a time.
        TColor* const from = stride == 1 ? pixel : pixel - (painted - 1);
        if (!exclusive) {
            std::fill_n(from, painted, colour);
            return;
        }
        for (std::int64_t k = 0; k < painted; ++k) {
            from[k] ^= colour;
        }
        return;
    }
    if (exclusive) {
        for (std::int64_t k = 0; k < painted; ++k, pixel += stride) {
            *pixel ^= colour;
        }
        return;
    }
    for (std::int64_t k = 0; k < painted; ++k, pixel += stride) {
        *pixel = colour;
    }
}

// Integer Bresenham along the major axis. The minor coordinate of each pixel is the ideal line's,
// rounded; a tie goes to the smaller coordinate whichever way the line runs, so a line painted
// backwards covers the same pixels (its end pixel in place of its start pixel).
void TSurface::PaintSlanted(std::int64_t x0, std::int64_t y0, std::int64_t dx, std::int64_t dy,
                            std::int64_t phase) {
    // Pixels relative to the clip rectangle's top-left corner in the buffer from here on.
    const std::int64_t clipX = ClipLeft();
    const std::int64_t clipY = ClipTop();
    const std::int64_t clipWidth = ClipRight() - clipX;
    const std::int64_t clipHeight = ClipBottom() - clipY;
    if (clipWidth <= 0 || clipHeight <= 0) {
        return;
    }
    x0 -= m_originX + clipX;
    y0 -= m_originY + clipY;
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    const std::int64_t n = xMajor ? std::abs(dx) : std::abs(dy);    // pixels painted
    const std::int64_t rise = xMajor ? std::abs(dy) : std::abs(dx); // minor steps over n
    const std::int64_t a0 = xMajor ? x0 : y0;
    const std::int64_t b0 = xMajor ? y0 : x0;
    const int sa = (xMajor ? dx : dy) > 0 ? 1 : -1;
    const int sb = (xMajor ? dy : dx) > 0 ? 1 : -1;
    const std::int64_t majorLimit = xMajor ? clipWidth : clipHeight;
    const std::int64_t minorLimit = xMajor ? clipHeight : clipWidth;
    const bool tieUp = sb < 0;

    // Minor offset of pixel i, i * rise / n rounded, and the rounding error 2 * (i * rise - m * n)
    // in units of 1 / (2n); unsigned 64 bits keep lines between any two int coordinates exact.
    struct TMinor {
        std::int64_t offset;
        std::int64_t error;
    };
    auto minorAt = [&](std::int64_t i) {
        const std::uint64_t t = std::uint64_t(i) * std::uint64_t(rise);
        const std::int64_t q = std::int64_t(t / std::uint64_t(n));
        const std::int64_t r2 = 2 * std::int64_t(t % std::uint64_t(n));
        if (r2 > n || (tieUp && r2 == n)) {
            return TMinor{q + 1, r2 - 2 * n};
        }
        return TMinor{q, r2};
    };

    std::int64_t first = 0;
    std::int64_t last = -1;
    StepRange(a0, sa, n, majorLimit, first, last);
    if (first > last) {
        return;
    }
    const std::int64_t minorLo = sb > 0 ? -b0 : b0 - (minorLimit - 1);
    const std::int64_t minorHi = sb > 0 ? minorLimit - 1 - b0 : b0;
    if (minorAt(last).offset < minorLo || minorAt(first).offset > minorHi) {
        return;
    }
    // The minor offset grows by at most one per pixel, so the visible pixels form one interval
    // of i, found by bisection rather than by walking in from far outside.
    std::int64_t lo = first;
    std::int64_t hi = last;
    while (lo < hi) {
        const std::int64_t mid = lo + (hi - lo) / 2;
        if (minorAt(mid).offset >= minorLo) {
            hi = mid;
        } else {
            lo = mid + 1;
        }
    }
    first = lo;
    hi = last;
    while (lo < hi) {
        const std::int64_t mid = hi - (hi - lo) / 2;
        if (minorAt(mid).offset <= minorHi) {
            lo = mid;
        } else {
            hi = mid - 1;
        }
    }
    last = hi;

    const TMinor start = minorAt(first);
    std::int64_t acc = start.error;
    const std::int64_t strideA = xMajor ? sa : sa * std::int64_t(m_width);
    const std::int64_t strideB = xMajor ? sb * std::int64_t(m_width) : sb;
    const std::int64_t a = a0 + sa * first;
    const std::int64_t b = b0 + sb * start.offset;
    const std::int64_t bx = (xMajor ? a : b) + clipX;
    const std::int64_t by = (xMajor ? b : a) + clipY;
    std::int64_t index = by * m_width + bx;
    TColor* pixels = m_pixels.data();
    for (std::int64_t i = first; i <= last; ++i) {
        if (!DotOff(phase + i)) {
            Plot(pixels[index], m_pen);
        }
        acc += 2 * rise;
        if (acc > n || (tieUp && acc == n)) {
            acc -= 2 * n;
            index += strideB;
        }
        index += strideA;
    }
}
