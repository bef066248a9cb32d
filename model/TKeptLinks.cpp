#include "TKeptLinks.h"

#include "TCircuit.h"

#include <algorithm>
#include <type_traits>

namespace {

// Past this many elements kept, all are let go and kept afresh from the next one asked about.
constexpr std::size_t kMostKept = 4096;

template <class TLink> std::vector<TLink*>& LinksIn(TElementLinks& links);
template <> std::vector<TInputLink*>& LinksIn(TElementLinks& links) {
    return links.inputLinks;
}
template <> std::vector<TGateLink*>& LinksIn(TElementLinks& links) {
    return links.gateLinks;
}

bool IsLast(const TCircuit& circuit, const TInputLink& link) {
    const auto& list = circuit.InputLinks();
    return list.GetCount() > 0 && list.GetAt(list.GetCount() - 1) == &link;
}
bool IsLast(const TCircuit& circuit, const TGateLink& link) {
    const auto& list = circuit.GateLinks();
    return list.GetCount() > 0 && list.GetAt(list.GetCount() - 1) == &link;
}

// The ends of a link whose lists hold it: an input link is one of its input element's links
// and of its target's; a gate link one of its source's and its target's (once when they are
// the same gate).
std::array<const TGate*, 2> EndsOf(const TInputLink& link) {
    return {link.m_source, link.m_target};
}
std::array<const TGate*, 2> EndsOf(const TGateLink& link) {
    return {link.m_source, link.m_source == link.m_target ? nullptr : link.m_target};
}

} // namespace

bool TKeptLinks::Current() const {
    return m_circuit && m_seen[0] == m_circuit->InputLinks().GetCount() &&
           m_seen[1] == m_circuit->GateLinks().GetCount();
}

void TKeptLinks::LetGo() {
    m_links.clear();
    if (m_circuit) {
        m_seen = {m_circuit->InputLinks().GetCount(), m_circuit->GateLinks().GetCount()};
    }
}

bool TKeptLinks::Holds(const TGate& element) const {
    return Current() && m_links.count(&element) != 0;
}

const TElementLinks& TKeptLinks::Of(const TGate& element) {
    if (!Current() || m_links.size() >= kMostKept) {
        LetGo();
    }
    const auto found = m_links.find(&element);
    if (found != m_links.end()) {
        return found->second;
    }
    TElementLinks& links = m_links[&element];
    if (!m_circuit) {
        return links;
    }
    for (TInputLink* link : m_circuit->InputLinks()) {
        const TGate* end = element.IsInput() ? link->m_source : link->m_target;
        if (end == &element) {
            links.inputLinks.push_back(link);
        }
    }
    if (!element.IsInput()) {
        for (TGateLink* link : m_circuit->GateLinks()) {
            if (link->m_source == &element || link->m_target == &element) {
                links.gateLinks.push_back(link);
            }
        }
    }
    return links;
}

// A link appended joins the end of its ends' lists; one put in the middle of the list makes
// its ends' links be found again.
template <class TLink> void TKeptLinks::Add(TLink& link) {
    if (!m_circuit) {
        return;
    }
    ++m_seen[std::is_same_v<TLink, TInputLink> ? 0 : 1];
    const bool last = IsLast(*m_circuit, link);
    for (const TGate* end : EndsOf(link)) {
        const auto found = end ? m_links.find(end) : m_links.end();
        if (found == m_links.end()) {
            continue;
        }
        if (last) {
            LinksIn<TLink>(found->second).push_back(&link);
        } else {
            m_links.erase(found);
        }
    }
}

template <class TLink> void TKeptLinks::Remove(TLink& link) {
    if (!m_circuit) {
        return;
    }
    --m_seen[std::is_same_v<TLink, TInputLink> ? 0 : 1];
    for (const TGate* end : EndsOf(link)) {
        const auto found = end ? m_links.find(end) : m_links.end();
        if (found == m_links.end()) {
            continue;
        }
        std::vector<TLink*>& links = LinksIn<TLink>(found->second);
        const auto at = std::find(links.begin(), links.end(), &link);
        if (at == links.end()) {
            m_links.erase(found);
        } else {
            links.erase(at);
        }
    }
}

void TKeptLinks::Added(TGate& element) {
    // An element made where one was before has no links yet.
    m_links.erase(&element);
}

void TKeptLinks::Removing(TGate& element) {
    m_links.erase(&element);
}

void TKeptLinks::Added(TInputLink& link) {
    Add(link);
}
void TKeptLinks::Added(TGateLink& link) {
    Add(link);
}
void TKeptLinks::Removing(TInputLink& link) {
    Remove(link);
}
void TKeptLinks::Removing(TGateLink& link) {
    Remove(link);
}

void TKeptLinks::CircuitGoing() {
    m_circuit = nullptr;
    m_links.clear();
}
