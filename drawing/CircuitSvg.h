#pragma once

#include <functional>
#include <string>
#include <string_view>

class TCircuit;
class TSurface;

namespace drawing {

// Takes the text of a document, one piece after another.
using TSvgSink = std::function<void(std::string_view)>;

// The picture RenderCircuit painted of the circuit, as SVG text of the same size, one unit a
// pixel, handed to `write` a piece at a time; the text takes memory of its own only for a
// piece, whatever its size. Its size is bounded by the picture's, in one of two forms:
//  - Where the circuit's pieces do not multiply the size, every element picture in use is
//    defined once, as filled paths of its pixel rows, one path a colour, and each element
//    stands where DrawAll puts it as a use of its picture named after the element ("I3",
//    "G7"), in DrawAll's order; then the links as paths of their painted pixels in the
//    colours of their values. Where pieces overlap, the picture mixes them by exclusive-or,
//    which SVG cannot do: a last group ("overlaps") puts the picture's own colour on those
//    pixels.
//  - Otherwise (elements piled on each other, many more than the picture could show one by
//    one), the finished picture itself, as filled rectangles of its colours.
void WriteCircuitSvg(const TCircuit& circuit, const TSurface& picture, const TSvgSink& write);

// The same text as a whole, for small pictures and tests.
std::string CircuitSvg(const TCircuit& circuit, const TSurface& picture);

} // namespace drawing
