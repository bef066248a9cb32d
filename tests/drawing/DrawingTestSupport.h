#pragma once

#include "TPixelRect.h"
#include "TSurface.h"

#include <gtest/gtest.h>

#include <string>

class TCircuit;

constexpr TColor kWhite = 0xFFFFFF;

// Equal sizes and pixels; on failure names the first pixel that differs and how many do.
::testing::AssertionResult SameSurface(const TSurface& actual, const TSurface& expected);

// Fills the surface with fixed pseudo-random colours, so that an exclusive-or leaves a trace
// in every bit it touches.
void FillNoise(TSurface& surface, unsigned seed);

// The number of pixels that are not white.
int CountNonWhite(const TSurface& surface);

// Reads an 8-bit RGB or RGBA PNG file into the surface (resized to the image); false, with a
// sentence in error, when the file cannot be read.
bool ReadPng(const std::string& path, TSurface& surface, std::string& error);

// The box round every element's square and every link's route, measured by walking them.
TPixelRect MeasuredBox(const TCircuit& circuit);
