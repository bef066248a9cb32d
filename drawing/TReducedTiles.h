#pragma once

#include "TPicture.h"
#include "TPixelRect.h"
#include "TSurface.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

class TCircuit;
class TReducedPicture;
class TSpatialIndex;

// Reduced pictures of the schematic (TReducedPicture.h) kept for more of it than a window shows,
// at every divisor asked for, so that a zoom step or a scroll below 100 % copies pixels instead
// of drawing every element in view. The schematic is cut into tiles of kSide x kSide reduced
// pixels on a grid fixed by the divisor (tile (i, j) of divisor d starts at schematic
// (i * kSide * d, j * kSide * d)); a tile is drawn the first time it is wanted and kept, and
// brought up to date in the rectangles an edit changes (Repaint). The tiles take at most the
// budget given, a few more only while one picture needs more at once: those wanted longest ago
// make room first, never those wanted since the last NewRound.
class TReducedTiles {
public:
    static constexpr int kSide = 128;

    explicit TReducedTiles(std::size_t budgetBytes = std::size_t(44) << 20);

    // Whether the picture's squares lie on the tiles' grid: its origin a multiple of its divisor.
    static bool Fits(const TReducedPicture& picture);

    // Gives the picture's pixels (x0, y0) to (x1, y1), both included, what the kept tiles of its
    // divisor show there, drawing the tiles that are missing first. The picture must Fit.
    void Fill(TCircuit& circuit, TSpatialIndex& index, TReducedPicture& picture, int x0, int y0,
              int x1, int y1);
    void FillAll(TCircuit& circuit, TSpatialIndex& index, TReducedPicture& picture);

    // What is wanted from now on replaces what was wanted before: tiles that neither Fill nor
    // Prepare asks for after this may make room for those that are asked for.
    void NewRound();
    // Draws one tile of the divisor that the rectangle of schematic pixels touches and that is
    // not kept yet, the one nearest the rectangle's centre, when the budget leaves room for it
    // (making room as above); whether one was drawn. Every kept tile of the rectangle counts as
    // wanted in this round.
    bool PrepareOne(TCircuit& circuit, TSpatialIndex& index, int divisor, const TPixelRect& area);
    // Every kept tile of the divisor that the rectangle touches counts as wanted in this round,
    // without drawing any.
    void Want(int divisor, const TPixelRect& area);

    // Every kept tile that shows part of this rectangle of schematic pixels draws that part
    // afresh from the circuit as it now is.
    void Repaint(TCircuit& circuit, TSpatialIndex& index, const TPixelRect& area);
    // Lets every tile go (the circuit changed all over, or is another one).
    void Clear();

    // The tiles' pixels and the surface they are drawn through, in bytes.
    std::size_t Bytes() const;
    int TileCount() const { return int(m_tiles.size()); }
    // Whether the tile of the divisor at schematic point (x, y) is kept.
    bool Kept(int divisor, int x, int y) const;

private:
    struct TTile {
        std::vector<TColor> pixels; // kSide x kSide
        std::uint64_t round = 0;    // the last round that wanted it
        int divisor = 1;
        // The schematic point its pixel (0, 0) stands for.
        long long left = 0;
        long long top = 0;
    };
    static std::uint64_t Key(int divisor, int i, int j);
    // The kept tile, drawn first if missing; null when `optional` and the budget leaves no room.
    TTile* Obtain(TCircuit& circuit, TSpatialIndex& index, int divisor, int i, int j,
                  bool optional);
    // Lets the tile wanted longest ago go, if it was not wanted in this round; whether one went.
    bool MakeRoom();

    std::size_t m_budget;
    std::unordered_map<std::uint64_t, TTile> m_tiles;
    std::uint64_t m_round = 1;
    TSurface m_scratch;
};
