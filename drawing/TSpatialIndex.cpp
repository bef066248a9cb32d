/*
 * Answers which inputs, gates and links of a circuit may paint in a rectangle, without walking the
 * whole circuit. Refresh must come before Find: it registers as the circuit's listener and builds
 * a grid of buckets when the one kept is out of date. Between builds the grid's entries stay as
 * they are; an edit marks the record's slot gone and puts the record in a list kept aside, which
 * Find searches too. A change the index cannot follow clears m_current, and Find then gives
 * nothing until the next Refresh.
 */
#include "TSpatialIndex.h"

#include "GateDrawing.h"
#include "LinkDrawing.h"
#include "PaintedArea.h"
#include "RecordWalk.h"
#include "TCircuit.h"
#include "WorkParts.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <utility>

namespace {

// The values index m_live, m_lastOrder and m_foundSlots, and their order is the one in which Build
// hands out slots.
enum TFamily : std::uint8_t { kInputs, kGates, kInputLinks, kGateLinks };

// A slot's record is in the grid's buckets, kept aside (moved or added since the build, or
// without a pixel to paint), or gone (its entries in the buckets are stale).
enum TSlotState : std::uint8_t { kInGrid, kAside, kGone };

// The side of a bucket is at least 512 pixels: a window of 1920 x 1080 pixels looks into 20
// buckets or so, and a build spreads its entries over few enough buckets to stay in the
// processor's caches.
constexpr int kBaseShift = 9;
constexpr int kBaseSide = 1 << kBaseShift;
// Circuits spread over more than this many buckets along an axis get larger buckets.
constexpr std::int64_t kMaxCellsPerAxis = 1024;
// A rectangle that covers more buckets than this goes to its row's or column's list.
constexpr int kMaxCellsPerRect = 8;
// Lines pass up to 96 pixels beside the elements they join.
constexpr std::int64_t kGridMargin = 128;
// Past this many records kept aside, the next Refresh builds afresh.
constexpr std::size_t kMaxLoose = 4096;
// A record's place in its list is its position times this, so that records appended later
// fit after the last one; 0 stands for a place not known.
constexpr std::uint32_t kOrderStep = 256;

// Zero carries through: after a place not known, or one whose successor would not fit in 32 bits,
// the next is not known either.
std::uint32_t OrderAfter(std::uint32_t order) {
    return order == 0 || order > UINT32_MAX - kOrderStep ? 0 : order + kOrderStep;
}

// The place a build gives the record at this position of its list: OrderAfter applied that
// many times and once more to kOrderStep - 1.
std::uint32_t OrderAt(std::size_t position) {
    // Position 0 gets 255 + 256 = 511, which is OrderAfter(255), and position 2 gets 1023. The sum
    // is made in 64 bits so that a place too large for 32 becomes 0 instead of wrapping round to
    // the number of an early record.
    const std::uint64_t order = std::uint64_t(kOrderStep - 1) + (position + 1) * kOrderStep;
    return order > UINT32_MAX ? 0 : std::uint32_t(order);
}

// A build walks the records in chunks of this many side by side, and puts the buckets' entries
// in order this many buckets at a time.
constexpr std::size_t kBuildChunk = 16384;
constexpr std::size_t kSortChunk = 4096;

std::uint8_t FamilyOf(const TGate& element) {
    return element.IsInput() ? kInputs : kGates;
}

// A route that fits in a bucket is kept as one box, a longer one segment by segment; an empty
// route paints nothing and has no rectangle.
template <class TRects> TRects RouteRects(const TRoute& route) {
    TRects rects;
    const TPixelRect box = drawing::RouteArea(route);
    if (box.Empty()) {
        return rects;
    }
    // A box less than 512 pixels along both axes touches four buckets at most. The box round a
    // long bent route would cover many buckets that its line never enters, so there each segment
    // is filed by itself.
    if (std::int64_t(box.right) - box.left < kBaseSide &&
        std::int64_t(box.bottom) - box.top < kBaseSide) {
        rects.Push(box);
        return rects;
    }
    for (int i = 0; i + 1 < route.Count(); ++i) {
        rects.Push(drawing::SegmentArea(route, i));
    }
    return rects;
}

} // namespace

bool TSpatialIndex::TRects::Overlaps(const TPixelRect& other) const {
    return std::any_of(list.begin(), list.begin() + count,
                       [&](const TPixelRect& rect) { return rect.Overlaps(other); });
}

TSpatialIndex::TRects TSpatialIndex::RectsOf(const TGate& element) {
    TRects rects;
    rects.Push(drawing::ElementArea(element));
    return rects;
}

TSpatialIndex::TRects TSpatialIndex::RectsOf(const TInputLink& link) {
    return RouteRects<TRects>(drawing::InputLinkRoute(link));
}

TSpatialIndex::TRects TSpatialIndex::RectsOf(const TGateLink& link) {
    return RouteRects<TRects>(drawing::GateLinkRoute(link));
}

TSpatialIndex::TSpatialIndex() = default;

TSpatialIndex::~TSpatialIndex() {
    if (m_watched) {
        m_watched->RemoveListener(*this);
    }
}

// An index listens to one circuit at a time. What was built is dropped even if this circuit was
// watched earlier, since its edits went unheard in between.
void TSpatialIndex::Watch(const TCircuit& circuit) {
    if (m_watched == &circuit) {
        return;
    }
    if (m_watched) {
        m_watched->RemoveListener(*this);
    }
    circuit.AddListener(*this);
    m_watched = &circuit;
    Invalidate();
}

// Both pointers are cleared without RemoveListener, so that neither the destructor nor the next
// Watch reaches for a circuit that is gone.
void TSpatialIndex::CircuitGoing() {
    m_watched = nullptr;
    m_circuit = nullptr;
    Invalidate();
}

// Only the flag falls: slots and buckets keep their old contents until Build clears them, so Find,
// ForgetRecord and AddRecord test the flag before they touch them.
void TSpatialIndex::Invalidate() {
    m_current = false;
}

void TSpatialIndex::Refresh(const TCircuit& circuit) {
    Watch(circuit);
    // The counts catch records that came or went without a call to the index. A record moved in
    // place changes no count, so whoever moves it has to call Moving and Moved, or Invalidate.
    if (m_current && m_circuit == &circuit && m_live[kInputs] == circuit.Inputs().GetCount() &&
        m_live[kGates] == circuit.Gates().GetCount() &&
        m_live[kInputLinks] == circuit.InputLinks().GetCount() &&
        m_live[kGateLinks] == circuit.GateLinks().GetCount()) {
        return;
    }
    Build(circuit);
}

// The grid spans the squares of the elements and the detours of the lines round them; a record
// beyond it, and a query beyond it, are taken to its outermost buckets.
// The elements are looked at in chunks side by side; the box round the chunks' boxes is the
// box round every element.
void TSpatialIndex::SetUpGrid(const TCircuit& circuit) {
    struct TBox {
        std::int64_t left = INT64_MAX;
        std::int64_t top = INT64_MAX;
        std::int64_t right = INT64_MIN;
        std::int64_t bottom = INT64_MIN;

        void Extend(const TGate& element) {
            left = std::min<std::int64_t>(left, element.m_x);
            top = std::min<std::int64_t>(top, element.m_y);
            right = std::max<std::int64_t>(right, element.m_x);
            bottom = std::max<std::int64_t>(bottom, element.m_y);
        }
    };
    const std::size_t inputs = std::size_t(circuit.Inputs().GetCount());
    const std::size_t elements = inputs + std::size_t(circuit.Gates().GetCount());
    std::vector<TBox> boxes((elements + kBuildChunk - 1) / kBuildChunk);
    RunWorkChunks(elements, kBuildChunk, [&](std::size_t begin, std::size_t end, std::size_t at) {
        TBox& box = boxes[at];
        const auto extend = [&box](const TGate& element, std::size_t) { box.Extend(element); };
        // Chunks count through inputs and gates as one sequence, and min and max cut out each
        // list's part. With 10000 inputs and as many gates, the chunk from 0 to 16384 takes all
        // the inputs and the first 6384 gates.
        drawing::WalkRangeAhead(circuit.Inputs(), std::min(begin, inputs), std::min(end, inputs),
                                extend);
        drawing::WalkRangeAhead(circuit.Gates(), std::max(begin, inputs) - inputs,
                                std::max(end, inputs) - inputs, extend);
    });
    TBox all;
    for (const TBox& box : boxes) {
        all.left = std::min(all.left, box.left);
        all.top = std::min(all.top, box.top);
        all.right = std::max(all.right, box.right);
        all.bottom = std::max(all.bottom, box.bottom);
    }
    const auto [left, top, right, bottom] = all;
    if (left > right) {
        m_cellsX = 0;
        m_cellsY = 0;
        return;
    }
    // Elements from x = 0 to 3000 give an origin of -128 and a span of 3256, which is 7 buckets of
    // 512. A span of 600000 would need 1172 of them, so the side doubles to 1024 and 586 are
    // enough.
    m_originX = left - kGridMargin;
    m_originY = top - kGridMargin;
    const std::int64_t spanX = right - left + 2 * kGridMargin;
    const std::int64_t spanY = bottom - top + 2 * kGridMargin;
    m_shiftX = kBaseShift;
    while ((spanX >> m_shiftX) >= kMaxCellsPerAxis) {
        ++m_shiftX;
    }
    m_shiftY = kBaseShift;
    while ((spanY >> m_shiftY) >= kMaxCellsPerAxis) {
        ++m_shiftY;
    }
    m_cellsX = int(spanX >> m_shiftX) + 1;
    m_cellsY = int(spanY >> m_shiftY) + 1;
}

// The shift rounds down, so a coordinate left of the origin comes out negative and is clamped to
// bucket 0. Records and queries both pass through here, so a record beyond the grid and a query
// that overlaps it still meet in an outermost bucket.
int TSpatialIndex::CellX(std::int64_t x) const {
    return int(std::clamp<std::int64_t>((x - m_originX) >> m_shiftX, 0, m_cellsX - 1));
}

int TSpatialIndex::CellY(std::int64_t y) const {
    return int(std::clamp<std::int64_t>((y - m_originY) >> m_shiftY, 0, m_cellsY - 1));
}

// A rectangle over 4 x 2 buckets is entered in all eight; one over 9 x 1 goes to its row's list, 1
// x 9 to its column's, and 3 x 3 to the wide list. This bounds the bucket entries a single
// rectangle can cause.
TSpatialIndex::TPlace TSpatialIndex::PlaceOf(const TPixelRect& rect) const {
    TPlace place{kPlaceCells, CellX(rect.left), CellY(rect.top), CellX(rect.right),
                 CellY(rect.bottom)};
    const int across = place.x1 - place.x0 + 1;
    const int down = place.y1 - place.y0 + 1;
    if (across * down <= kMaxCellsPerRect) {
        return place;
    }
    if (down == 1) {
        place.kind = kPlaceRow;
    } else if (across == 1) {
        place.kind = kPlaceColumn;
    } else {
        place.kind = kPlaceWide;
    }
    return place;
}

// The index handed to `visit` depends on the kind: a bucket's number counted row by row, a row's
// number or a column's; for the wide list it carries no meaning. The first bucket visited is the
// one ForgetFromGrid looks in.
template <class F> void TSpatialIndex::ForEachPlace(const TPixelRect& rect, F&& visit) const {
    const TPlace place = PlaceOf(rect);
    if (place.kind != kPlaceCells) {
        visit(place.kind, std::size_t(place.kind == kPlaceColumn ? place.x0 : place.y0));
        return;
    }
    for (int y = place.y0; y <= place.y1; ++y) {
        const std::size_t row = std::size_t(y) * std::size_t(m_cellsX);
        for (int x = place.x0; x <= place.x1; ++x) {
            visit(kPlaceCells, row + std::size_t(x));
        }
    }
}

void TSpatialIndex::Build(const TCircuit& circuit) {
    m_current = false;
    m_slots.clear();
    m_orders.clear();
    m_lastOrder = {kOrderStep - 1, kOrderStep - 1, kOrderStep - 1, kOrderStep - 1};
    m_moving.clear();
    m_freeSlots.clear();
    m_loose.clear();
    m_rectless.clear();
    m_wide.clear();
    m_live = {};
    m_stamp = 0;
    m_bounds = {};
    SetUpGrid(circuit);

    // The records take their slots in the order of the lists, inputs, gates, input links and
    // gate links, and each family's records are numbered in list order. The walk over them is
    // split into chunks taken side by side (WorkParts.h): each chunk fills the slots of its
    // records, counts its entries in the buckets and keeps them apart, and the entries are then
    // put in place and each bucket's put back in the order of their slots, as one walk in order
    // would have left them. The few long segments and records without a rectangle go to their
    // lists chunk after chunk.
    const std::array<std::size_t, 4> counts{
        std::size_t(circuit.Inputs().GetCount()), std::size_t(circuit.Gates().GetCount()),
        std::size_t(circuit.InputLinks().GetCount()), std::size_t(circuit.GateLinks().GetCount())};
    std::array<std::size_t, 5> firstSlot{};
    for (std::size_t family = 0; family < 4; ++family) {
        firstSlot[family + 1] = firstSlot[family] + counts[family];
        m_live[family] = int(counts[family]);
        if (counts[family] > 0) {
            m_lastOrder[family] = OrderAt(counts[family] - 1);
        }
    }
    const std::size_t records = firstSlot[4];
    const std::size_t cells = std::size_t(m_cellsX) * std::size_t(m_cellsY);
    m_slots.resize(records);
    m_orders.resize(records);
    // One element more than there are buckets: counts go in at index + 1, so that after the
    // running sum the entries of bucket c lie from m_cellStart[c] up to m_cellStart[c + 1]. Rows
    // and columns work the same way.
    m_cellStart.assign(cells + 1, 0);
    m_rowStart.assign(std::size_t(m_cellsY) + 1, 0);
    m_columnStart.assign(std::size_t(m_cellsX) + 1, 0);

    struct TPending {
        std::uint32_t slot;
        std::uint32_t cell;
    };
    struct TPendingLong {
        std::uint32_t line;
        TLong entry;
    };
    struct TChunk {
        std::vector<TPending> pending;
        std::vector<TPendingLong> rows;
        std::vector<TPendingLong> columns;
        std::vector<TLong> wide;
        std::vector<std::uint32_t> rectless;
        TPixelRect bounds;
    };
    std::vector<TChunk> chunks((records + kBuildChunk - 1) / kBuildChunk);
    RunWorkChunks(records, kBuildChunk, [&](std::size_t begin, std::size_t end, std::size_t at) {
        TChunk& chunk = chunks[at];
        chunk.pending.reserve(2 * (end - begin));
        // A record's slot follows from its position in its list, so chunks write to different
        // elements of m_slots and m_orders without a lock. Both have their full size already and
        // must not grow during the walk.
        const auto take = [&](void* record, std::uint8_t family, std::size_t inFamily,
                              const TRects& rects) {
            const std::size_t slot = firstSlot[family] + inFamily;
            m_slots[slot] = {record, 0, family, rects.count == 0 ? kAside : kInGrid};
            m_orders[slot] = OrderAt(inFamily);
            if (rects.count == 0) {
                chunk.rectless.push_back(std::uint32_t(slot));
                return;
            }
            for (int i = 0; i < rects.count; ++i) {
                const TPixelRect& rect = rects.list[std::size_t(i)];
                chunk.bounds = drawing::Union(chunk.bounds, rect);
                ForEachPlace(rect, [&](TPlaceKind kind, std::size_t index) {
                    switch (kind) {
                    case kPlaceCells:
                        chunk.pending.push_back({std::uint32_t(slot), std::uint32_t(index)});
                        // Several chunks may count in the same bucket at once, so the addition is
                        // atomic. Relaxed order is enough, as nothing reads the counts until the
                        // walk is over.
                        std::atomic_ref<std::uint32_t>(m_cellStart[index + 1])
                            .fetch_add(1, std::memory_order_relaxed);
                        return;
                    case kPlaceRow:
                        chunk.rows.push_back({std::uint32_t(index), {std::uint32_t(slot), rect}});
                        return;
                    case kPlaceColumn:
                        chunk.columns.push_back(
                            {std::uint32_t(index), {std::uint32_t(slot), rect}});
                        return;
                    case kPlaceWide:
                        chunk.wide.push_back({std::uint32_t(slot), rect});
                        return;
                    }
                });
            }
        };
        // The chunk's share of a family's list, as positions in that list.
        const auto share = [&](std::size_t family) {
            return std::pair{
                std::clamp(begin, firstSlot[family], firstSlot[family + 1]) - firstSlot[family],
                std::clamp(end, firstSlot[family], firstSlot[family + 1]) - firstSlot[family]};
        };
        const auto [inputsFrom, inputsTo] = share(kInputs);
        drawing::WalkRangeAhead(circuit.Inputs(), inputsFrom, inputsTo,
                                [&](TInput& input, std::size_t i) {
                                    // Turned into TGate* before it becomes void*, because Emit
                                    // casts the pointer back by way of TGate*, and the listener
                                    // calls compare it with the address of a TGate.
                                    take(static_cast<TGate*>(&input), kInputs, i, RectsOf(input));
                                });
        const auto [gatesFrom, gatesTo] = share(kGates);
        drawing::WalkRangeAhead(
            circuit.Gates(), gatesFrom, gatesTo,
            [&](TGate& gate, std::size_t i) { take(&gate, kGates, i, RectsOf(gate)); });
        const auto [inputLinksFrom, inputLinksTo] = share(kInputLinks);
        drawing::WalkRangeAhead(
            circuit.InputLinks(), inputLinksFrom, inputLinksTo,
            [&](TInputLink& link, std::size_t i) { take(&link, kInputLinks, i, RectsOf(link)); });
        const auto [gateLinksFrom, gateLinksTo] = share(kGateLinks);
        drawing::WalkRangeAhead(
            circuit.GateLinks(), gateLinksFrom, gateLinksTo,
            [&](TGateLink& link, std::size_t i) { take(&link, kGateLinks, i, RectsOf(link)); });
    });

    // Counts of 2, 0 and 3 become 2, 2 and 5: bucket 0 then holds entries 0 and 1, bucket 1 none,
    // and bucket 2 entries 2 to 4.
    for (std::size_t cell = 0; cell < cells; ++cell) {
        m_cellStart[cell + 1] += m_cellStart[cell];
    }
    m_cellSlots.resize(m_cellStart.back());
    {
        // A copy of the starts serves as write cursors, and each fetch_add claims a different
        // position. Which chunk gets there first is left to chance, which is why the buckets are
        // sorted afterwards.
        std::vector<std::uint32_t> next(m_cellStart.begin(), m_cellStart.end() - 1);
        RunWorkChunks(chunks.size(), 1, [&](std::size_t at, std::size_t, std::size_t) {
            TChunk& chunk = chunks[at];
            for (const TPending& entry : chunk.pending) {
                m_cellSlots[std::atomic_ref<std::uint32_t>(next[entry.cell])
                                .fetch_add(1, std::memory_order_relaxed)] = entry.slot;
            }
            std::vector<TPending>().swap(chunk.pending);
        });
    }
    RunWorkChunks(cells, kSortChunk, [&](std::size_t begin, std::size_t end, std::size_t) {
        for (std::size_t cell = begin; cell < end; ++cell) {
            const auto first = m_cellSlots.begin() + std::ptrdiff_t(m_cellStart[cell]);
            const auto last = m_cellSlots.begin() + std::ptrdiff_t(m_cellStart[cell + 1]);
            if (!std::is_sorted(first, last)) {
                std::sort(first, last);
            }
        }
    });

    // The same counting, running sum and placing as for the buckets, but on one thread. Taking the
    // chunks in order leaves the entries of each row or column by rising slot, so they need no
    // sort.
    const auto fill = [&](std::vector<TPendingLong> TChunk::*longs,
                          std::vector<std::uint32_t>& start, std::vector<TLong>& lists) {
        for (const TChunk& chunk : chunks) {
            for (const TPendingLong& pendingLong : chunk.*longs) {
                ++start[pendingLong.line + 1];
            }
        }
        for (std::size_t i = 1; i < start.size(); ++i) {
            start[i] += start[i - 1];
        }
        lists.resize(start.back());
        std::vector<std::uint32_t> at(start.begin(), start.end() - 1);
        for (const TChunk& chunk : chunks) {
            for (const TPendingLong& pendingLong : chunk.*longs) {
                lists[at[pendingLong.line]++] = pendingLong.entry;
            }
        }
    };
    fill(&TChunk::rows, m_rowStart, m_rowLongs);
    fill(&TChunk::columns, m_columnStart, m_columnLongs);
    for (const TChunk& chunk : chunks) {
        m_wide.insert(m_wide.end(), chunk.wide.begin(), chunk.wide.end());
        m_rectless.insert(m_rectless.end(), chunk.rectless.begin(), chunk.rectless.end());
        // The box stays as built: records added later are in m_loose, which Find searches whatever
        // this box says.
        m_bounds = drawing::Union(m_bounds, chunk.bounds);
    }
    m_circuit = &circuit;
    m_current = true;
}

// Bucket entries carry no rectangle to test, so some of the records given may only lie near the
// query. The result is reused, and the next call overwrites it. An index out of date or an empty
// rectangle gives empty lists.
const TRecordsInRect& TSpatialIndex::Find(const TPixelRect& rect) {
    m_found.inputs.clear();
    m_found.gates.clear();
    m_found.inputLinks.clear();
    m_found.gateLinks.clear();
    for (std::vector<std::uint32_t>& slots : m_foundSlots) {
        slots.clear();
    }
    if (!m_current || rect.Empty()) {
        return m_found;
    }
    // Each query has its own stamp, by which Emit knows the records it has already given. When the
    // counter wraps to 0, old stamps could match again, so all are cleared and counting restarts
    // at 1.
    if (++m_stamp == 0) {
        for (TSlot& slot : m_slots) {
            slot.stamp = 0;
        }
        m_stamp = 1;
    }
    // Beside every rectangle in the grid, the query needs none of its buckets.
    if (rect.Overlaps(m_bounds)) {
        const int x0 = CellX(rect.left);
        const int x1 = CellX(rect.right);
        const int y0 = CellY(rect.top);
        const int y1 = CellY(rect.bottom);
        for (int y = y0; y <= y1; ++y) {
            const std::size_t row = std::size_t(y) * std::size_t(m_cellsX);
            // Neighbouring buckets of a row have their entries side by side, so a single run
            // covers x0 to x1.
            const std::uint32_t first = m_cellStart[row + std::size_t(x0)];
            const std::uint32_t last = m_cellStart[row + std::size_t(x1) + 1];
            for (std::uint32_t i = first; i < last; ++i) {
                EmitFromGrid(m_cellSlots[i]);
            }
        }
        for (int y = y0; y <= y1; ++y) {
            for (std::uint32_t i = m_rowStart[std::size_t(y)]; i < m_rowStart[std::size_t(y) + 1];
                 ++i) {
                if (m_rowLongs[i].rect.Overlaps(rect)) {
                    EmitFromGrid(m_rowLongs[i].slot);
                }
            }
        }
        for (int x = x0; x <= x1; ++x) {
            for (std::uint32_t i = m_columnStart[std::size_t(x)];
                 i < m_columnStart[std::size_t(x) + 1]; ++i) {
                if (m_columnLongs[i].rect.Overlaps(rect)) {
                    EmitFromGrid(m_columnLongs[i].slot);
                }
            }
        }
    }
    for (const TLong& entry : m_wide) {
        if (entry.rect.Overlaps(rect)) {
            EmitFromGrid(entry.slot);
        }
    }
    // Records kept aside since the build are tested one by one, which is why their number is
    // limited. Those without a rectangle paint nothing and are not searched at all.
    for (const TLoose& loose : m_loose) {
        if (loose.rects.Overlaps(rect)) {
            Emit(loose.slot);
        }
    }
    return m_found;
}

void TSpatialIndex::EmitFromGrid(std::uint32_t slot) {
    // An entry left behind by a record that moved since, or by a slot now used by another.
    if (m_slots[slot].state != kInGrid) {
        return;
    }
    Emit(slot);
}

// A record can turn up through several buckets or segments, and its stamp lets it in once.
// m_foundSlots grows in step with the lists of m_found, so the same position in a family's two
// lists means the same record.
void TSpatialIndex::Emit(std::uint32_t slot) {
    TSlot& entry = m_slots[slot];
    if (entry.stamp == m_stamp) {
        return;
    }
    entry.stamp = m_stamp;
    m_foundSlots[entry.family].push_back(slot);
    switch (entry.family) {
    case kInputs:
        m_found.inputs.push_back(static_cast<TInput*>(static_cast<TGate*>(entry.record)));
        return;
    case kGates:
        m_found.gates.push_back(static_cast<TGate*>(entry.record));
        return;
    case kInputLinks:
        m_found.inputLinks.push_back(static_cast<TInputLink*>(entry.record));
        return;
    default:
        m_found.gateLinks.push_back(static_cast<TGateLink*>(entry.record));
        return;
    }
}

// Must be called while the record still has the shape and position the index last saw, since the
// rectangles computed here tell where to look for its slot.
void TSpatialIndex::Forget(const TGate& element) {
    ForgetRecord(&element, FamilyOf(element), RectsOf(element));
}

void TSpatialIndex::Forget(const TInputLink& link) {
    ForgetRecord(&link, kInputLinks, RectsOf(link));
}

void TSpatialIndex::Forget(const TGateLink& link) {
    ForgetRecord(&link, kGateLinks, RectsOf(link));
}

// Add leaves the place in the list unknown, as 0; Added works it out for a record just appended.
void TSpatialIndex::Add(TGate& element) {
    AddRecord(&element, FamilyOf(element), RectsOf(element), 0);
}

void TSpatialIndex::Add(TInputLink& link) {
    AddRecord(&link, kInputLinks, RectsOf(link), 0);
}

void TSpatialIndex::Add(TGateLink& link) {
    AddRecord(&link, kGateLinks, RectsOf(link), 0);
}

// The record must already be in the circuit's list, or OrderOfAdded cannot recognize it as the
// last.
void TSpatialIndex::Added(TGate& element) {
    AddRecord(&element, FamilyOf(element), RectsOf(element),
              OrderOfAdded(&element, FamilyOf(element)));
}

void TSpatialIndex::Added(TInputLink& link) {
    AddRecord(&link, kInputLinks, RectsOf(link), OrderOfAdded(&link, kInputLinks));
}

void TSpatialIndex::Added(TGateLink& link) {
    AddRecord(&link, kGateLinks, RectsOf(link), OrderOfAdded(&link, kGateLinks));
}

// Comes before the change, and Moved after it: the old rectangles find the slot, and the place in
// the list waits in m_moving for the new one. If no slot is found, ForgetRecord has cleared
// m_current by the time NoteMoving runs, and nothing is noted.
void TSpatialIndex::Moving(TGate& element) {
    NoteMoving(&element, FamilyOf(element),
               ForgetRecord(&element, FamilyOf(element), RectsOf(element)));
}

void TSpatialIndex::Moved(TGate& element) {
    AddRecord(&element, FamilyOf(element), RectsOf(element),
              TakeMoving(&element, FamilyOf(element)));
}

void TSpatialIndex::Moving(TInputLink& link) {
    NoteMoving(&link, kInputLinks, ForgetRecord(&link, kInputLinks, RectsOf(link)));
}

void TSpatialIndex::Moved(TInputLink& link) {
    AddRecord(&link, kInputLinks, RectsOf(link), TakeMoving(&link, kInputLinks));
}

void TSpatialIndex::Moving(TGateLink& link) {
    NoteMoving(&link, kGateLinks, ForgetRecord(&link, kGateLinks, RectsOf(link)));
}

void TSpatialIndex::Moved(TGateLink& link) {
    AddRecord(&link, kGateLinks, RectsOf(link), TakeMoving(&link, kGateLinks));
}

namespace {

template <class T> bool IsLastOf(const TList<T>& list, const void* record) {
    return list.GetCount() > 0 &&
           static_cast<const void*>(list.GetAt(list.GetCount() - 1)) == record;
}

} // namespace

// Only a record at the end of its list gets a place. After three built records the last place is
// 1023 and the new record gets 1279; one inserted further up gets 0.
std::uint32_t TSpatialIndex::OrderOfAdded(const void* record, std::uint8_t family) const {
    if (!m_current || !m_circuit) {
        return 0;
    }
    bool appended = false;
    switch (family) {
    case kInputs:
        appended = IsLastOf(m_circuit->Inputs(), record);
        break;
    case kGates:
        appended = IsLastOf(m_circuit->Gates(), record);
        break;
    case kInputLinks:
        appended = IsLastOf(m_circuit->InputLinks(), record);
        break;
    default:
        appended = IsLastOf(m_circuit->GateLinks(), record);
        break;
    }
    return appended ? OrderAfter(m_lastOrder[family]) : 0;
}

void TSpatialIndex::NoteMoving(const void* record, std::uint8_t family, std::uint32_t order) {
    if (m_current) {
        m_moving.push_back({record, family, order});
    }
}

std::uint32_t TSpatialIndex::TakeMoving(const void* record, std::uint8_t family) {
    // The search starts at the back, where new notes go. A record without a note, say because the
    // index was out of date at Moving, gets place 0.
    for (std::size_t i = m_moving.size(); i-- > 0;) {
        if (m_moving[i].record == record && m_moving[i].family == family) {
            const std::uint32_t order = m_moving[i].order;
            m_moving[i] = m_moving.back();
            m_moving.pop_back();
            return order;
        }
    }
    return 0;
}

std::uint32_t TSpatialIndex::ForgetRecord(const void* record, std::uint8_t family,
                                          const TRects& rects) {
    if (!m_current) {
        return 0;
    }
    std::uint32_t order = 0;
    if (ForgetAside(record, family, order)) {
        return order;
    }
    // The first rectangle is enough: Build entered the record for every one of its rectangles, so
    // a record in the grid has an entry there.
    if (rects.count > 0 && ForgetFromGrid(record, family, rects.list[0], order)) {
        return order;
    }
    // The record is not where the index saw it: something moved it unseen.
    Invalidate();
    return 0;
}

bool TSpatialIndex::Matches(std::uint32_t slot, const void* record, std::uint8_t family) const {
    const TSlot& entry = m_slots[slot];
    return entry.record == record && entry.family == family && entry.state != kGone;
}

bool TSpatialIndex::ForgetAside(const void* record, std::uint8_t family, std::uint32_t& order) {
    for (std::size_t i = 0; i < m_loose.size(); ++i) {
        if (Matches(m_loose[i].slot, record, family)) {
            order = m_orders[m_loose[i].slot];
            Drop(m_loose[i].slot);
            m_loose[i] = m_loose.back();
            m_loose.pop_back();
            return true;
        }
    }
    for (std::size_t i = 0; i < m_rectless.size(); ++i) {
        if (Matches(m_rectless[i], record, family)) {
            order = m_orders[m_rectless[i]];
            Drop(m_rectless[i]);
            m_rectless[i] = m_rectless.back();
            m_rectless.pop_back();
            return true;
        }
    }
    return false;
}

bool TSpatialIndex::ForgetFromGrid(const void* record, std::uint8_t family, const TPixelRect& first,
                                   std::uint32_t& order) {
    // A slot reused for a record kept aside may still have old entries in the grid, and the test
    // of the state passes them over.
    const auto found = [&](std::uint32_t slot) {
        if (m_slots[slot].state != kInGrid || !Matches(slot, record, family)) {
            return false;
        }
        order = m_orders[slot];
        Drop(slot);
        return true;
    };
    const auto inLongs = [&](const std::vector<TLong>& longs, std::uint32_t from,
                             std::uint32_t to) {
        for (std::uint32_t i = from; i < to; ++i) {
            if (found(longs[i].slot)) {
                return true;
            }
        }
        return false;
    };
    const TPlace place = PlaceOf(first);
    switch (place.kind) {
    case kPlaceCells: {
        const std::size_t cell =
            std::size_t(place.y0) * std::size_t(m_cellsX) + std::size_t(place.x0);
        // Only the rectangle's first bucket is read. The slot's other entries stay behind in the
        // grid, and Find skips them because the slot is no longer kInGrid.
        for (std::uint32_t i = m_cellStart[cell]; i < m_cellStart[cell + 1]; ++i) {
            if (found(m_cellSlots[i])) {
                return true;
            }
        }
        return false;
    }
    case kPlaceRow:
        return inLongs(m_rowLongs, m_rowStart[std::size_t(place.y0)],
                       m_rowStart[std::size_t(place.y0) + 1]);
    case kPlaceColumn:
        return inLongs(m_columnLongs, m_columnStart[std::size_t(place.x0)],
                       m_columnStart[std::size_t(place.x0) + 1]);
    default:
        return inLongs(m_wide, 0, std::uint32_t(m_wide.size()));
    }
}

void TSpatialIndex::Drop(std::uint32_t slot) {
    TSlot& entry = m_slots[slot];
    --m_live[entry.family];
    entry.state = kGone;
    entry.record = nullptr;
    m_freeSlots.push_back(slot);
}

void TSpatialIndex::AddRecord(void* record, std::uint8_t family, const TRects& rects,
                              std::uint32_t order) {
    if (!m_current) {
        return;
    }
    std::uint32_t slot = 0;
    if (m_freeSlots.empty()) {
        slot = std::uint32_t(m_slots.size());
        m_slots.emplace_back();
        m_orders.emplace_back();
    } else {
        slot = m_freeSlots.back();
        m_freeSlots.pop_back();
    }
    // A reused slot stays kAside until the next build, so old bucket entries that name it cannot
    // bring up the new record.
    m_slots[slot] = {record, 0, family, kAside};
    m_orders[slot] = order;
    // The greatest place is not lowered when its record goes, so a record appended later still
    // gets a greater one.
    m_lastOrder[family] = std::max(m_lastOrder[family], order);
    ++m_live[family];
    if (rects.count == 0) {
        m_rectless.push_back(slot);
        return;
    }
    m_loose.push_back({slot, rects});
    // The 4097th loose record marks the index out of date, which bounds the scans in Find and
    // ForgetAside; the next Refresh gives these records their buckets.
    if (m_loose.size() > kMaxLoose) {
        Invalidate();
    }
}
