#pragma once

#include "TPicture.h"

#include <string>

class TSurface;

// Writes width x height pixels (0x00RRGGBB, row by row) as an 8-bit RGB PNG file, in place of
// the file at the path the way circuit files are saved (ReplaceFile): the picture is complete
// on disk before it replaces the target, a symbolic link is written through, an old file keeps
// its permission bits, and a pipe, a device, a folder or a file the user may not write is
// refused and left alone. On failure returns false and, when error is given, a sentence naming
// the file and the reason.
bool WritePng(int width, int height, const TColor* pixels, const std::string& path,
              std::string* error);
bool WritePng(const TSurface& surface, const std::string& path, std::string* error);
