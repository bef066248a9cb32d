// Where links meet the gates: end points down a gate's left edge, starts at output pins.
#include "ElementGeometry.h"
#include "TCircuit.h"
#include "TPositionIndex.h"
#include "WorkParts.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace {

// The walks over the links take them in chunks of this many side by side; a part of the gates
// has at least this many.
constexpr std::size_t kLinkChunk = 16384;
constexpr std::size_t kLeastPerPart = 32768;

// One link arriving at a gate, as the layout sees it: the height of its source, which orders it
// among the gate's arrivals, and the link by its place among all links, input links first.
struct TArrival {
    int sourceY;
    std::uint32_t link;
};

// The highest source takes the topmost pin; at equal heights, input links before gate links,
// each family in list order.
bool Above(const TArrival& a, const TArrival& b) {
    return a.sourceY < b.sourceY || (a.sourceY == b.sourceY && a.link < b.link);
}

// A lone input's pin follows the link's start: an input element's centre, a gate's output pin.
int PinRowFor(const TGate& gate, int count, int place, const TArrival& arrival, bool fromGate) {
    if (count >= 2) {
        return InputPinRow(count, place);
    }
    if (IsOneInputKind(gate.m_kind)) {
        return kOneInputPinRow;
    }
    const int startY = fromGate ? arrival.sourceY + kOutputPinDy : arrival.sourceY;
    return startY <= gate.m_y ? kLoneInputHighRow : kLoneInputLowRow;
}

// Puts a gate's arrivals in pin order. A gate has a handful of arrivals, for which an insertion
// sort beats a general sort.
void SortArrivals(TArrival* first, TArrival* last) {
    constexpr std::ptrdiff_t kInsertionSortLimit = 64;
    if (last - first > kInsertionSortLimit) {
        std::sort(first, last, Above);
        return;
    }
    for (TArrival* next = first + (first == last ? 0 : 1); next < last; ++next) {
        const TArrival arrival = *next;
        TArrival* place = next;
        for (; place > first && Above(arrival, *(place - 1)); --place) {
            *place = *(place - 1);
        }
        *place = arrival;
    }
}

// What the layout reads first of a link's ends is its source's place; last, the link alone.
constexpr auto kAskForSource = [](const auto& link) { __builtin_prefetch(link.m_source); };
constexpr auto kAskForLink = [](const auto& link) { __builtin_prefetch(&link); };

// Calls visit(link, k) for the links of the list from `begin` to `end`, k being the link's
// place in the list, and before it ahead(link) for the link some way further on, which asks
// early for what visit reads: the records lie anywhere in memory.
template <class Link, class Ahead, class Visit>
void WalkPartAhead(const TList<Link>& links, std::size_t begin, std::size_t end, Ahead ahead,
                   Visit visit) {
    constexpr std::size_t kAhead = 16;
    const auto at = links.begin();
    for (std::size_t k = begin; k < end; ++k) {
        if (k + kAhead < end) {
            ahead(**(at + std::ptrdiff_t(k + kAhead)));
        }
        visit(**(at + std::ptrdiff_t(k)), k);
    }
}

// An array whose entries are all written before they are read: left unfilled, its pages are
// first touched by the parts that write them, side by side.
template <class T> std::unique_ptr<T[]> Unfilled(std::size_t count) {
    return std::unique_ptr<T[]>(new T[count]);
}

} // namespace

// The links found at each gate are laid out, whatever its stored input count says, and each
// link is placed through its own record: a gate reached twice by the same source (an input
// element linked twice, a doubled gate link) still gets one pin per link.
//
// On a large circuit each step is split into parts run side by side, the walks over the links by
// chunks of links and the pins by ranges of gates. The arrivals reach their gates' groups in any
// order, and the pin order alone decides (Above): the outcome is that of one walk.
int TCircuit::LayOutEnds() {
    if (m_gates.GetCount() == 0) {
        return -1;
    }
    const std::size_t inputLinkCount = std::size_t(m_inputLinks.GetCount());
    const std::size_t gateLinkCount = std::size_t(m_gateLinks.GetCount());
    const std::size_t linkCount = inputLinkCount + gateLinkCount;
    const std::size_t gateCount = std::size_t(m_gates.GetCount());
    const TPositionIndex<TGate> positions(m_gates);
    // Calls visitInput(link, k) and visitGate(link, k) for the links from `begin` to `end`, k
    // being the link's place among all links, asking ahead as WalkPartAhead does.
    const auto walkLinks = [&](std::size_t begin, std::size_t end, auto ahead, auto visitInput,
                               auto visitGate) {
        WalkPartAhead(m_inputLinks, std::min(begin, inputLinkCount), std::min(end, inputLinkCount),
                      ahead, visitInput);
        WalkPartAhead(m_gateLinks, std::max(begin, inputLinkCount) - inputLinkCount,
                      std::max(end, inputLinkCount) - inputLinkCount, ahead,
                      [&](TGateLink& link, std::size_t k) { visitGate(link, inputLinkCount + k); });
    };

    // The gate links' starts, and for every link its target's position and its source's
    // height (kept so that each source is looked at once); the arrivals are counted by gate.
    const auto targets = Unfilled<int>(linkCount);
    const auto sourceY = Unfilled<int>(linkCount);
    const auto start = std::make_unique<std::uint32_t[]>(gateCount + 1);
    const auto arrive = [&](std::size_t k, const TGate* target, int y) {
        const int position = positions.PositionOf(target);
        targets[k] = position;
        sourceY[k] = y;
        std::atomic_ref<std::uint32_t>(start[std::size_t(position) + 1])
            .fetch_add(1, std::memory_order_relaxed);
    };
    RunWorkChunks(linkCount, kLinkChunk, [&](std::size_t begin, std::size_t end, std::size_t) {
        walkLinks(
            begin, end, kAskForSource,
            [&](const TInputLink& link, std::size_t k) {
                arrive(k, link.m_target, link.m_source->m_y);
            },
            [&](TGateLink& link, std::size_t k) {
                link.m_startX = link.m_source->m_x + kOutputPinDx;
                link.m_startY = link.m_source->m_y + kOutputPinDy;
                arrive(k, link.m_target, link.m_source->m_y);
            });
    });
    for (std::size_t i = 0; i < gateCount; ++i) {
        start[i + 1] += start[i];
    }

    // The arrivals grouped by target gate.
    const auto arrivals = Unfilled<TArrival>(linkCount);
    const auto fill = Unfilled<std::uint32_t>(gateCount);
    std::copy(&start[0], &start[gateCount], &fill[0]);
    RunWorkChunks(linkCount, kLinkChunk, [&](std::size_t begin, std::size_t end, std::size_t) {
        for (std::size_t k = begin; k < end; ++k) {
            const std::uint32_t slot = std::atomic_ref<std::uint32_t>(fill[targets[k]])
                                           .fetch_add(1, std::memory_order_relaxed);
            arrivals[slot] = TArrival{sourceY[k], std::uint32_t(k)};
        }
    });

    // Each gate's pins, kept by link in the arrays of the targets and the heights, which are
    // done with; then every link takes its end, in list order.
    int* const endX = targets.get();
    int* const endY = sourceY.get();
    const int gateParts = WorkPartsFor(gateCount, kLeastPerPart);
    RunWorkParts(gateParts, [&](int part) {
        const auto gates = m_gates.begin();
        const std::size_t low = WorkPartBegin(gateCount, gateParts, part);
        const std::size_t high = WorkPartBegin(gateCount, gateParts, part + 1);
        for (std::size_t position = low; position < high; ++position) {
            const TGate& gate = **(gates + std::ptrdiff_t(position));
            TArrival* const first = &arrivals[start[position]];
            TArrival* const last = &arrivals[start[position + 1]];
            SortArrivals(first, last);
            const int count = static_cast<int>(last - first);
            for (int place = 0; place < count; ++place) {
                const TArrival& arrival = first[place];
                endX[arrival.link] = gate.m_x + kInputPinDx;
                const bool fromGate = arrival.link >= inputLinkCount;
                endY[arrival.link] =
                    GateRowY(gate.m_y, PinRowFor(gate, count, place, arrival, fromGate));
            }
        }
    });
    RunWorkChunks(linkCount, kLinkChunk, [&](std::size_t begin, std::size_t end, std::size_t) {
        const auto place = [&](auto& link, std::size_t k) {
            link.m_endX = endX[k];
            link.m_endY = endY[k];
        };
        walkLinks(begin, end, kAskForLink, place, place);
    });
    return 0;
}
