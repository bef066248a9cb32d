/*
 * Keeps one table per family, indexed by identifier, in which a link adds one to the entry of each
 * of its ends. Ask rebuilds the tables from the circuit's lists when their lengths no longer match
 * m_seen, and otherwise just reads one entry. Between builds the notices keep m_seen and the
 * entries in step. When an identifier is shared or lies too far from the others, m_usable turns
 * false and the answer is Unknown until a later build succeeds.
 */
#include "TLinkCounts.h"

#include "TCircuit.h"

#include <algorithm>
#include <climits>

namespace {

// A table by identifier is made only when the identifiers are about as many as the elements.
constexpr std::int64_t kEntriesPerElement = 4;
// Lets a small family have scattered identifiers: for two elements Build allows 4 * 2 + 1024 =
// 1032 entries, so identifiers 1 and 1032 fit, but 1 and 1033 do not.
constexpr std::int64_t kSlack = 1024;

} // namespace

bool TLinkCounts::TFamily::Holds(int id) const {
    // Tests the range only, not whether an element is present. The subtraction is done in 64 bits,
    // so it cannot overflow, and an empty table holds nothing.
    return id >= lowest && id - lowest < std::int64_t(links.size());
}

std::int32_t& TLinkCounts::TFamily::At(int id) {
    return links[std::size_t(id - lowest)];
}

TLinkCounts::TFamily& TLinkCounts::FamilyOf(const TGate& element) {
    return m_families[element.IsInput() ? 0 : 1];
}

bool TLinkCounts::Current() const {
    return m_built && m_circuit && m_seen[0] == m_circuit->Inputs().GetCount() &&
           m_seen[1] == m_circuit->Gates().GetCount() &&
           m_seen[2] == m_circuit->InputLinks().GetCount() &&
           m_seen[3] == m_circuit->GateLinks().GetCount();
}

// Makes room for the identifier and marks it present; false when an element has it already.
bool TLinkCounts::Place(TFamily& family, int id) {
    if (!family.Holds(id)) {
        const std::int64_t span = std::int64_t(family.links.size());
        const std::int64_t low = std::min<std::int64_t>(family.lowest, id);
        const std::int64_t high = std::max<std::int64_t>(family.lowest + span - 1, id);
        if (span == 0) {
            family.lowest = id;
            family.links.assign(1, 0);
            family.present.assign(1, 0);
        } else if (high - low + 1 > kEntriesPerElement * (span + 1) + kSlack) {
            return false;
        } else {
            // Growing downwards shifts the old entries up: with 10 to 12 in the table and 7 to
            // place, before is 3, the size becomes 6 and the entry of 10 moves to index 3.
            const std::size_t before = std::size_t(family.lowest - low);
            family.links.insert(family.links.begin(), before, 0);
            family.present.insert(family.present.begin(), before, 0);
            family.links.resize(std::size_t(high - low + 1), 0);
            family.present.resize(std::size_t(high - low + 1), 0);
            family.lowest = low;
        }
    }
    std::uint8_t& present = family.present[std::size_t(id - family.lowest)];
    if (present != 0) {
        return false;
    }
    present = 1;
    return true;
}

void TLinkCounts::Build() {
    m_built = true;
    m_usable = true;
    m_families = {};
    const TCircuit& circuit = *m_circuit;
    // Noted before anything can fail, so that an unusable result still counts as current and Ask
    // does not walk the lists again until their lengths differ from these.
    m_seen = {circuit.Inputs().GetCount(), circuit.Gates().GetCount(),
              circuit.InputLinks().GetCount(), circuit.GateLinks().GetCount()};
    const auto placeAll = [&](const auto& list, TFamily& family) {
        if (list.GetCount() == 0) {
            return true;
        }
        int lowest = INT_MAX;
        int highest = INT_MIN;
        for (const TGate* element : list) {
            lowest = std::min(lowest, element->m_id);
            highest = std::max(highest, element->m_id);
        }
        const std::int64_t span = std::int64_t(highest) - lowest + 1;
        if (span > kEntriesPerElement * list.GetCount() + kSlack) {
            return false;
        }
        family.lowest = lowest;
        family.links.assign(std::size_t(span), 0);
        family.present.assign(std::size_t(span), 0);
        // The table already spans every identifier of the list, so Place fails here only on a
        // duplicate.
        return std::all_of(list.begin(), list.end(),
                           [&](const TGate* element) { return Place(family, element->m_id); });
    };
    if (!placeAll(circuit.Inputs(), m_families[0]) || !placeAll(circuit.Gates(), m_families[1])) {
        m_usable = false;
        return;
    }
    for (const TInputLink* link : circuit.InputLinks()) {
        Count(*link->m_source, 1);
        Count(*link->m_target, 1);
    }
    for (const TGateLink* link : circuit.GateLinks()) {
        Count(*link->m_source, 1);
        Count(*link->m_target, 1);
    }
}

// A link from a gate to itself changes the same entry twice, both when added and when removed, so
// it still cancels out. An end outside the table makes all counts unusable, since a link left
// uncounted could make a linked element look Free.
void TLinkCounts::Count(const TGate& element, int change) {
    TFamily& family = FamilyOf(element);
    if (!m_usable || !family.Holds(element.m_id)) {
        m_usable = false;
        return;
    }
    family.At(element.m_id) += change;
}

TLinkCounts::TAnswer TLinkCounts::Ask(const TGate& element) {
    if (!m_circuit) {
        return TAnswer::Unknown;
    }
    if (!Current()) {
        Build();
    }
    TFamily& family = FamilyOf(element);
    if (!m_usable || !family.Holds(element.m_id)) {
        return TAnswer::Unknown;
    }
    return family.At(element.m_id) != 0 ? TAnswer::Linked : TAnswer::Free;
}

void TLinkCounts::Added(TGate& element) {
    // Before a build there is nothing to keep in step: Build reads the lists as they are then.
    if (!m_built) {
        return;
    }
    ++m_seen[element.IsInput() ? 0 : 1];
    m_usable = m_usable && Place(FamilyOf(element), element.m_id);
}

void TLinkCounts::Removing(TGate& element) {
    if (!m_built) {
        return;
    }
    --m_seen[element.IsInput() ? 0 : 1];
    TFamily& family = FamilyOf(element);
    if (m_usable && family.Holds(element.m_id)) {
        // The link count is left alone and the table does not shrink, so a link removed later
        // still finds its entry, and the identifier can be placed again.
        family.present[std::size_t(element.m_id - family.lowest)] = 0;
    }
}

void TLinkCounts::Added(TInputLink& link) {
    if (m_built) {
        ++m_seen[2];
        Count(*link.m_source, 1);
        Count(*link.m_target, 1);
    }
}

void TLinkCounts::Added(TGateLink& link) {
    if (m_built) {
        ++m_seen[3];
        Count(*link.m_source, 1);
        Count(*link.m_target, 1);
    }
}

void TLinkCounts::Removing(TInputLink& link) {
    if (m_built) {
        --m_seen[2];
        Count(*link.m_source, -1);
        Count(*link.m_target, -1);
    }
}

void TLinkCounts::Removing(TGateLink& link) {
    if (m_built) {
        --m_seen[3];
        Count(*link.m_source, -1);
        Count(*link.m_target, -1);
    }
}

void TLinkCounts::CircuitGoing() {
    // From here on Ask answers Unknown, and with m_built false any later notice is ignored.
    m_circuit = nullptr;
    m_built = false;
}
