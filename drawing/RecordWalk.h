#pragma once

#include "TInputLink.h"
#include "TList.h"

#include <cstddef>

namespace drawing {

// The records of a large circuit lie all over memory, and each one read is a cache miss that
// the route's branches keep from overlapping with the next: a walk over them asks for the
// records some places ahead, and for an input link's source element when the link has come in.
constexpr std::size_t kWalkAhead = 16;

inline void AskForSource(const TInputLink& link) {
    __builtin_prefetch(link.m_source);
}
template <class T> void AskForSource(const T&) {}

// Calls visit(record, position) for the records of the list from position `from` to `to`.
template <class T, class F>
void WalkRangeAhead(const TList<T>& list, std::size_t from, std::size_t to, F visit) {
    const auto records = list.begin();
    for (std::size_t i = from; i < to; ++i) {
        if (i + kWalkAhead < to) {
            __builtin_prefetch(records[std::ptrdiff_t(i + kWalkAhead)]);
        }
        if (i + kWalkAhead / 2 < to) {
            AskForSource(*records[std::ptrdiff_t(i + kWalkAhead / 2)]);
        }
        visit(*records[std::ptrdiff_t(i)], i);
    }
}

} // namespace drawing
