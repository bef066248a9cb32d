#pragma once

#include <QImage>
#include <QRect>

class TCircuit;
class QWidget;

// What a view of this size must show for the circuit as it now is: erased and drawn on a fresh
// white surface (the circuit's links are marked drawn afterwards, as a drawing leaves them).
QImage FreshCircuitDrawing(TCircuit& circuit, QSize size, QPoint origin = QPoint());
// The pixels the widget shows.
QImage ShownPixels(QWidget& widget);
// How many pixels differ in colour, alpha aside; -1 when the sizes differ.
int PixelDifferences(const QImage& a, const QImage& b);
// The smallest rectangle holding every pixel that differs; empty when none does.
QRect DifferingArea(const QImage& a, const QImage& b);
