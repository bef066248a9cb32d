#pragma once

#include "TPicture.h"

#include <vector>

// The program's stored pictures, asked for by resource number:
//   130 to 390  the gate pictures, 64 x 64 (plain and selected, not shown, value 0, value 1);
//   141, 142    TRUE and FALSE input elements, 24 x 24; 158, 159 the same selected;
//   160, 161    all white, 64 x 64 and 32 x 32: erase a gate's and an input's square;
//   164         the arrow between source and target of the Link Configuration dialog, 32 x 64;
//   165 to 174  the dialog pictures of the gate kinds and input values (172 is 64 x 68);
//   147         the About box picture, 254 x 229;
//   128         the toolbar strip: 24 button images of 24 x 24 side by side, 576 x 24.
// Each picture is drawn the first time it is asked for and kept for the program's life; the
// pixels are the same on every machine.
const TPicture& GetPicture(int number);

// Whether a picture has this number.
bool HasPicture(int number);

// Every picture number, ascending.
std::vector<int> PictureNumbers();

// The application icon (resource 128, whose number the toolbar strip shares among pictures):
// size 32 or 16 pixels square; any other size gives an empty picture.
const TPicture& GetIcon(int size);
