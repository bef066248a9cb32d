#include "TDialogUnits.h"

#include <QFontMetrics>
#include <QStringList>

namespace {

// Sans-serif families in order of preference; DejaVu Sans comes with the font configuration
// of every Debian desktop.
const char* const kDialogFamilies[] = {"MS Sans Serif", "Liberation Sans", "DejaVu Sans"};
constexpr int kDialogPointSize = 8;

// a * b / c rounded half away from zero, without overflow: a control's edge lands on the
// nearest pixel, on either side of the dialog's corner.
int MulDiv(int a, int b, int c) {
    const long long product = static_cast<long long>(a) * b;
    const long long half = c / 2;
    return static_cast<int>(product >= 0 ? (product + half) / c : (product - half) / c);
}

} // namespace

QFont DialogFont() {
    QFont font;
    QStringList families;
    for (const char* family : kDialogFamilies) {
        families << QString::fromLatin1(family);
    }
    font.setFamilies(families);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(kDialogPointSize);
    return font;
}

TDialogUnits::TDialogUnits(const QFont& font) {
    const QFontMetrics metrics(font);
    const int alphabet = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    m_averageWidth = (alphabet / 26 + 1) / 2;
    m_height = metrics.height();
}

int TDialogUnits::X(int units) const {
    return MulDiv(units, m_averageWidth, 4);
}

int TDialogUnits::Y(int units) const {
    return MulDiv(units, m_height, 8);
}

QRect TDialogUnits::Rect(int x, int y, int width, int height) const {
    return QRect(X(x), Y(y), X(width), Y(height));
}
