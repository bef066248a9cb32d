// Where links meet the gates: end points down a gate's left edge, starts at output pins.
#include "ElementGeometry.h"
#include "LinkWalk.h"
#include "TCircuit.h"
#include "TPositionIndex.h"

#include <algorithm>
#include <vector>

namespace {

// One link arriving at a gate, as the layout sees it.
struct TArrival {
    int sourceY;
    int oneInputSourceY; // the height that decides the pin of a lone input: the link's start
    TInputLink* inputLink;
    TGateLink* gateLink;
};

int PinRowFor(const TGate& gate, int count, int place, const TArrival& arrival) {
    if (count >= 2) {
        return InputPinRow(count, place);
    }
    if (IsOneInputKind(gate.m_kind)) {
        return kOneInputPinRow;
    }
    return arrival.oneInputSourceY <= gate.m_y ? kLoneInputHighRow : kLoneInputLowRow;
}

// Orders a gate's arrivals by the height of their sources, keeping the order of equal heights.
// A gate has a handful of arrivals, for which an insertion sort beats a general stable sort,
// and needs no buffer.
// What the layout reads of a link's ends is its source's place.
constexpr auto kAskForSource = [](const auto& link) { __builtin_prefetch(link.m_source); };

template <class Iterator> void SortBySourceHeight(Iterator first, Iterator last) {
    constexpr std::ptrdiff_t kInsertionSortLimit = 64;
    const auto higher = [](const TArrival& a, const TArrival& b) { return a.sourceY < b.sourceY; };
    if (last - first > kInsertionSortLimit) {
        std::stable_sort(first, last, higher);
        return;
    }
    for (Iterator next = first + (first == last ? 0 : 1); next < last; ++next) {
        const TArrival arrival = *next;
        Iterator place = next;
        for (; place > first && higher(arrival, *(place - 1)); --place) {
            *place = *(place - 1);
        }
        *place = arrival;
    }
}

} // namespace

// The links found at each gate are laid out, whatever its stored input count says, and each
// link is placed through its own record: a gate reached twice by the same source (an input
// element linked twice, a doubled gate link) still gets one pin per link.
int TCircuit::LayOutEnds() {
    if (m_gates.GetCount() == 0) {
        return -1;
    }
    // The gate links' starts; their sources' heights are kept for the arrivals below, so that
    // each source is looked at once.
    std::vector<int> gateSourceY;
    gateSourceY.reserve(std::size_t(m_gateLinks.GetCount()));
    WalkLinksAhead(m_gateLinks, kAskForSource, [&](TGateLink& link) {
        link.m_startX = link.m_source->m_x + kOutputPinDx;
        link.m_startY = link.m_source->m_y + kOutputPinDy;
        gateSourceY.push_back(link.m_source->m_y);
    });

    // Group the arrivals by target gate, input links first, each family in list order. Each
    // target's position is looked up once and kept, link by link, for both walks.
    const TPositionIndex<TGate> positions(m_gates);
    const std::size_t gateCount = std::size_t(m_gates.GetCount());
    std::vector<int> targets;
    targets.reserve(std::size_t(m_inputLinks.GetCount()) + std::size_t(m_gateLinks.GetCount()));
    std::vector<int> start(gateCount + 1, 0);
    const auto countArrival = [&](const TGate* target) {
        targets.push_back(positions.PositionOf(target));
        ++start[std::size_t(targets.back()) + 1];
    };
    for (const TInputLink* link : m_inputLinks) {
        countArrival(link->m_target);
    }
    for (const TGateLink* link : m_gateLinks) {
        countArrival(link->m_target);
    }
    for (std::size_t i = 0; i < gateCount; ++i) {
        start[i + 1] += start[i];
    }
    std::vector<TArrival> arrivals(static_cast<std::size_t>(start[gateCount]));
    std::vector<int> fill(start.begin(), start.end() - 1);
    std::size_t k = 0;
    WalkLinksAhead(m_inputLinks, kAskForSource, [&](TInputLink& link) {
        const int y = link.m_source->m_y;
        arrivals[std::size_t(fill[std::size_t(targets[k++])]++)] = TArrival{y, y, &link, nullptr};
    });
    std::size_t g = 0;
    for (TGateLink* link : m_gateLinks) {
        arrivals[std::size_t(fill[std::size_t(targets[k++])]++)] =
            TArrival{gateSourceY[g++], link->m_startY, nullptr, link};
    }

    int position = 0;
    for (const TGate* gate : m_gates) {
        const auto first = arrivals.begin() + start[std::size_t(position)];
        const auto last = arrivals.begin() + start[std::size_t(position) + 1];
        ++position;
        // The highest source takes the topmost pin; equal heights keep their order.
        SortBySourceHeight(first, last);
        const int count = static_cast<int>(last - first);
        for (int place = 0; place < count; ++place) {
            const TArrival& arrival = first[place];
            const int endX = gate->m_x + kInputPinDx;
            const int endY = GateRowY(gate->m_y, PinRowFor(*gate, count, place, arrival));
            if (arrival.inputLink) {
                arrival.inputLink->m_endX = endX;
                arrival.inputLink->m_endY = endY;
            } else {
                arrival.gateLink->m_endX = endX;
                arrival.gateLink->m_endY = endY;
            }
        }
    }
    return 0;
}
