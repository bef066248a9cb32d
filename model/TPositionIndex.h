#pragma once

#include "TList.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <unordered_map>
#include <vector>

// The identifiers of a list's records: their range, and whether a table indexed by identifier
// over that range is small enough to build for one pass (a few entries per record). Circuits
// made by the editor and the reader number their elements from 1 up with few gaps.
struct TIdRange {
    int lowest = 0;
    int highest = -1;
    bool dense = false;

    std::size_t Span() const { return std::size_t(std::int64_t(highest) - lowest + 1); }
    bool Holds(int id) const { return lowest <= id && id <= highest; }
    std::size_t Offset(int id) const { return std::size_t(std::int64_t(id) - lowest); }
};

// The range from the lowest to the highest identifier of this many records.
inline TIdRange IdRangeBetween(int lowest, int highest, std::size_t records) {
    constexpr std::int64_t kEntriesPerRecord = 4;
    constexpr std::int64_t kSlack = 1024;
    TIdRange range{lowest, highest, false};
    range.dense = std::int64_t(range.Span()) <= kEntriesPerRecord * std::int64_t(records) + kSlack;
    return range;
}

template <class T> TIdRange IdRangeOf(const TList<T>& list) {
    if (list.GetCount() == 0) {
        return TIdRange{};
    }
    int lowest = INT_MAX;
    int highest = INT_MIN;
    for (const T* record : list) {
        lowest = std::min(lowest, record->m_id);
        highest = std::max(highest, record->m_id);
    }
    return IdRangeBetween(lowest, highest, std::size_t(list.GetCount()));
}

// The list position of each record of a list, found from the record in constant time, for
// passes that follow links to their ends many times. Built in one walk over the list and
// valid while the list does not change. When the identifiers are distinct and dense, the
// positions stand in a table indexed by identifier, which costs no allocation per record and
// one load per lookup; otherwise in a hash map by record.
//
// Records made side by side in list order (as the file reader makes them) need no table at
// all: a record's position is its distance from the first one.
template <class T> class TPositionIndex {
public:
    explicit TPositionIndex(const TList<T>& list) {
        if (SideBySide(list)) {
            return;
        }
        m_range = IdRangeOf(list);
        if (m_range.dense && FillById(list)) {
            return;
        }
        m_byId.clear();
        m_byId.shrink_to_fit();
        m_byRecord.reserve(std::size_t(list.GetCount()));
        int position = 0;
        for (const T* record : list) {
            m_byRecord.emplace(record, position++);
        }
    }

    // The record's position. A record that is not in the list is a programming error that
    // ends the program at once with status -1, as a bad position does in TList.
    int PositionOf(const T* record) const {
        if (m_first != 0) {
            const std::uintptr_t offset = reinterpret_cast<std::uintptr_t>(record) - m_first;
            if (offset % sizeof(T) != 0 || offset / sizeof(T) >= m_count) {
                std::_Exit(-1);
            }
            return static_cast<int>(offset / sizeof(T));
        }
        if (!m_byId.empty()) {
            const int position =
                m_range.Holds(record->m_id) ? m_byId[m_range.Offset(record->m_id)] : -1;
            if (position < 0) {
                std::_Exit(-1);
            }
            return position;
        }
        const auto found = m_byRecord.find(record);
        if (found == m_byRecord.end()) {
            std::_Exit(-1);
        }
        return found->second;
    }

private:
    // True when the records follow one another in memory in list order; the list's first
    // record and its count are kept.
    bool SideBySide(const TList<T>& list) {
        if (list.GetCount() == 0) {
            return false;
        }
        const std::uintptr_t first = reinterpret_cast<std::uintptr_t>(*list.begin());
        std::uintptr_t expected = first;
        for (const T* record : list) {
            if (reinterpret_cast<std::uintptr_t>(record) != expected) {
                return false;
            }
            expected += sizeof(T);
        }
        m_first = first;
        m_count = std::size_t(list.GetCount());
        return true;
    }

    // False when two records share an identifier.
    bool FillById(const TList<T>& list) {
        m_byId.assign(m_range.Span(), -1);
        int position = 0;
        for (const T* record : list) {
            int& entry = m_byId[m_range.Offset(record->m_id)];
            if (entry >= 0) {
                return false;
            }
            entry = position++;
        }
        return true;
    }

    std::uintptr_t m_first = 0; // the first record, when the records lie side by side
    std::size_t m_count = 0;
    TIdRange m_range;
    std::vector<int> m_byId; // by identifier - lowest; empty when the hash map is used
    std::unordered_map<const T*, int> m_byRecord;
};
