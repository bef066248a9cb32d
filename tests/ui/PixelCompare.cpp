/*
 * Draws a circuit without a window, reads what a widget shows and compares two such images, so
 * that a test can tell whether a view has kept up with its circuit.
 */
#include "PixelCompare.h"

#include "CircuitDrawing.h"
#include "TSurface.h"

#include <QWidget>

QImage FreshCircuitDrawing(TCircuit& circuit, QSize size, QPoint origin) {
    TSurface surface(size.width(), size.height());
    surface.SetOrigin(origin.x(), origin.y());
    drawing::EraseAll(circuit, surface);
    drawing::DrawAll(circuit, surface);
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            // The alpha byte is set to full to make an opaque pixel.
            image.setPixel(x, y, 0xFF000000u | surface.Pixel(x, y));
        }
    }
    return image;
}

QImage ShownPixels(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

int PixelDifferences(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) {
        return -1;
    }
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            count += (a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF);
        }
    }
    return count;
}

QRect DifferingArea(const QImage& a, const QImage& b) {
    QRect area;
    // Only the part common to both sizes is compared.
    for (int y = 0; y < std::min(a.height(), b.height()); ++y) {
        for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
            if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF)) {
                // Uniting with an empty QRect gives the other one; pixels (2, 3) and (5, 4) give a
                // 4 by 2 area.
                area |= QRect(x, y, 1, 1);
            }
        }
    }
    return area;
}
