#pragma once

#include "TPixelRect.h"

#include <cstddef>
#include <span>
#include <vector>

class TCircuit;
class TInput;
class TLiveValues;
class TSurface;

// The selected input elements, in list order: what the flip key flips.
std::vector<TInput*> SelectedInputs(const TCircuit& circuit);

// What a flip changed on the surface.
struct TFlipDrawn {
    // One rectangle of schematic pixels per element whose picture changed, holding it and the
    // links leaving it that were drawn again.
    std::vector<TPixelRect> areas;
    int changedGates = 0; // gates whose value changed with the flip
};

// Beyond this many areas the other windows of the circuit draw all they show afresh rather
// than each area: that costs what they show, not what changed.
constexpr std::size_t kMostFlipAreasRepainted = 64;

// Flips the input elements with the values that follow the circuit (TLiveValues.h) and shows
// it on the surface: each element whose value changed, and the links leaving it, come off
// while they show the old value and go back on with the new one, so that the surface shows what
// a fresh drawing of the circuit shows wherever it did before. Everything else stays as it is.
//
// A flip is one step of the circuit's edit history (TEditHistory.h), "Flip of N inputs": its
// undo gives the elements their values back, after which the circuit must be compiled again
// before Run or Step Over, as after any undo.
TFlipDrawn FlipAndRedraw(TLiveValues& values, std::span<TInput* const> inputs, TSurface& surface);
