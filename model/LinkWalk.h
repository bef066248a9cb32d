#pragma once

#include "TList.h"

// Calls visit(link) for every link of the list in list order, and before it ahead(link) for
// the link some way further on, which asks early (__builtin_prefetch) for what visit will read
// of that link's ends: they lie anywhere in memory, and a walk that has asked for them waits
// far less.
template <class Link, class Ahead, class Visit>
void WalkLinksAhead(const TList<Link>& links, Ahead ahead, Visit visit) {
    constexpr int kAhead = 16;
    const int count = links.GetCount();
    auto at = links.begin();
    for (int k = 0; k < count; ++k, ++at) {
        if (k + kAhead < count) {
            ahead(**(at + kAhead));
        }
        visit(**at);
    }
}

// The same, asking early for both ends.
template <class Link, class Visit> void WalkLinks(const TList<Link>& links, Visit visit) {
    WalkLinksAhead(
        links,
        [](const Link& link) {
            __builtin_prefetch(link.m_target);
            __builtin_prefetch(link.m_source);
        },
        visit);
}
