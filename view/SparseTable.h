#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

// Entries by index, for a few of many indices: a place for each block of indices, and a block
// of places only where there is an entry. Looking one up takes two steps, as in a place for
// every index, while a list of millions costs little more than the entries it has.
template <class T>
class CSparseTable {
public:
    // The entry at the index, or null when there is none.
    const T* Find(int index) const {
        const std::size_t block = static_cast<std::size_t>(index) / kBlock;
        if (index < 0 || block >= m_blocks.size() || !m_blocks[block]) {
            return nullptr;
        }
        return (*m_blocks[block])[static_cast<std::size_t>(index) % kBlock].get();
    }

    // The entry at the index (not negative), made when there is none.
    T& operator[](int index) {
        const std::size_t block = static_cast<std::size_t>(index) / kBlock;
        if (block >= m_blocks.size()) {
            m_blocks.resize(block + 1);
        }
        if (!m_blocks[block]) {
            m_blocks[block] = std::make_unique<Block>();
        }
        std::unique_ptr<T>& place = (*m_blocks[block])[static_cast<std::size_t>(index) % kBlock];
        if (!place) {
            place = std::make_unique<T>();
        }
        return *place;
    }

    // Drops the entries at `count` and above.
    void Truncate(int count) {
        const std::size_t keep = static_cast<std::size_t>(count < 0 ? 0 : count);
        const std::size_t blocks = (keep + kBlock - 1) / kBlock;
        if (blocks < m_blocks.size()) {
            m_blocks.resize(blocks);
        }
        if (blocks > 0 && keep % kBlock != 0 && m_blocks[blocks - 1]) {
            for (std::size_t i = keep % kBlock; i < kBlock; ++i) {
                (*m_blocks[blocks - 1])[i].reset();
            }
        }
    }

    void clear() { m_blocks.clear(); }

private:
    static constexpr std::size_t kBlock = 16;
    using Block = std::array<std::unique_ptr<T>, kBlock>;
    std::vector<std::unique_ptr<Block>> m_blocks;
};
