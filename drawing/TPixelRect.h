#pragma once

// A rectangle of schematic pixels with both corners included; empty while left > right or
// top > bottom.
struct TPixelRect {
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;

    bool Empty() const { return left > right || top > bottom; }
    bool Overlaps(const TPixelRect& other) const {
        return !Empty() && !other.Empty() && left <= other.right && other.left <= right &&
               top <= other.bottom && other.top <= bottom;
    }
};
