#pragma once

#include <string>

class TCircuit;
class TSurface;

namespace drawing {

// The picture a freshly opened window of the circuit shows: EraseAll and DrawAll on a white
// surface whose pixel (x, y) is the view's client pixel (x, y), reaching 32 pixels past the
// right-most and the lowest drawn pixel. False, with `error` saying why, when the circuit
// spreads too far for a picture of sensible size.
bool RenderCircuit(TCircuit& circuit, TSurface& image, std::string* error = nullptr);

} // namespace drawing
