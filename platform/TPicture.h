#pragma once

#include <cstdint>
#include <vector>

// A colour as 0x00RRGGBB.
using TColor = std::uint32_t;

constexpr TColor RgbColor(int r, int g, int b) {
    return (static_cast<TColor>(r & 0xFF) << 16) | (static_cast<TColor>(g & 0xFF) << 8) |
           static_cast<TColor>(b & 0xFF);
}

// A small stored picture: width x height pixels, row by row from the top-left corner.
struct TPicture {
    int width = 0;
    int height = 0;
    std::vector<TColor> pixels;

    TPicture() = default;
    TPicture(int w, int h, TColor fill) : width(w), height(h), pixels(std::size_t(w) * h, fill) {}

    TColor At(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
    void Set(int x, int y, TColor c) { pixels[std::size_t(y) * width + x] = c; }
    bool Empty() const { return width == 0 || height == 0; }
};
