#pragma once

#include "TPicture.h"

// How a pen combines its colour with the surface.
enum class TPenMode {
    Copy, // the pixel becomes the pen colour
    Xor,  // the pixel becomes pixel XOR pen colour, so a second stroke restores it
};

// Whether a pen paints every pixel of its path or every other one.
enum class TPenStyle {
    Solid,
    Dotted, // one pixel on, one off, starting with on
};

// A 1-pixel pen of the drawing surface.
struct TPen {
    TPenStyle style = TPenStyle::Solid;
    TColor color = 0;
    TPenMode mode = TPenMode::Copy;

    static constexpr TPen Solid(TColor color, TPenMode mode) {
        return {TPenStyle::Solid, color, mode};
    }
    static constexpr TPen Dotted(TColor color, TPenMode mode) {
        return {TPenStyle::Dotted, color, mode};
    }

    friend constexpr bool operator==(const TPen&, const TPen&) = default;
};
