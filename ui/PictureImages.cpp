/*
 * Copies stored pixels into Qt images and chooses the picture number for a gate or input. Whole
 * pictures become opaque images, while toolbar slots get an alpha channel so that their ground can
 * vanish. The functions that return pixmaps or icons need a running QGuiApplication; PictureImage
 * makes a plain QImage and does not.
 */
#include "PictureImages.h"

#include "CommandIds.h"
#include "Pictures.h"
#include "TGate.h"

#include <QPixmap>

namespace {

constexpr int kButtonSize = 24;
constexpr TColor kButtonGround = RgbColor(192, 192, 192);

} // namespace

QImage PictureImage(const TPicture& picture) {
    QImage image(picture.width, picture.height, QImage::Format_RGB32);
    for (int y = 0; y < picture.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < picture.width; ++x) {
            // Sets the alpha byte to full and takes the colour's bits unchanged.
            line[x] = 0xFF000000u | picture.At(x, y);
        }
    }
    return image;
}

QPixmap PicturePixmap(int number) {
    return QPixmap::fromImage(PictureImage(GetPicture(number)));
}

int DialogPictureOf(const TGate& element) {
    // For an input the value alone decides; its kind is not looked at.
    if (element.IsInput()) {
        switch (element.m_value) {
        case kTrue:
            return 173;
        case kFalse:
            return 174;
        default:
            return 0;
        }
    }
    switch (element.m_kind) {
    case AND:
        return 172;
    case OR:
        return 171;
    case NAND:
        return 168;
    case NOR:
        return 169;
    case NOT:
        return 170;
    case XOR:
        return 165;
    case BUFFER:
        return 166;
    case EQUIVALENCE:
        return 167;
    default:
        return 0;
    }
}

QIcon ToolbarButtonIcon(TToolbarImage image) {
    const TPicture& strip = GetPicture(kToolbarPicture);
    // Slots lie side by side, 24 pixels each: slot 3 covers columns 72 to 95.
    const int left = static_cast<int>(image) * kButtonSize;
    QImage icon(kButtonSize, kButtonSize, QImage::Format_ARGB32);
    for (int y = 0; y < kButtonSize; ++y) {
        auto* line = reinterpret_cast<QRgb*>(icon.scanLine(y));
        for (int x = 0; x < kButtonSize; ++x) {
            const int sx = left + x;
            // Pixels beyond the strip count as ground, so a slot outside it gives a fully
            // transparent icon.
            const TColor c = sx < strip.width && y < strip.height ? strip.At(sx, y) : kButtonGround;
            line[x] = c == kButtonGround ? 0u : 0xFF000000u | c;
        }
    }
    return QIcon(QPixmap::fromImage(icon));
}

QIcon ApplicationIcon() {
    QIcon icon;
    for (const int size : {32, 16}) {
        const TPicture& picture = GetIcon(size);
        // A missing size is skipped; with both missing the icon is null.
        if (!picture.Empty()) {
            icon.addPixmap(QPixmap::fromImage(PictureImage(picture)));
        }
    }
    return icon;
}
