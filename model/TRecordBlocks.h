#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

// Storage for many records of one type made at once: a builder that knows how many it will
// make (the file reader) takes one block for all of them instead of one allocation each, and
// the records of a list then lie side by side in list order. The blocks do not own the
// records made in them: their owner destroys each one in place (Destroy) and frees the blocks
// last, when it goes.
template <class T> class TRecordBlocks {
public:
    TRecordBlocks() = default;
    TRecordBlocks(const TRecordBlocks&) = delete;
    TRecordBlocks& operator=(const TRecordBlocks&) = delete;

    // A new block with room for this many records, filled by the next calls of Make; room
    // left in the block before is not used again.
    void Reserve(std::size_t count) {
        if (count == 0) {
            return;
        }
        m_blocks.reserve(m_blocks.size() + 1); // so that the push below cannot throw
        m_blocks.push_back(TBlock{std::allocator<T>().allocate(count), count});
        m_used = 0;
    }

    // A record made in the newest block, or nullptr when it is full (or none was reserved).
    template <class... Args> T* Make(Args&&... args) {
        if (m_blocks.empty() || m_used == m_blocks.back().size) {
            return nullptr;
        }
        T* record = ::new (static_cast<void*>(m_blocks.back().records + m_used))
            T(std::forward<Args>(args)...);
        ++m_used;
        return record;
    }

    // Destroys the record: in place when one of the blocks holds it, else as one made by new.
    void Destroy(T* record) {
        if (Holds(record)) {
            if constexpr (!std::is_trivially_destructible_v<T>) {
                record->~T();
            }
        } else {
            delete record;
        }
    }

    ~TRecordBlocks() {
        for (const TBlock& block : m_blocks) {
            std::allocator<T>().deallocate(block.records, block.size);
        }
    }

private:
    struct TBlock {
        T* records;
        std::size_t size;
    };

    bool Holds(const T* record) const {
        // Compared as addresses: the record may lie in no block at all.
        const auto address = reinterpret_cast<std::uintptr_t>(record);
        return std::any_of(m_blocks.begin(), m_blocks.end(), [address](const TBlock& block) {
            const auto first = reinterpret_cast<std::uintptr_t>(block.records);
            return address >= first && address < first + block.size * sizeof(T);
        });
    }

    std::vector<TBlock> m_blocks;
    std::size_t m_used = 0; // records made in the newest block
};
