#pragma once

#include "TList.h"

// Calls visit(link) for every link of the list in list order. The elements at the links'
// ends lie anywhere in memory, so the ends of the link some way ahead are asked for early,
// and a walk that reads them waits for memory far less.
template <class Link, class Visit> void WalkLinks(const TList<Link>& links, Visit visit) {
    constexpr int kAhead = 16;
    const int count = links.GetCount();
    auto at = links.begin();
    for (int k = 0; k < count; ++k, ++at) {
        if (k + kAhead < count) {
            const Link* ahead = *(at + kAhead);
            __builtin_prefetch(ahead->m_target);
            __builtin_prefetch(ahead->m_source);
        }
        visit(**at);
    }
}
