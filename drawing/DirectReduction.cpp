/*
 * Shrinks a part of the circuit's picture by a whole divisor d, giving each square of d by d
 * pixels the colour of its darkest pixel, mostly without painting at full size. Reduce first
 * marks, record by record, which pixels of each square are painted, and Mark keeps the darkest
 * colour and notes squares where two records hit the same pixel. Only those squares are then
 * painted on the scratch surface and weighed from its pixels. Reduce must set up the per-square
 * arrays and the output members before Mark runs, as the two share them. When too many squares are
 * shared, Reduce gives up and returns false.
 */
#include "DirectReduction.h"

#include "GateDrawing.h"
#include "LinkDrawing.h"
#include "PictureChoice.h"
#include "Pictures.h"
#include "TGate.h"
#include "TGateLink.h"
#include "TInput.h"
#include "TInputLink.h"
#include "TSpatialIndex.h"
#include "TSurface.h"

#include <algorithm>

namespace {

constexpr TColor kWhite = RgbColor(255, 255, 255);
// Past this share of squares drawn at full size, the whole part is drawn at full size.
constexpr int kMostDrawnInEight = 3;
// Reduced pictures kept at most, before they all go and are made again as needed.
constexpr std::size_t kMostPictures = 1 << 16;

int Brightness(TColor color) {
    // The plain sum of the three channels, from 0 for black to 765 for white; the tests against 3
    // * 255 rely on that top value.
    return int((color >> 16) & 0xFF) + int((color >> 8) & 0xFF) + int(color & 0xFF);
}

// Rounds towards minus infinity.
long long FloorDiv(long long value, long long divisor) {
    // Division in C++ drops the fraction towards zero, so -3 / 8 is 0 with remainder -3, and the
    // correction makes it -1. Without it, pixels just left of or above the part would fall into
    // square 0. The divisor must be positive.
    long long quotient = value / divisor;
    if (value % divisor != 0 && value < 0) {
        --quotient;
    }
    return quotient;
}

int PictureShown(const TGate& element) {
    return element.m_selected == 1 ? drawing::SelectedPictureNumber(element)
                                   : drawing::PlainPictureNumber(element);
}

// The line a link shows as its flags stand: its pen, or none.
template <class TLink> bool ShownPen(const TLink& link, TPen& pen) {
    // The value pen comes before the selection pen when both flags are 1. When neither is, `pen`
    // is left untouched and the link paints nothing.
    if (link.m_drawn == 1) {
        pen = drawing::ValuePen(link.m_source->m_value);
        return true;
    }
    if (link.m_selected == 1) {
        pen = drawing::kSelectPen;
        return true;
    }
    return false;
}

TRoute RouteOf(const TInputLink& link) {
    return drawing::InputLinkRoute(link);
}
TRoute RouteOf(const TGateLink& link) {
    return drawing::GateLinkRoute(link);
}

// The colour a pen leaves on white.
TColor OnWhite(const TPen& pen) {
    // An exclusive-or pen of 0x00FF00 leaves 0xFF00FF on white; in the other mode the pen's own
    // colour stays. This holds only for pixels that a single record paints, which is why shared
    // squares are painted in full.
    const TColor colour = pen.color & kWhite;
    return pen.mode == TPenMode::Xor ? kWhite ^ colour : colour;
}

} // namespace

// Gives one picture cut into squares of d pixels, made on first use and then kept. The phase is
// how far the picture's top-left pixel lies inside its first square, from 0 to d - 1, so elements
// with equal picture, divisor and phase share one result wherever they stand.
const TDirectReduction::TReducedElement& TDirectReduction::ReducedPicture(int picture, int d,
                                                                          int phaseX, int phaseY) {
    // The picture number takes the upper 32 bits, d the 16 below and the phases 8 bits each. Keys
    // stay distinct only while each phase is below 256 and d below 65536.
    const std::uint64_t key = std::uint64_t(std::uint32_t(picture)) << 32 | std::uint64_t(d) << 16 |
                              std::uint64_t(phaseX) << 8 | std::uint64_t(phaseY);
    if (auto found = m_pictures.find(key); found != m_pictures.end()) {
        return found->second;
    }
    if (m_pictures.size() >= kMostPictures) {
        // Clearing ends the references returned earlier, so a caller must be done with one before
        // it asks for the next.
        m_pictures.clear();
    }
    const TPicture& source = GetPicture(picture);
    TReducedElement& reduced = m_pictures[key];
    // Rounded up, so that a partly filled last square counts: phase 3, width 30 and d = 8 span 33
    // pixels and give (3 + 30 + 7) / 8 = 5 columns.
    reduced.columns = (phaseX + source.width + d - 1) / d;
    reduced.rows = (phaseY + source.height + d - 1) / d;
    reduced.squares.assign(std::size_t(reduced.columns) * std::size_t(reduced.rows), TSquare{});
    for (int j = 0; j < reduced.rows; ++j) {
        for (int i = 0; i < reduced.columns; ++i) {
            TSquare& square =
                reduced.squares[std::size_t(j) * std::size_t(reduced.columns) + std::size_t(i)];
            // The square's pixels row by row, as a square is weighed.
            for (int row = 0; row < d; ++row) {
                // Back to the picture's own pixels: with phase 3 the first square starts at -3,
                // and the positions outside the picture are skipped below.
                const int y = j * d - phaseY + row;
                for (int column = 0; column < d; ++column) {
                    const int x = i * d - phaseX + column;
                    if (x < 0 || x >= source.width || y < 0 || y >= source.height) {
                        continue;
                    }
                    const TColor bits = source.At(x, y);
                    // Elements are painted by exclusive-or, so zero bits change nothing and do not
                    // count as painted.
                    if (bits == 0) {
                        continue;
                    }
                    // Pixels are numbered row by row within the square. With d = 10, row 7 and
                    // column 0 make bit 70, which is bit 6 of the high word. Two words hold 128
                    // bits, so d * d must not exceed 128.
                    const int bit = row * d + column;
                    (bit < 64 ? square.low : square.high) |= std::uint64_t(1) << (bit % 64);
                    const TColor pixel = kWhite ^ bits;
                    // The strict comparison keeps the first of equally dark pixels, as the row
                    // order requires.
                    if (pixel != kWhite && Brightness(pixel) < square.brightness) {
                        square.colour = pixel;
                        square.brightness = Brightness(pixel);
                        square.first = bit;
                    }
                }
            }
        }
    }
    return reduced;
}

// Merges what one record paints in a square into what earlier records left there. Records with no
// pixel in common need no full drawing, since the darkest of their separate pixels is also the
// darkest of the square. (x, y) must lie inside the part.
void TDirectReduction::Mark(int x, int y, const TSquare& painted) {
    const std::size_t at = std::size_t(y) * std::size_t(m_columns) + std::size_t(x);
    TSquare& square = m_squares[at];
    // The masks must be compared before they are merged below, or each record would collide with
    // itself. Once counted, a square is not counted again, so m_shared is a number of squares and
    // not of collisions.
    if (m_counts[at] == 0 &&
        ((square.low & painted.low) != 0 || (square.high & painted.high) != 0)) {
        m_counts[at] = 1;
        ++m_shared;
    }
    square.low |= painted.low;
    square.high |= painted.high;
    // The darkest pixel wins, and among equals the first in row order.
    if (painted.brightness < square.brightness ||
        (painted.brightness == square.brightness && painted.brightness < 3 * 255 &&
         painted.first < square.first)) {
        square.colour = painted.colour;
        square.brightness = painted.brightness;
        square.first = painted.first;
        // Written only when the winner changes. In a shared square this colour is provisional, as
        // the full drawing replaces it.
        m_out[std::size_t(y) * m_stride + std::size_t(x)] = painted.colour;
    }
}

namespace {

// A part of the picture: its top-left schematic pixel, divisor and size in squares.
struct TPart {
    long long left;
    long long top;
    int d;
    int columns;
    int rows;
};

// A segment's pixels within one square: along the line from offset `first` to `last` within
// the square, at offset `across`, the pixel at `first` the segment's step `step` (its first
// pixel is step 0). A slanted segment, which no route has, gives every square of its box.
struct TRun {
    bool slanted = false;
    bool horizontal = true;
    int across = 0;
    int first = 0;
    int last = 0;
    long long step = 0;
};

// Calls visit(x, y, run) for each square (x, y) of the part that the segment from a to b
// (first pixel included, last not) paints in.
template <class TVisit>
void ForSquaresOf(const TPart& part, TRoutePoint a, TRoutePoint b, TVisit visit) {
    // With the last point left out, a segment of no length has no pixels.
    if (a == b) {
        return;
    }
    // The part's last pixels, included: left 0, 10 columns and d = 8 give 79.
    const long long right = part.left + (long long)part.columns * part.d - 1;
    const long long bottom = part.top + (long long)part.rows * part.d - 1;
    if (a.x != b.x && a.y != b.y) {
        const long long x0 = std::max<long long>(std::min(a.x, b.x), part.left);
        const long long x1 = std::min<long long>(std::max(a.x, b.x), right);
        const long long y0 = std::max<long long>(std::min(a.y, b.y), part.top);
        const long long y1 = std::min<long long>(std::max(a.y, b.y), bottom);
        if (x0 > x1 || y0 > y1) {
            return;
        }
        TRun run;
        run.slanted = true;
        // Both ends of the box are included here, so it may visit squares the line misses; that
        // only sends more squares to the full drawing.
        for (long long y = FloorDiv(y0 - part.top, part.d); y <= FloorDiv(y1 - part.top, part.d);
             ++y) {
            for (long long x = FloorDiv(x0 - part.left, part.d);
                 x <= FloorDiv(x1 - part.left, part.d); ++x) {
                visit(int(x), int(y), run);
            }
        }
        return;
    }
    const bool horizontal = a.y == b.y;
    const long long line = horizontal ? a.y : a.x;
    const long long lineStart = horizontal ? part.top : part.left;
    const long long lineEnd = horizontal ? bottom : right;
    if (line < lineStart || line > lineEnd) {
        return;
    }
    const long long across = FloorDiv(line - lineStart, part.d);
    const long long from = horizontal ? a.x : a.y;
    const long long to = horizontal ? b.x : b.y;
    const bool forward = to > from;
    const long long start = horizontal ? part.left : part.top;
    const long long end = horizontal ? right : bottom;
    // The lowest and highest pixel painted, both included and clipped to the part. From 4 to 10
    // that is 4 to 9; from 10 to 4 it is 5 to 10, because the end point is left out in either
    // direction.
    const long long lo = std::max(forward ? from : to + 1, start);
    const long long hi = std::min(forward ? to - 1 : from, end);
    if (lo > hi) {
        return;
    }
    TRun run;
    run.horizontal = horizontal;
    run.across = int(line - lineStart - across * part.d);
    // Cuts the line at square borders: with start 0 and d = 8, pixels 5 to 20 become offsets 5 to
    // 7 in square 0, 0 to 7 in square 1 and 0 to 4 in square 2.
    for (long long square = FloorDiv(lo - start, part.d); square <= FloorDiv(hi - start, part.d);
         ++square) {
        const long long squareStart = start + square * part.d;
        const long long first = std::max(lo, squareStart);
        const long long last = std::min(hi, squareStart + part.d - 1);
        run.first = int(first - squareStart);
        run.last = int(last - squareStart);
        // Counted from the segment's starting point even where clipping removed the beginning, so
        // that a dotted pen keeps its pattern. Going down from 10, a run whose lowest pixel is 8
        // gets step 2.
        run.step = forward ? first - from : from - first;
        if (horizontal) {
            visit(int(square), int(across), run);
        } else {
            visit(int(across), int(square), run);
        }
    }
}

// Calls element() on every element found and link() on every link, in the order a fresh
// drawing takes them, until link() gives false; whether it never did.
template <class TElement, class TLink>
bool InDrawingOrder(const TRecordsInRect& found, TElement element, TLink link) {
    for (const TGate* gate : found.gates) {
        element(*gate);
    }
    for (const TInput* input : found.inputs) {
        element(*input);
    }
    for (const TInputLink* inputLink : found.inputLinks) {
        // Only a link can stop the walk; the elements have all been taken by then.
        if (!link(*inputLink)) {
            return false;
        }
    }
    for (const TGateLink* gateLink : found.gateLinks) {
        if (!link(*gateLink)) {
            return false;
        }
    }
    return true;
}

} // namespace

// Fills `out`, whose rows are `stride` apart, with one colour per square and returns true, or
// returns false for the caller to get the picture another way. After false, `out` may be untouched
// or half filled. `scratch` is used only when squares are shared, and must then hold the whole
// part at full size.
bool TDirectReduction::Reduce(const TRecordsInRect& found, TSurface& scratch, TColor* out,
                              std::size_t stride, int left, int top, int d, int columns, int rows) {
    // Set before the early returns, so that the figures belong to this call even when it declines.
    m_drawnSquares = 0;
    m_allSquares = (long long)columns * rows;
    if (d < 1 || d > kLargestDivisor || columns <= 0 || rows <= 0) {
        return false;
    }
    // After two failures in a row, only the call that brings m_passed to a multiple of 8 is tried,
    // which spares the marking work where it keeps failing. A success resets m_givenUp, and every
    // valid call is tried again.
    if (m_givenUp >= 2 && ++m_passed % 8 != 0) {
        return false;
    }
    const std::size_t squares = std::size_t(columns) * std::size_t(rows);
    m_counts.assign(squares, 0);
    m_squares.assign(squares, TSquare{});
    m_shared = 0;
    // For 100 by 80 squares the limit is 8000 * 3 / 8 = 3000, and the 3001st shared square goes
    // past it. A part of one or two squares has limit 0.
    m_mostShared = (long long)squares * kMostDrawnInEight / 8;
    m_out = out;
    m_stride = stride;
    m_columns = columns;
    for (int y = 0; y < rows; ++y) {
        // Squares that no record darkens are never written by Mark and keep this white.
        std::fill_n(&out[std::size_t(y) * stride], columns, kWhite);
    }
    const TPart part{left, top, d, columns, rows};

    // Every square each record paints in.
    const auto markElement = [&](const TGate& element) {
        const int picture = PictureShown(element);
        const int half = drawing::HalfSide(element);
        const long long relX = (long long)element.m_x - half - left;
        const long long relY = (long long)element.m_y - half - top;
        // Rounding down keeps the phase in range for elements that begin before the part: relX =
        // -3 with d = 8 gives square -1 and phase -3 + 8 = 5.
        const long long squareX = FloorDiv(relX, d);
        const long long squareY = FloorDiv(relY, d);
        const TReducedElement& reduced =
            ReducedPicture(picture, d, int(relX - squareX * d), int(relY - squareY * d));
        for (int j = 0; j < reduced.rows; ++j) {
            const long long y = squareY + j;
            if (y < 0 || y >= rows) {
                continue;
            }
            for (int i = 0; i < reduced.columns; ++i) {
                const long long x = squareX + i;
                const std::size_t at =
                    std::size_t(j) * std::size_t(reduced.columns) + std::size_t(i);
                const TSquare& square = reduced.squares[at];
                if (x >= 0 && x < columns && (square.low != 0 || square.high != 0)) {
                    Mark(int(x), int(y), square);
                }
            }
        }
    };
    const auto markLink = [&](const auto& link) {
        TPen pen;
        if (!ShownPen(link, pen)) {
            return;
        }
        const TRoute route = RouteOf(link);
        TSquare painted;
        painted.colour = OnWhite(pen);
        painted.brightness = painted.colour == kWhite ? 3 * 255 : Brightness(painted.colour);
        const bool dotted = pen.style == TPenStyle::Dotted;
        for (int k = 1; k < route.Count(); ++k) {
            ForSquaresOf(part, route[k - 1], route[k], [&](int x, int y, const TRun& run) {
                if (run.slanted) {
                    // No pixel mask is worked out for a slanted segment, so its squares are
                    // counted as shared outright and get the full drawing.
                    std::uint8_t& count =
                        m_counts[std::size_t(y) * std::size_t(columns) + std::size_t(x)];
                    m_shared += count == 0 ? 1 : 0;
                    count = 1;
                    return;
                }
                // `painted` serves the whole link: the colour stays, but the masks must start
                // empty for each square.
                painted.low = 0;
                painted.high = 0;
                // Step `step` lies at `first`; a dotted pen paints the even steps.
                for (int along = run.first; along <= run.last; ++along) {
                    // On a backward segment the true step falls as `along` grows, yet adding gives
                    // the same parity: with step 2 at `first`, the next pixel is step 1 and is
                    // computed as 3, both odd.
                    if (dotted && (run.step + (along - run.first)) % 2 != 0) {
                        continue;
                    }
                    const int bit =
                        run.horizontal ? run.across * d + along : along * d + run.across;
                    (bit < 64 ? painted.low : painted.high) |= std::uint64_t(1) << (bit % 64);
                }
                // A dotted run of a single odd step paints nothing. Leaving here also keeps the
                // count of trailing zeros below from getting 0, for which it is undefined.
                if (painted.low == 0 && painted.high == 0) {
                    return;
                }
                // The lowest set bit is the run's first pixel in row order, which Mark needs to
                // settle ties.
                painted.first = painted.low != 0 ? __builtin_ctzll(painted.low)
                                                 : 64 + __builtin_ctzll(painted.high);
                Mark(x, y, painted);
            });
        }
    };
    // Given up as soon as too many squares are to be drawn at full size.
    if (!InDrawingOrder(found, markElement, [&](const auto& link) {
            markLink(link);
            return m_shared <= m_mostShared;
        })) {
        ++m_givenUp;
        return false;
    }
    m_givenUp = 0;
    m_drawnSquares = m_shared;
    // Each square's colour is already in `out`, so the scratch surface is not needed.
    if (m_shared == 0) {
        return true;
    }

    // The squares where records meet, drawn at full size: white, then every record that
    // reaches one in the order a fresh drawing takes, clipped to those squares.
    const auto conflicted = [&](long long x, long long y) {
        // Does no range check, so callers must clamp x and y to the part first.
        return m_counts[std::size_t(y) * std::size_t(columns) + std::size_t(x)] != 0;
    };
    const auto clipTo = [&](long long x0, long long x1, long long y) {
        scratch.SetClip(int(left + x0 * d), int(top + y * d), int(left + x1 * d + d - 1),
                        int(top + y * d + d - 1));
    };
    // From here on, drawing uses schematic coordinates, while the reading at the end expects the
    // part's top-left pixel at the start of the scratch data.
    scratch.SetOrigin(left, top);
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) {
            if (conflicted(x, y)) {
                const int x0 = x;
                // Neighbouring squares are filled in one go: squares 2 to 4 with d = 8 are pixels
                // 16 to 39 of the part.
                while (x + 1 < columns && conflicted(x + 1, y)) {
                    ++x;
                }
                scratch.ClearClip();
                scratch.FillRect(left + x0 * d, top + y * d, left + x * d + d - 1,
                                 top + y * d + d - 1, kWhite);
            }
        }
    }
    // Calls draw() clipped to each run of squares where records meet in the rows y0 to y1 and
    // columns x0 to x1 of the part.
    const auto forConflictedRuns = [&](long long x0, long long x1, long long y0, long long y1,
                                       auto draw) {
        // An element may hang over the part's edge, and conflicted() would then index outside the
        // counts.
        x0 = std::max<long long>(x0, 0);
        x1 = std::min<long long>(x1, columns - 1);
        y0 = std::max<long long>(y0, 0);
        y1 = std::min<long long>(y1, rows - 1);
        for (long long y = y0; y <= y1; ++y) {
            for (long long x = x0; x <= x1; ++x) {
                if (!conflicted(x, y)) {
                    continue;
                }
                const long long first = x;
                while (x + 1 <= x1 && conflicted(x + 1, y)) {
                    ++x;
                }
                // The runs do not overlap, so each pixel receives the picture once; a second
                // exclusive-or would take it away again.
                clipTo(first, x, y);
                draw();
            }
        }
    };
    const auto drawElement = [&](const TGate& element) {
        const TPicture& picture = GetPicture(PictureShown(element));
        const int half = drawing::HalfSide(element);
        const long long elementLeft = (long long)element.m_x - half;
        const long long elementTop = (long long)element.m_y - half;
        forConflictedRuns(
            FloorDiv(elementLeft - left, d), FloorDiv(elementLeft + picture.width - 1 - left, d),
            FloorDiv(elementTop - top, d), FloorDiv(elementTop + picture.height - 1 - top, d),
            [&] { scratch.XorPicture(picture, int(elementLeft), int(elementTop)); });
    };
    // A link reaches a square through more than one segment at its corners; it is drawn in
    // each square once.
    m_stamps.assign(squares, 0);
    // Raised before each link is drawn, so the first link has serial 1 and a stamp of 0 means no
    // link yet.
    std::uint32_t serial = 0;
    const auto drawLink = [&](const auto& link) {
        TPen pen;
        if (!ShownPen(link, pen)) {
            return;
        }
        ++serial;
        const TRoute route = RouteOf(link);
        for (int k = 1; k < route.Count(); ++k) {
            ForSquaresOf(part, route[k - 1], route[k], [&](int x, int y, const TRun&) {
                const std::size_t at = std::size_t(y) * std::size_t(columns) + std::size_t(x);
                // Without the stamp, a corner square would get the link twice, and an exclusive-or
                // pen would erase itself there. The clip confines the drawing of the whole link to
                // this one square.
                if (m_counts[at] != 0 && m_stamps[at] != serial) {
                    m_stamps[at] = serial;
                    clipTo(x, x, y);
                    drawing::DrawAsShown(link, scratch);
                }
            });
        }
    };
    // The same order as in the marking, but without a limit: a record left out would give the
    // shared squares wrong colours.
    InDrawingOrder(found, drawElement, [&](const auto& link) {
        drawLink(link);
        return true;
    });
    scratch.ClearClip();

    const TColor* pixels = scratch.Data();
    const std::size_t width = std::size_t(scratch.Width());
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) {
            if (conflicted(x, y)) {
                // Replaces the provisional colour with the one weighed from real pixels. For
                // square (3, 2) with d = 8 and a scratch width of 800, the first pixel is at 2 * 8
                // * 800 + 3 * 8 = 12824.
                out[std::size_t(y) * stride + std::size_t(x)] = DarkestOfSquare(
                    pixels + std::size_t(y) * std::size_t(d) * width + std::size_t(x) * d, width,
                    d);
            }
        }
    }
    return true;
}
