#pragma once

#include "TPicture.h"

#include <string>

class TSurface;

// Writes width x height pixels (0x00RRGGBB, row by row) as an 8-bit RGB PNG file. The file is
// written beside the target under a temporary name and renamed over the target only when it is
// complete, so a failed write never leaves a damaged or half-replaced file. On failure returns
// false and, when error is given, a sentence naming the file and the reason.
bool WritePng(int width, int height, const TColor* pixels, const std::string& path,
              std::string* error);
bool WritePng(const TSurface& surface, const std::string& path, std::string* error);
