/*
 * Gives the drawing tests their means of comparing, filling, counting, loading and measuring. The
 * pixel helpers go through TSurface one pixel at a time, while FillNoise and ReadPng first build a
 * TPicture and copy it to the corner of the surface. MeasuredBox instead walks the four lists of a
 * circuit and joins the areas of their records.
 */
#include "DrawingTestSupport.h"

#include "PaintedArea.h"
#include "TCircuit.h"

#include <png.h>

#include <vector>

::testing::AssertionResult SameSurface(const TSurface& actual, const TSurface& expected) {
    // The loops below use the bounds of actual for both surfaces, so unequal sizes must return
    // first.
    if (actual.Width() != expected.Width() || actual.Height() != expected.Height()) {
        return ::testing::AssertionFailure()
               << "sizes differ: " << actual.Width() << " x " << actual.Height() << " against "
               << expected.Width() << " x " << expected.Height();
    }
    int differing = 0;
    int firstX = -1;
    int firstY = -1;
    for (int y = 0; y < actual.Height(); ++y) {
        for (int x = 0; x < actual.Width(); ++x) {
            if (actual.Pixel(x, y) == expected.Pixel(x, y)) {
                continue;
            }
            // The scan goes row by row, so the first difference is the topmost one, and the
            // leftmost in its row.
            if (differing++ == 0) {
                firstX = x;
                firstY = y;
            }
        }
    }
    if (differing == 0) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << differing << " pixels differ, the first at (" << firstX << ", " << firstY
           << "): " << std::hex << actual.Pixel(firstX, firstY) << " instead of "
           << expected.Pixel(firstX, firstY);
}

void FillNoise(TSurface& surface, unsigned seed) {
    TPicture noise(surface.Width(), surface.Height(), 0);
    for (TColor& color : noise.pixels) {
        // The unsigned arithmetic wraps round, so a seed gives the same colours each time; from
        // seed 0 the first is 0x3C6EF3.
        seed = seed * 1664525u + 1013904223u;
        color = (seed >> 8) & 0xFFFFFF;
    }
    surface.CopyPicture(noise, 0, 0);
}

int CountNonWhite(const TSurface& surface) {
    int count = 0;
    for (int y = 0; y < surface.Height(); ++y) {
        for (int x = 0; x < surface.Width(); ++x) {
            if (surface.Pixel(x, y) != kWhite) {
                ++count;
            }
        }
    }
    return count;
}

bool ReadPng(const std::string& path, TSurface& surface, std::string& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        error = "cannot open " + path + ": " + image.message;
        return false;
    }
    // The format must be set before PNG_IMAGE_SIZE, which works out the buffer from it: three
    // bytes a pixel, rows without padding.
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) {
        error = "cannot read " + path + ": " + image.message;
        png_image_free(&image);
        return false;
    }
    const int width = int(image.width);
    const int height = int(image.height);
    TPicture picture(width, height, 0);
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        picture.pixels[i] = RgbColor(bytes[3 * i], bytes[3 * i + 1], bytes[3 * i + 2]);
    }
    // Replaced only after a complete read, so a failure leaves the caller's surface as it was.
    surface = TSurface(width, height);
    surface.CopyPicture(picture, 0, 0);
    return true;
}

TPixelRect MeasuredBox(const TCircuit& circuit) {
    TPixelRect box;
    for (const TInput* input : circuit.Inputs()) {
        box = drawing::Union(box, drawing::ElementArea(*input));
    }
    for (const TGate* gate : circuit.Gates()) {
        box = drawing::Union(box, drawing::ElementArea(*gate));
    }
    for (const TInputLink* link : circuit.InputLinks()) {
        box = drawing::Union(box, drawing::LinkArea(*link));
    }
    for (const TGateLink* link : circuit.GateLinks()) {
        box = drawing::Union(box, drawing::LinkArea(*link));
    }
    return box;
}
