#pragma once

#include "TCircuitListener.h"
#include "TPixelRect.h"

#include <array>
#include <cstdint>
#include <optional>
#include <type_traits>
#include <vector>

class TCircuit;
class TGate;
class TInput;
struct TInputLink;
struct TGateLink;

// The records of a circuit that can touch a rectangle, each once, by family. Within a family
// the order is the index's own, not the list order.
struct TRecordsInRect {
    std::vector<TInput*> inputs;
    std::vector<TGate*> gates;
    std::vector<TInputLink*> inputLinks;
    std::vector<TGateLink*> gateLinks;
};

// Where the records of one circuit lie on the schematic, so that a pass over a window of a
// large circuit visits the few hundred records the window can show instead of all of them.
// Each record is known by the pixels any of its operations can paint, in any pen: an element
// by its square, a link by the box round its route, or round each segment of a long route. A
// uniform grid of buckets over the elements holds them (whatever lies beyond it, in its
// outermost buckets); a segment longer than a few buckets goes to a list of its row or column
// of buckets instead, so that no record costs more than a few entries. A query may give a few
// records that lie near the rectangle without touching it; drawing them changes nothing.
//
// The index holds pointers into the circuit's lists and knows each record's place from when it
// was told of it. It listens to the circuit it was last refreshed for (TCircuitListener.h), so
// every edit made through the circuit's edit functions reaches it by itself:
//   Forget   before a record moves or is removed, while it is still where the index saw it;
//   Add      after it moved or was added.
// Invalidate makes the next Refresh build the index again from the circuit; a Refresh for
// another circuit does so too. Refresh also builds it again when a list holds another number of
// records than the index was told of (a record changed by hand, past the edit functions). The
// records moved or added since the last build are kept aside and tried at every query; past a
// few thousand of them the next Refresh builds afresh.
class TSpatialIndex : public TCircuitListener {
public:
    TSpatialIndex();
    ~TSpatialIndex() override;
    TSpatialIndex(const TSpatialIndex&) = delete;
    TSpatialIndex& operator=(const TSpatialIndex&) = delete;

    void Invalidate();
    // Builds the index for the circuit unless it is up to date with it.
    void Refresh(const TCircuit& circuit);
    // Whether the index was built and has not been invalidated since.
    bool Current() const { return m_current; }

    // Every record of which a pixel may lie in the rectangle, after Refresh. The answer is kept
    // inside the index and holds until the next call.
    const TRecordsInRect& Find(const TPixelRect& rect);

    // An element by its kind: an input element (a TInput) or a gate.
    void Forget(const TGate& element);
    void Forget(const TInputLink& link);
    void Forget(const TGateLink& link);
    void Add(TGate& element);
    void Add(TInputLink& link);
    void Add(TGateLink& link);

    // Of the records of the family T (TInput, TGate, TInputLink or TGateLink) that may touch the
    // rectangle, the one earliest in its list that `hits` accepts, or nullptr when it accepts
    // none. No answer when the index cannot say: it is not current, or `hits` accepts two or
    // more of which one joined the middle of its list since the last build (the caller then
    // walks the list itself).
    template <class T, class Hits> std::optional<T*> FirstInList(const TPixelRect& rect, Hits hits);

    // How many records are kept aside since the last build (for tests and benchmarks).
    int LooseCount() const { return int(m_loose.size()); }

    // The circuit's edits, as it tells them.
    void Added(TGate& element) override;
    void Added(TInputLink& link) override;
    void Added(TGateLink& link) override;
    void Removing(TGate& element) override { Forget(element); }
    void Removing(TInputLink& link) override { Forget(link); }
    void Removing(TGateLink& link) override { Forget(link); }
    void Moving(TGate& element) override;
    void Moved(TGate& element) override;
    void Moving(TInputLink& link) override;
    void Moved(TInputLink& link) override;
    void Moving(TGateLink& link) override;
    void Moved(TGateLink& link) override;
    void CircuitGoing() override;

private:
    // Rectangles that hold every pixel a record's operations paint: one for an element or a
    // short route, one per segment of a longer route.
    struct TRects {
        int count = 0;
        std::array<TPixelRect, 5> list{};

        void Push(const TPixelRect& rect) { list[std::size_t(count++)] = rect; }
        bool Overlaps(const TPixelRect& other) const;
    };
    struct TSlot {
        void* record = nullptr;
        std::uint32_t stamp = 0; // the last query that gave the record
        std::uint8_t family = 0;
        std::uint8_t state = 0;
    };
    struct TLong {
        std::uint32_t slot = 0;
        TPixelRect rect;
    };
    struct TLoose {
        std::uint32_t slot = 0;
        TRects rects;
    };
    // A record on its way from one place to another keeps its place in its list.
    struct TMoving {
        const void* record = nullptr;
        std::uint8_t family = 0;
        std::uint32_t order = 0;
    };
    // Where the grid keeps a rectangle: in the buckets it covers, in the list of its row or
    // column of buckets, or among the few that are large both ways.
    enum TPlaceKind { kPlaceCells, kPlaceRow, kPlaceColumn, kPlaceWide };
    struct TPlace {
        TPlaceKind kind = kPlaceCells;
        int x0 = 0;
        int y0 = 0;
        int x1 = 0;
        int y1 = 0;
    };

    static TRects RectsOf(const TGate& element);
    static TRects RectsOf(const TInputLink& link);
    static TRects RectsOf(const TGateLink& link);
    void Build(const TCircuit& circuit);
    void Watch(const TCircuit& circuit);
    void SetUpGrid(const TCircuit& circuit);
    TPlace PlaceOf(const TPixelRect& rect) const;
    // Calls visit(kind, index) with the index of every bucket that keeps the rectangle, or of
    // its row's or column's list (any index for the wide list).
    template <class F> void ForEachPlace(const TPixelRect& rect, F&& visit) const;
    int CellX(std::int64_t x) const;
    int CellY(std::int64_t y) const;
    void EmitFromGrid(std::uint32_t slot);
    void Emit(std::uint32_t slot);
    // The forgotten record's place in its list (0 when not known).
    std::uint32_t ForgetRecord(const void* record, std::uint8_t family, const TRects& rects);
    void AddRecord(void* record, std::uint8_t family, const TRects& rects, std::uint32_t order);
    // The place in its list of a record just added: after every other when it was appended,
    // else not known.
    std::uint32_t OrderOfAdded(const void* record, std::uint8_t family) const;
    void NoteMoving(const void* record, std::uint8_t family, std::uint32_t order);
    std::uint32_t TakeMoving(const void* record, std::uint8_t family);
    // Each sets `order` to the forgotten record's place in its list.
    bool ForgetAside(const void* record, std::uint8_t family, std::uint32_t& order);
    bool ForgetFromGrid(const void* record, std::uint8_t family, const TPixelRect& first,
                        std::uint32_t& order);
    bool Matches(std::uint32_t slot, const void* record, std::uint8_t family) const;
    void Drop(std::uint32_t slot);

    bool m_current = false;
    const TCircuit* m_circuit = nullptr;
    const TCircuit* m_watched = nullptr; // the circuit whose edits the index listens to
    std::array<int, 4> m_live{};
    std::vector<TSlot> m_slots;
    // Each slot's record's place in its list, rising with the list position; 0 when not known.
    std::vector<std::uint32_t> m_orders;
    std::array<std::uint32_t, 4> m_lastOrder{};
    std::vector<TMoving> m_moving;
    // The slots of the last Find, by family, beside the records it gave.
    std::array<std::vector<std::uint32_t>, 4> m_foundSlots;
    std::vector<std::uint32_t> m_freeSlots;
    std::uint32_t m_stamp = 0;

    std::int64_t m_originX = 0;
    std::int64_t m_originY = 0;
    int m_shiftX = 0;
    int m_shiftY = 0;
    int m_cellsX = 0;
    int m_cellsY = 0;
    TPixelRect m_bounds; // the box round every rectangle in the grid
    std::vector<std::uint32_t> m_cellStart;
    std::vector<std::uint32_t> m_cellSlots;
    std::vector<std::uint32_t> m_rowStart;
    std::vector<TLong> m_rowLongs;
    std::vector<std::uint32_t> m_columnStart;
    std::vector<TLong> m_columnLongs;
    std::vector<TLong> m_wide;

    std::vector<TLoose> m_loose;
    std::vector<std::uint32_t> m_rectless;

    TRecordsInRect m_found;
};

template <class T, class Hits>
std::optional<T*> TSpatialIndex::FirstInList(const TPixelRect& rect, Hits hits) {
    if (!m_current) {
        return std::nullopt;
    }
    Find(rect);
    std::uint8_t family = 0;
    if constexpr (std::is_same_v<T, TInputLink>) {
        family = 2;
    } else if constexpr (std::is_same_v<T, TGateLink>) {
        family = 3;
    } else if constexpr (std::is_same_v<T, TGate>) {
        family = 1;
    }
    T* first = nullptr;
    std::uint32_t firstOrder = 0;
    int accepted = 0;
    bool unknown = false;
    for (const std::uint32_t slot : m_foundSlots[family]) {
        T& record =
            *static_cast<T*>(static_cast<std::conditional_t<std::is_same_v<T, TInput>, TGate, T>*>(
                m_slots[slot].record));
        if (!hits(static_cast<const T&>(record))) {
            continue;
        }
        ++accepted;
        const std::uint32_t order = m_orders[slot];
        unknown = unknown || order == 0;
        if (!first || order < firstOrder) {
            first = &record;
            firstOrder = order;
        }
    }
    if (accepted > 1 && unknown) {
        return std::nullopt;
    }
    return first;
}
