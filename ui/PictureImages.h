#pragma once

#include <QIcon>
#include <QImage>

struct TPicture;

// Qt images of the stored pictures.

// A copy of the picture, opaque.
QImage PictureImage(const TPicture& picture);
// The image of toolbar button `index` (0-based, separators not counted) cut from the toolbar
// strip, with the strip's light grey ground made transparent so the button face shows.
QIcon ToolbarButtonIcon(int index);
// The program's icon in its 32 x 32 and 16 x 16 sizes.
QIcon ApplicationIcon();
