/*
 * Keeps square tiles of the reduced schematic, for several divisors at once, and fills pictures
 * from them. Fill and PrepareOne get their tiles through Obtain, which returns a kept tile or
 * makes room and has Draw reduce a new one. Each tile remembers the round it was last wanted in,
 * and only tiles of earlier rounds are dropped to meet the budget. Pixels are stored as one-byte
 * numbers into a colour table shared by the tiles, until a tile meets a colour the full table
 * lacks and keeps whole colours instead. Repaint brings kept tiles up to date after an edit.
 */
#include "TReducedTiles.h"

#include "TReducedPicture.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

constexpr std::size_t kTilePixels = std::size_t(TReducedTiles::kSide) * TReducedTiles::kSide;
constexpr std::size_t kPackedBytes = kTilePixels;

// Rounds towards minus infinity.
long long FloorDiv(long long value, long long divisor) {
    // Tiles lie on both sides of schematic zero: pixel -1 must fall in tile -1, where plain
    // division would put it in tile 0.
    long long quotient = value / divisor;
    if (value % divisor != 0 && value < 0) {
        --quotient;
    }
    return quotient;
}

} // namespace

// At most 256 colours, because a colour's number has to fit in one byte.
TReducedTiles::TReducedTiles(std::size_t budgetBytes, int colours)
    : m_budget(budgetBytes), m_colourLimit(std::size_t(std::clamp(colours, 1, 256))) {}

bool TReducedTiles::Fits(const TReducedPicture& picture) {
    // Tile pixels are counted from schematic zero, so the picture's origin must be a whole number
    // of reduced pixels from it. At divisor 4 an origin of -8 fits and -6 does not.
    return picture.OriginX() % picture.Divisor() == 0 && picture.OriginY() % picture.Divisor() == 0;
}

// Packs the divisor into the top 8 bits and i and j into 28 bits each. A negative index keeps its
// low 28 bits, so -1 becomes 0xFFFFFFF. Keys are distinct for divisors 0 to 255 and indexes from
// -2^27 to 2^27 - 1.
std::uint64_t TReducedTiles::Key(int divisor, int i, int j) {
    constexpr std::uint64_t kMask = (std::uint64_t(1) << 28) - 1;
    return std::uint64_t(divisor & 0xFF) << 56 | (std::uint64_t(std::uint32_t(i)) & kMask) << 28 |
           (std::uint64_t(std::uint32_t(j)) & kMask);
}

bool TReducedTiles::Kept(int divisor, int x, int y) const {
    const long long span = (long long)kSide * divisor;
    return m_tiles.count(Key(divisor, int(FloorDiv(x, span)), int(FloorDiv(y, span)))) != 0;
}

std::size_t TReducedTiles::Bytes() const {
    // Adds the shared colour table and the working buffers to the tiles; the budget in Obtain is
    // held against m_tileBytes alone.
    return m_tileBytes + m_colours.size() * sizeof(TColor) + m_work.size() * sizeof(TColor) +
           std::size_t(m_scratch.Width()) * std::size_t(m_scratch.Height()) * sizeof(TColor);
}

std::size_t TReducedTiles::TileBytes(const TTile& tile) {
    // A tile uses one of the two vectors while the other is empty, so the sum holds for both
    // forms.
    return tile.numbers.size() + tile.pixels.size() * sizeof(TColor);
}

void TReducedTiles::NewRound() {
    // From here on, tiles not wanted again count as old, and MakeRoom may drop them.
    ++m_round;
}

void TReducedTiles::Clear() {
    m_tiles.clear();
    m_tileBytes = 0;
    // No tile numbers its colours any more: the table starts afresh.
    m_colours.clear();
    // Cleared together with m_colours, since the numbers are positions in it.
    m_numbers.clear();
}

// Drops the one tile wanted longest ago, found by looking through them all. Tiles of the current
// round are passed over, so it returns false when nothing older is left.
bool TReducedTiles::MakeRoom() {
    auto oldest = m_tiles.end();
    std::uint64_t least = std::numeric_limits<std::uint64_t>::max();
    for (auto it = m_tiles.begin(); it != m_tiles.end(); ++it) {
        if (it->second.round < m_round && it->second.round < least) {
            least = it->second.round;
            oldest = it;
        }
    }
    if (oldest == m_tiles.end()) {
        return false;
    }
    m_tileBytes -= TileBytes(oldest->second);
    m_tiles.erase(oldest);
    return true;
}

TReducedTiles::TTile* TReducedTiles::Obtain(TCircuit& circuit, TSpatialIndex& index, int divisor,
                                            int i, int j, bool optional) {
    const std::uint64_t key = Key(divisor, i, j);
    if (auto found = m_tiles.find(key); found != m_tiles.end()) {
        // Being asked for counts as being wanted, which protects the tile for the rest of this
        // round.
        found->second.round = m_round;
        return &found->second;
    }
    // Makes room for the one-byte form. If Draw has to switch the tile to whole colours,
    // m_tileBytes grows afterwards and the next new tile drops old ones for it.
    while (m_tileBytes + kPackedBytes > m_budget) {
        if (!MakeRoom()) {
            // An optional tile is given up when there is no room; a required one is added over the
            // budget, so the result is null only for optional requests.
            if (optional) {
                return nullptr;
            }
            break;
        }
    }
    TTile& tile = m_tiles[key];
    ++m_drawn;
    tile.round = m_round;
    tile.divisor = divisor;
    tile.left = (long long)i * kSide * divisor;
    tile.top = (long long)j * kSide * divisor;
    // Number 0 is only a filler until Draw, called for the whole tile, replaces it.
    tile.numbers.assign(kPackedBytes, 0);
    m_tileBytes += kPackedBytes;
    Draw(circuit, index, tile, 0, 0, kSide - 1, kSide - 1);
    return &tile;
}

void TReducedTiles::Draw(TCircuit& circuit, TSpatialIndex& index, TTile& tile, int x0, int y0,
                         int x1, int y1) {
    // Laid out like a tile, kSide pixels to a row, so one index serves both the work buffer and
    // the tile.
    m_work.resize(kTilePixels);
    TReducedPicture::Reduce(circuit, index, m_scratch, m_work.data(), std::size_t(kSide),
                            int(tile.left), int(tile.top), tile.divisor, x0, y0, x1, y1);
    // The colour last numbered, since neighbours mostly share one.
    TColor last = 0;
    std::uint8_t lastNumber = 0;
    // Tells "nothing numbered yet" from a first pixel whose colour is 0, the value `last` starts
    // with.
    bool known = false;
    for (int y = y0; y <= y1; ++y) {
        const std::size_t row = std::size_t(y) * std::size_t(kSide);
        for (int x = x0; x <= x1; ++x) {
            const TColor colour = m_work[row + std::size_t(x)];
            // A tile that has switched to whole colours stays that way, including in later
            // repaints.
            if (tile.numbers.empty()) {
                tile.pixels[row + std::size_t(x)] = colour;
                continue;
            }
            if (!known || colour != last) {
                auto found = m_numbers.find(colour);
                if (found == m_numbers.end() && m_colours.size() < m_colourLimit) {
                    // The table's size before the push is the new colour's position: with five
                    // colours stored, the sixth gets number 5.
                    found = m_numbers.emplace(colour, std::uint8_t(m_colours.size())).first;
                    m_colours.push_back(colour);
                }
                if (found == m_numbers.end()) {
                    // Past the table: the tile keeps its colours from now on.
                    tile.pixels.resize(kTilePixels);
                    // Turns the whole tile back into colours, also the pixels not reached yet.
                    // Their number is valid, because the table holds at least one colour once it
                    // is full.
                    for (std::size_t k = 0; k < kTilePixels; ++k) {
                        tile.pixels[k] = m_colours[tile.numbers[k]];
                    }
                    // Has to come before the clear, which would make numbers.size() zero and leave
                    // the old bytes counted.
                    m_tileBytes += kTilePixels * sizeof(TColor) - tile.numbers.size();
                    tile.numbers.clear();
                    tile.numbers.shrink_to_fit();
                    tile.pixels[row + std::size_t(x)] = colour;
                    continue;
                }
                last = colour;
                lastNumber = found->second;
                known = true;
            }
            tile.numbers[row + std::size_t(x)] = lastNumber;
        }
    }
}

void TReducedTiles::FillAll(TCircuit& circuit, TSpatialIndex& index, TReducedPicture& picture) {
    Fill(circuit, index, picture, 0, 0, picture.Width() - 1, picture.Height() - 1);
}

std::pair<int, int> TReducedTiles::Missing(const TReducedPicture& picture, int x0, int y0, int x1,
                                           int y1) const {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, picture.Width() - 1);
    y1 = std::min(y1, picture.Height() - 1);
    const int d = picture.Divisor();
    const long long baseX = picture.OriginX() / d;
    const long long baseY = picture.OriginY() / d;
    int missing = 0;
    int all = 0;
    // The tests on y0 and x0 matter for an empty range: with x0 = 0 and x1 = -1 both ends can fall
    // in the same tile, which would be counted. No tile's round changes here, so asking does not
    // keep a tile.
    for (long long j = FloorDiv(baseY + y0, kSide); y0 <= y1 && j <= FloorDiv(baseY + y1, kSide);
         ++j) {
        for (long long i = FloorDiv(baseX + x0, kSide);
             x0 <= x1 && i <= FloorDiv(baseX + x1, kSide); ++i) {
            ++all;
            missing += m_tiles.count(Key(d, int(i), int(j))) == 0 ? 1 : 0;
        }
    }
    return {missing, all};
}

// Copies the asked pixels from the tiles, drawing those that are missing. The picture must satisfy
// Fits, since the divisions of its origin below are exact only then.
void TReducedTiles::Fill(TCircuit& circuit, TSpatialIndex& index, TReducedPicture& picture, int x0,
                         int y0, int x1, int y1) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, picture.Width() - 1);
    y1 = std::min(y1, picture.Height() - 1);
    if (x0 > x1 || y0 > y1) {
        return;
    }
    const int d = picture.Divisor();
    // The picture's pixel (0, 0) in reduced pixels of the whole schematic.
    const long long baseX = picture.OriginX() / d;
    const long long baseY = picture.OriginY() / d;
    const std::size_t stride = std::size_t(picture.Width());
    TColor* out = picture.MutableData();
    // Every kept tile the picture needs stays while those missing are drawn.
    Want(d, TPixelRect{int((baseX + x0) * d), int((baseY + y0) * d), int((baseX + x1) * d + d - 1),
                       int((baseY + y1) * d + d - 1)});
    for (long long j = FloorDiv(baseY + y0, kSide); j <= FloorDiv(baseY + y1, kSide); ++j) {
        for (long long i = FloorDiv(baseX + x0, kSide); i <= FloorDiv(baseX + x1, kSide); ++i) {
            const TTile* tile = Obtain(circuit, index, d, int(i), int(j), false);
            // The part of the tile inside the asked pixels, in picture pixels.
            const long long left = std::max<long long>(x0, i * kSide - baseX);
            // Were tiles 10 pixels wide and baseX 25, tile 3 would span picture pixels 5 to 14,
            // cut down further by x0 and x1.
            const long long right = std::min<long long>(x1, i * kSide + kSide - 1 - baseX);
            const long long top = std::max<long long>(y0, j * kSide - baseY);
            const long long bottom = std::min<long long>(y1, j * kSide + kSide - 1 - baseY);
            const std::size_t count = std::size_t(right - left + 1);
            for (long long y = top; y <= bottom; ++y) {
                // The place inside the tile of the row's first pixel: the row within the tile
                // times kSide, plus the column within it.
                const std::size_t from = std::size_t(baseY + y - j * kSide) * std::size_t(kSide) +
                                         std::size_t(baseX + left - i * kSide);
                TColor* to = &out[std::size_t(y) * stride + std::size_t(left)];
                if (tile->numbers.empty()) {
                    std::memcpy(to, &tile->pixels[from], count * sizeof(TColor));
                    continue;
                }
                const std::uint8_t* numbers = &tile->numbers[from];
                for (std::size_t k = 0; k < count; ++k) {
                    to[k] = m_colours[numbers[k]];
                }
            }
        }
    }
}

// Draws at most one missing tile of the area, the one nearest its centre, so a caller can spread
// the work over many calls. False means that nothing was missing or that there was no room.
bool TReducedTiles::PrepareOne(TCircuit& circuit, TSpatialIndex& index, int divisor,
                               const TPixelRect& area) {
    if (area.Empty() || divisor < 1) {
        return false;
    }
    const long long span = (long long)kSide * divisor;
    const long long i0 = FloorDiv(area.left, span);
    const long long i1 = FloorDiv(area.right, span);
    const long long j0 = FloorDiv(area.top, span);
    const long long j1 = FloorDiv(area.bottom, span);
    // Twice the centre, in tiles, so that it stays whole.
    const long long centreI = i0 + i1;
    const long long centreJ = j0 + j1;
    long long bestI = 0;
    long long bestJ = 0;
    long long bestDistance = std::numeric_limits<long long>::max();
    for (long long j = j0; j <= j1; ++j) {
        for (long long i = i0; i <= i1; ++i) {
            if (auto found = m_tiles.find(Key(divisor, int(i), int(j))); found != m_tiles.end()) {
                // Tiles already there join the current round, so Obtain does not drop them to make
                // room for their neighbour.
                found->second.round = m_round;
                continue;
            }
            // The larger of the two doubled offsets. For columns 0 to 3 centreI is 3, so columns 1
            // and 2 are at distance 1 and columns 0 and 3 at distance 3; among equals the first
            // one met wins.
            const long long distance =
                std::max(std::llabs(2 * i - centreI), std::llabs(2 * j - centreJ));
            if (distance < bestDistance) {
                bestDistance = distance;
                bestI = i;
                bestJ = j;
            }
        }
    }
    if (bestDistance == std::numeric_limits<long long>::max()) {
        return false;
    }
    return Obtain(circuit, index, divisor, int(bestI), int(bestJ), true) != nullptr;
}

// Only marks kept tiles as wanted in this round and draws nothing.
void TReducedTiles::Want(int divisor, const TPixelRect& area) {
    if (area.Empty() || divisor < 1) {
        return;
    }
    const long long span = (long long)kSide * divisor;
    for (long long j = FloorDiv(area.top, span); j <= FloorDiv(area.bottom, span); ++j) {
        for (long long i = FloorDiv(area.left, span); i <= FloorDiv(area.right, span); ++i) {
            if (auto found = m_tiles.find(Key(divisor, int(i), int(j))); found != m_tiles.end()) {
                found->second.round = m_round;
            }
        }
    }
}

// PrepareOne marks just its own area, so marking the whole list beforehand keeps a tile for an
// early entry from pushing out those of later entries.
void TReducedTiles::Want(const std::vector<TWanted>& wanted) {
    for (const TWanted& entry : wanted) {
        Want(entry.divisor, entry.area);
    }
}

// The order of the list is the priority: an entry is reached only when those before it had nothing
// to draw or no room. Each call draws at most one tile, and false means there is nothing more to
// do for now.
bool TReducedTiles::PrepareNext(TCircuit& circuit, TSpatialIndex& index,
                                const std::vector<TWanted>& wanted) {
    for (const TWanted& entry : wanted) {
        if (PrepareOne(circuit, index, entry.divisor, entry.area)) {
            return true;
        }
    }
    return false;
}

std::vector<TReducedTiles::TWanted> TReducedTiles::WantedAround(int percent, int outPercent,
                                                                int inPercent, int originX,
                                                                int originY, int width,
                                                                int height) {
    const auto rect = [](long long left, long long top, long long right, long long bottom) {
        return TPixelRect{int(left), int(top), int(right), int(bottom)};
    };
    // Whole division: 25 percent gives 4, and 30 percent gives 3.
    const long long here = 100 / std::clamp(percent, 1, 100); // schematic pixels per pixel
    const long long w = width;
    const long long h = height;
    const long long x = originX;
    const long long y = originY;
    const TPixelRect shown = rect(x, y, x + w * here - 1, y + h * here - 1);
    const bool reduced = percent < 100;
    const bool finer = reduced && inPercent > 0 && inPercent < 100;
    const long long in = finer ? 100 / inPercent : 1;
    std::vector<TWanted> wanted;
    if (reduced) {
        wanted.push_back({int(here), shown});
    }
    if (outPercent > 0 && outPercent < percent) {
        // A step out keeps the schematic point under the pointer where it is: the new window
        // starts up to (out - here) window widths further left and up, and its origin moves
        // to the nearest whole reduced pixel.
        const long long out = 100 / outPercent;
        // With here 4, out 10, x 0 and a window 800 wide, this spans -4810 to 8009: six window
        // widths to the left, ten to the right, and 10 more at each end for the rounding.
        wanted.push_back({int(out), rect(x - w * (out - here) - out, y - h * (out - here) - out,
                                         x + w * out - 1 + out, y + h * out - 1 + out)});
    }
    if (finer) {
        const long long middleX = x + w * here / 2;
        const long long middleY = y + h * here / 2;
        // A step in is expected round the middle. With here 4, in 2, x 0 and width 800, the middle
        // is 1600 and the area runs from 798 to 2402.
        wanted.push_back({int(in), rect(middleX - w * in / 2 - in, middleY - h * in / 2 - in,
                                        middleX + w * in / 2 + in, middleY + h * in / 2 + in)});
    }
    if (reduced) {
        // One tile's width on each side of the window, for scrolling. The shown tiles lie inside
        // it too, but were already asked for by the first entry.
        const long long ring = (long long)kSide * here;
        wanted.push_back({int(here), rect(shown.left - ring, shown.top - ring, shown.right + ring,
                                          shown.bottom + ring)});
    }
    if (finer) {
        // The whole shown area at the finer divisor comes last, so a step in away from the middle
        // is prepared only after the likelier needs.
        wanted.push_back({int(in), shown});
    }
    return wanted;
}

// Redraws in each kept tile just the reduced pixels the area touches, each tile by its own
// divisor: at divisor 4, a tile starting at 0 redraws pixels 1 to 2 for schematic 5 to 9. Rounds
// are left alone, so an edit does not make a tile count as wanted.
void TReducedTiles::Repaint(TCircuit& circuit, TSpatialIndex& index, const TPixelRect& area) {
    if (area.Empty()) {
        return;
    }
    for (auto& [key, tile] : m_tiles) {
        const long long d = tile.divisor;
        const long long x0 = std::max<long long>(FloorDiv(area.left - tile.left, d), 0);
        const long long y0 = std::max<long long>(FloorDiv(area.top - tile.top, d), 0);
        const long long x1 = std::min<long long>(FloorDiv(area.right - tile.left, d), kSide - 1);
        const long long y1 = std::min<long long>(FloorDiv(area.bottom - tile.top, d), kSide - 1);
        if (x0 > x1 || y0 > y1) {
            continue;
        }
        Draw(circuit, index, tile, int(x0), int(y0), int(x1), int(y1));
    }
}
