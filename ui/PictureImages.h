#pragma once

#include "TToolbarImage.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>

class TGate;
struct TPicture;

// Qt images of the stored pictures.

// A copy of the picture, opaque.
QImage PictureImage(const TPicture& picture);
// Stored picture `number` as a pixmap for a picture control, made afresh.
QPixmap PicturePixmap(int number);
// The number of the picture the dialogs show for an element: its gate kind's symbol (165 to
// 172), or the TRUE or FALSE disc (173, 174) of an input element; 0 for any other kind or
// input value.
int DialogPictureOf(const TGate& element);
// A toolbar button's image cut from its slot of the toolbar picture, with the picture's light
// grey ground made transparent so the button face shows.
QIcon ToolbarButtonIcon(TToolbarImage image);
// The program's icon in its 32 x 32 and 16 x 16 sizes.
QIcon ApplicationIcon();
