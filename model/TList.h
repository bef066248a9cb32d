#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

// An ordered list of record pointers addressed by 0-based position. The list does not own
// the records: the circuit destroys a record after taking it out of its list.
//
// Position 300 is the append sentinel of Insert, not a position: on a list of more than 300
// items, Insert at 300 appends, while 301 to count - 1 insert in place. Callers append by
// passing count + 1. Walks over a whole list use the iterators; GetAt is for single lookups.
template <class T> class TList {
public:
    static constexpr int kAppend = 300;

    TList() = default;
    TList(const TList&) = delete;
    TList& operator=(const TList&) = delete;

    int GetCount() const { return static_cast<int>(m_items.size()); }

    // Links the item in at the (normalised) position; 0, or -1 when no room could be had
    // (the list is then unchanged).
    int Insert(T* item, int position) {
        const int count = GetCount();
        if (position >= count && position != kAppend) {
            position = kAppend;
        } else if (position < 0) {
            position = 0;
        }
        try {
            if (position == kAppend) {
                m_items.push_back(item);
            } else {
                m_items.insert(m_items.begin() + position, item);
            }
        } catch (const std::bad_alloc&) {
            return -1;
        }
        return 0;
    }

    // The item at a position. A position outside 0 to count - 1 is a programming error that
    // ends the program at once with status -1.
    T* GetAt(int position) const {
        if (position < 0 || position >= GetCount()) {
            std::_Exit(-1);
        }
        return m_items[static_cast<std::size_t>(position)];
    }

    // Unlinks the item at the position, clamped into the list; the item itself is kept.
    void RemoveAt(int position) {
        const int count = GetCount();
        if (count == 0) {
            return;
        }
        if (position < 0) {
            position = 0;
        } else if (position >= count) {
            position = count - 1;
        }
        m_items.erase(m_items.begin() + position);
    }

    // Links many items in at once, each at the position it is to have in the list that results
    // (no append sentinel here; a position past the end appends). `placed` goes by rising
    // position. 0, or -1 when no room could be had (the list is then unchanged).
    int InsertAll(const std::vector<std::pair<int, T*>>& placed) {
        constexpr std::size_t kFewItems = 8;
        try {
            if (placed.size() <= kFewItems) {
                // A few moves of the tail are cheaper than a new list.
                m_items.reserve(m_items.size() + placed.size());
                for (const auto& [position, item] : placed) {
                    const std::size_t at = std::min(std::size_t(position), m_items.size());
                    m_items.insert(m_items.begin() + std::ptrdiff_t(at), item);
                }
                return 0;
            }
            std::vector<T*> merged;
            merged.reserve(m_items.size() + placed.size());
            std::size_t from = 0;
            for (const auto& [position, item] : placed) {
                while (int(merged.size()) < position && from < m_items.size()) {
                    merged.push_back(m_items[from++]);
                }
                merged.push_back(item);
            }
            merged.insert(merged.end(), m_items.begin() + std::ptrdiff_t(from), m_items.end());
            m_items.swap(merged);
        } catch (const std::bad_alloc&) {
            return -1;
        }
        return 0;
    }

    // Unlinks the items at these positions of the list as it is, given by rising position, in
    // one pass; the items themselves are kept.
    void RemoveAll(const std::vector<int>& positions) {
        constexpr std::size_t kFewItems = 8;
        if (positions.size() <= kFewItems) {
            for (auto at = positions.rbegin(); at != positions.rend(); ++at) {
                m_items.erase(m_items.begin() + *at);
            }
            return;
        }
        std::size_t next = 0;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < m_items.size(); ++i) {
            if (next < positions.size() && std::size_t(positions[next]) == i) {
                ++next;
                continue;
            }
            m_items[kept++] = m_items[i];
        }
        m_items.resize(kept);
    }

    // Room for this many more items, so that appending them moves nothing.
    void Reserve(int more) {
        if (more > 0) {
            m_items.reserve(m_items.size() + static_cast<std::size_t>(more));
        }
    }

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    std::vector<T*> m_items;
};
