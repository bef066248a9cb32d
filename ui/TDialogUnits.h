#pragma once

#include <QFont>
#include <QRect>

// The font every dialog of the circuit windows is laid out in: an 8 point sans-serif font,
// the first of a short list of families that the machine has, DejaVu Sans at the end.
QFont DialogFont();

// Dialog units: a dialog template gives places and sizes in quarters of the dialog font's
// average character width across and eighths of its height down, so the layout grows and
// shrinks with the font. The average width is that of the 52 letters of the alphabet in
// whole pixels: their width over 26 (twice the average, cut to a whole number), halved with a
// half rounding up.
class TDialogUnits {
public:
    explicit TDialogUnits(const QFont& font);
    TDialogUnits(int averageWidth, int height) : m_averageWidth(averageWidth), m_height(height) {}

    int AverageWidth() const { return m_averageWidth; }
    int Height() const { return m_height; }

    // Pixels for so many units across and down: x * average width / 4, y * height / 8,
    // rounded to the nearest pixel.
    int X(int units) const;
    int Y(int units) const;
    // A template rectangle, its corner and its size converted each on its own.
    QRect Rect(int x, int y, int width, int height) const;

private:
    int m_averageWidth;
    int m_height;
};
