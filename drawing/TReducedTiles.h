#pragma once

#include "TPicture.h"
#include "TPixelRect.h"
#include "TSurface.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

class TCircuit;
class TReducedPicture;
class TSpatialIndex;

// Reduced pictures of the schematic (TReducedPicture.h) kept for more of it than a window shows,
// at every divisor asked for, so that a zoom step or a scroll below 100 % copies pixels instead
// of drawing every element in view. The schematic is cut into tiles of kSide x kSide reduced
// pixels on a grid fixed by the divisor (tile (i, j) of divisor d starts at schematic
// (i * kSide * d, j * kSide * d)); a tile is drawn the first time it is wanted and kept, and
// brought up to date in the rectangles an edit changes (Repaint). A tile keeps a byte per pixel,
// the number of its colour in a table of up to 256 colours shared by all tiles, while the
// colours fit (a drawing has few); a tile with a colour past the table keeps the colours
// themselves. The tiles take at most the budget given, a few more only while one picture needs
// more at once: those wanted longest ago make room first, never those wanted since the last
// NewRound.
class TReducedTiles {
public:
    static constexpr int kSide = 128;

    // `colours`: how many colours the table holds, 256 at most.
    explicit TReducedTiles(std::size_t budgetBytes = std::size_t(32) << 20, int colours = 256);

    // A rectangle of schematic pixels whose tiles of the divisor are wanted.
    struct TWanted {
        int divisor = 1;
        TPixelRect area;
    };
    // What a window of width x height pixels that shows the schematic from (originX, originY)
    // at `percent` (100 or less) wants kept, most wanted first: what it shows; what one step out
    // to `outPercent` (0 for none) around any pointer would show; one step in to `inPercent`
    // (below 100, else 0 for none) around the window's centre; a ring of tiles round what it
    // shows, which a scroll reaches first; one step in around any pointer.
    static std::vector<TWanted> WantedAround(int percent, int outPercent, int inPercent,
                                             int originX, int originY, int width, int height);

    // Whether the picture's squares lie on the tiles' grid: its origin a multiple of its divisor.
    static bool Fits(const TReducedPicture& picture);

    // Gives the picture's pixels (x0, y0) to (x1, y1), both included, what the kept tiles of its
    // divisor show there, drawing the tiles that are missing first. The picture must Fit.
    void Fill(TCircuit& circuit, TSpatialIndex& index, TReducedPicture& picture, int x0, int y0,
              int x1, int y1);
    void FillAll(TCircuit& circuit, TSpatialIndex& index, TReducedPicture& picture);
    // How many of the tiles that the picture's pixels (x0, y0) to (x1, y1) need are not kept,
    // and how many it needs in all.
    std::pair<int, int> Missing(const TReducedPicture& picture, int x0, int y0, int x1,
                                int y1) const;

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
    void Want(const std::vector<TWanted>& wanted);
    // PrepareOne for the first of the list that still has a tile to draw and room for it.
    bool PrepareNext(TCircuit& circuit, TSpatialIndex& index, const std::vector<TWanted>& wanted);

    // Every kept tile that shows part of this rectangle of schematic pixels draws that part
    // afresh from the circuit as it now is.
    void Repaint(TCircuit& circuit, TSpatialIndex& index, const TPixelRect& area);
    // Lets every tile go (the circuit changed all over, or is another one).
    void Clear();

    // The tiles' pixels, the colour table and the buffers they are drawn through, in bytes.
    std::size_t Bytes() const;
    int TileCount() const { return int(m_tiles.size()); }
    // How many tiles were drawn so far, those let go since included.
    long long TilesDrawn() const { return m_drawn; }
    // Whether the tile of the divisor at schematic point (x, y) is kept.
    bool Kept(int divisor, int x, int y) const;

private:
    struct TTile {
        // kSide x kSide numbers of colours in the table, or, when empty, the colours in
        // `pixels`.
        std::vector<std::uint8_t> numbers;
        std::vector<TColor> pixels;
        std::uint64_t round = 0; // the last round that wanted it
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
    // Draws the tile's pixels (x0, y0) to (x1, y1) afresh and keeps them.
    void Draw(TCircuit& circuit, TSpatialIndex& index, TTile& tile, int x0, int y0, int x1, int y1);
    static std::size_t TileBytes(const TTile& tile);

    std::size_t m_budget;
    std::size_t m_colourLimit;
    std::unordered_map<std::uint64_t, TTile> m_tiles;
    std::uint64_t m_round = 1;
    long long m_drawn = 0;
    std::size_t m_tileBytes = 0; // of every kept tile
    std::vector<TColor> m_colours;
    std::unordered_map<TColor, std::uint8_t> m_numbers;
    // The reduced pixels of a tile on their way, and the schematic drawn at full size.
    std::vector<TColor> m_work;
    TSurface m_scratch;
};
