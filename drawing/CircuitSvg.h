#pragma once

#include <string>

class TCircuit;
class TSurface;

namespace drawing {

// The picture RenderCircuit painted of the circuit, as SVG text of the same size, one unit a
// pixel: every element's picture as filled paths of its pixel rows, one path a colour, in a
// group named after the element ("I3", "G7"), laid out where DrawAll puts it and in DrawAll's
// order; then every link as a path of its painted pixels in the colour of its value. Where
// pieces overlap, the picture mixes them by exclusive-or, which SVG cannot do: a last group
// ("overlaps") puts the picture's own colour on those few pixels.
std::string CircuitSvg(const TCircuit& circuit, const TSurface& picture);

} // namespace drawing
