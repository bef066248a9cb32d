/*
 * Draws shapes in exact integer arithmetic. A region is a function that tells whether a point is
 * inside, and combining regions only wraps these functions in a new one, so no pixel is worked out
 * until Rasterize or Fill asks the region at each pixel centre. Rasterize keeps the answers in a
 * mask, from which InnerBand can derive an outline, and Paint then colours the mask's pixels. The
 * painting functions leave out whatever falls outside the picture, so callers may place shapes
 * partly beyond its edges.
 */
#include "PictureArt.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <utility>

namespace picture_art {

namespace {

using Wide = std::int64_t;

Wide Square(Wide v) {
    return v * v;
}

bool InPicture(const TPicture& picture, int x, int y) {
    return x >= 0 && y >= 0 && x < picture.width && y < picture.height;
}

} // namespace

TRegion Disc(TPoint centre, int radius) {
    return
        [=](int x, int y) { return Square(x - centre.x) + Square(y - centre.y) <= Square(radius); };
}

TRegion Ellipse(TPoint centre, int radiusX, int radiusY) {
    // (dx / rx)^2 + (dy / ry)^2 <= 1, multiplied out.
    return [=](int x, int y) {
        // The products grow with the fourth power of the size, hence 64 bits: two radii of 256
        // units already give 2^32 on the right side.
        return Square(Wide(x - centre.x) * radiusY) + Square(Wide(y - centre.y) * radiusX) <=
               Square(Wide(radiusX) * radiusY);
    };
}

TRegion Box(int left, int top, int right, int bottom) {
    return [=](int x, int y) { return x >= left && x < right && y >= top && y < bottom; };
}

TRegion Polygon(std::vector<TPoint> corners) {
    assert(corners.size() >= 3);
    return [corners = std::move(corners)](int x, int y) {
        bool inside = false;
        std::size_t j = corners.size() - 1;
        for (std::size_t i = 0; i < corners.size(); j = i++) {
            const TPoint& a = corners[j];
            const TPoint& b = corners[i];
            // An end exactly on the row counts as above it, so a corner shared by two edges is not
            // counted twice, and horizontal edges drop out before they can matter.
            if ((a.y > y) == (b.y > y)) {
                continue;
            }
            // Does the edge cross the row to the right of x?
            Wide lhs = Wide(x - a.x) * (b.y - a.y);
            Wide rhs = Wide(b.x - a.x) * (y - a.y);
            // Multiplying out the division by b.y - a.y turns the comparison round when that is
            // negative. For the edge (0,0) to (8,8) and the point (2,4), 16 < 32: the edge crosses
            // at x = 4, to the right, so the point flips to inside.
            if (b.y > a.y ? lhs < rhs : lhs > rhs) {
                inside = !inside;
            }
        }
        return inside;
    };
}

TRegion LeftOf(TPoint from, TPoint to) {
    return [=](int x, int y) {
        // Points on the line itself give 0 and belong to the region. From (0,0) to (10,0) the
        // cross product is 10 * y, so the region is the line and everything above it.
        Wide cross = Wide(to.x - from.x) * (y - from.y) - Wide(to.y - from.y) * (x - from.x);
        return cross <= 0;
    };
}

TRegion Capsule(TPoint from, TPoint to, int radius) {
    return [=](int x, int y) {
        Wide dx = to.x - from.x;
        Wide dy = to.y - from.y;
        Wide px = x - from.x;
        Wide py = y - from.y;
        Wide along = px * dx + py * dy;
        Wide length = dx * dx + dy * dy;
        // `along` is the projection onto the segment times its length, so 0 and `length` (the
        // squared length) mark the two ends. Beyond them the distance to the end point decides,
        // which makes the round ends; a segment of no length becomes a disc.
        if (along <= 0 || length == 0) {
            return px * px + py * py <= Square(radius);
        }
        if (along >= length) {
            return Square(x - to.x) + Square(y - to.y) <= Square(radius);
        }
        Wide cross = px * dy - py * dx;
        // The distance to the line is |cross| / sqrt(length); squaring both sides avoids the root.
        // From (0,0) to (10,0) with radius 3, the point (5,3) gives 900 <= 9 * 100 and is just
        // inside.
        return cross * cross <= Square(radius) * length;
    };
}

TRegion Intersect(TRegion a, TRegion b) {
    return [a = std::move(a), b = std::move(b)](int x, int y) { return a(x, y) && b(x, y); };
}

TRegion Unite(TRegion a, TRegion b) {
    return [a = std::move(a), b = std::move(b)](int x, int y) { return a(x, y) || b(x, y); };
}

TRegion Subtract(TRegion a, TRegion b) {
    return [a = std::move(a), b = std::move(b)](int x, int y) { return a(x, y) && !b(x, y); };
}

TRegion Ring(TPoint centre, int radius, int width) {
    // The inner disc includes its own edge, so points at exactly radius - width are left out:
    // radius 10 and width 2 keep distances above 8 up to 10.
    return Subtract(Disc(centre, radius), Disc(centre, radius - width));
}

bool TMask::At(int x, int y) const {
    int col = x - left;
    int row = y - top;
    // Pixels beyond the box read as unset rather than as an error; InnerBand relies on this when
    // it looks past the edge.
    if (col < 0 || row < 0 || col >= width || row >= height) {
        return false;
    }
    return bits[std::size_t(row) * width + col] != 0;
}

void TMask::Set(int x, int y) {
    int col = x - left;
    int row = y - top;
    assert(col >= 0 && row >= 0 && col < width && row < height);
    bits[std::size_t(row) * width + col] = 1;
}

int TMask::FirstInRow(int y) const {
    for (int x = left; x < left + width; ++x) {
        if (At(x, y)) {
            return x;
        }
    }
    return -1;
}

int TMask::LastInRow(int y) const {
    for (int x = left + width - 1; x >= left; --x) {
        if (At(x, y)) {
            return x;
        }
    }
    return -1;
}

TMask Rasterize(const TRegion& region, int left, int top, int width, int height) {
    TMask mask(left, top, width, height);
    for (int y = top; y < top + height; ++y) {
        for (int x = left; x < left + width; ++x) {
            if (region(PixelCentre(x), PixelCentre(y))) {
                mask.Set(x, y);
            }
        }
    }
    return mask;
}

TMask InnerBand(const TMask& filled, int pixels) {
    assert(pixels >= 1);
    TMask band(filled.left, filled.top, filled.width, filled.height);
    auto nearOutside = [&](int x, int y) {
        for (int dy = -pixels; dy <= pixels; ++dy) {
            for (int dx = -pixels; dx <= pixels; ++dx) {
                // Only offsets within a circle count: a width of 1 looks at the four direct
                // neighbours, a width of 2 also at the diagonal ones but not at (2, 1), since 5 >
                // 4. A shape cut off by the mask's box gets an outline along the cut too.
                if (dx * dx + dy * dy <= pixels * pixels && !filled.At(x + dx, y + dy)) {
                    return true;
                }
            }
        }
        return false;
    };
    for (int y = filled.top; y < filled.top + filled.height; ++y) {
        for (int x = filled.left; x < filled.left + filled.width; ++x) {
            if (filled.At(x, y) && nearOutside(x, y)) {
                band.Set(x, y);
            }
        }
    }
    return band;
}

void Merge(TMask& into, const TMask& from) {
    for (int y = from.top; y < from.top + from.height; ++y) {
        for (int x = from.left; x < from.left + from.width; ++x) {
            if (from.At(x, y)) {
                // Set does not clip, so every set pixel of `from` must lie within the box of
                // `into`.
                into.Set(x, y);
            }
        }
    }
}

void Paint(TPicture& picture, const TMask& mask, TColor colour) {
    for (int y = mask.top; y < mask.top + mask.height; ++y) {
        for (int x = mask.left; x < mask.left + mask.width; ++x) {
            if (mask.At(x, y) && InPicture(picture, x, y)) {
                picture.Set(x, y, colour);
            }
        }
    }
}

void FillOutlined(TPicture& picture, const TRegion& region, TColor fill, TColor outline,
                  int pixels) {
    TMask shape = Rasterize(region, 0, 0, picture.width, picture.height);
    Paint(picture, shape, fill);
    // The outline goes on after the fill because its pixels are part of the filled shape.
    Paint(picture, InnerBand(shape, pixels), outline);
}

TRegion PixelPolygon(std::initializer_list<TPoint> corners) {
    std::vector<TPoint> units;
    for (TPoint corner : corners) {
        // Corners land on multiples of kSub while pixel centres lie half a pixel off, so no
        // sampled row passes through a corner.
        units.push_back({Px(corner.x), Px(corner.y)});
    }
    return Polygon(std::move(units));
}

void Fill(TPicture& picture, const TRegion& region, TColor colour) {
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (region(PixelCentre(x), PixelCentre(y))) {
                picture.Set(x, y, colour);
            }
        }
    }
}

void FillRect(TPicture& picture, int left, int top, int right, int bottom, TColor colour) {
    // Both corners are included, hence the - 1 in the limits; a rectangle whose right or bottom
    // comes before its left or top paints nothing.
    for (int y = std::max(top, 0); y <= std::min(bottom, picture.height - 1); ++y) {
        for (int x = std::max(left, 0); x <= std::min(right, picture.width - 1); ++x) {
            picture.Set(x, y, colour);
        }
    }
}

void Frame(TPicture& picture, int left, int top, int right, int bottom, TColor colour) {
    FillRect(picture, left, top, right, top, colour);
    FillRect(picture, left, bottom, right, bottom, colour);
    FillRect(picture, left, top, left, bottom, colour);
    FillRect(picture, right, top, right, bottom, colour);
}

void Line(TPicture& picture, int x0, int y0, int x1, int y1, TColor colour) {
    // Bresenham: one pixel per step along the longer axis, both ends included.
    int dx = std::abs(x1 - x0);
    int dy = -std::abs(y1 - y0);
    int stepX = x0 < x1 ? 1 : -1;
    int stepY = y0 < y1 ? 1 : -1;
    int error = dx + dy;
    for (;;) {
        if (InPicture(picture, x0, y0)) {
            picture.Set(x0, y0, colour);
        }
        if (x0 == x1 && y0 == y1) {
            return;
        }
        // Both tests use the error from before the step, so one pass can move diagonally. From
        // (0,0) to (3,1) the error starts at 2 and the pixels are (0,0), (1,0), (2,1), (3,1).
        int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x0 += stepX;
        }
        if (twice <= dx) {
            error += dx;
            y0 += stepY;
        }
    }
}

void Blit(TPicture& into, const TPicture& from, int left, int top) {
    for (int y = 0; y < from.height; ++y) {
        for (int x = 0; x < from.width; ++x) {
            if (InPicture(into, left + x, top + y)) {
                into.Set(left + x, top + y, from.At(x, y));
            }
        }
    }
}

void AddBorder(TPicture& picture, TColor colour) {
    Frame(picture, 0, 0, picture.width - 1, picture.height - 1, colour);
}

} // namespace picture_art
