#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/LargeBuffer.h"

// One bit for each unordered pair of stars a < b, so a large catalogue's pairs fit: 67 MB at
// 32 767 stars. The pairs of star a come together, by b from the highest down, which is the
// order of row a of the Line Wizard's grid and of the lines made from it.
class CPairChecks {
public:
    CPairChecks() = default;
    // Every pair unchecked; throws std::bad_alloc when the bits cannot be had.
    explicit CPairChecks(int starCount) : m_starCount(starCount) {
        m_words.resize((PairCount(starCount) + 63) / 64, 0);
    }

    // Bytes the bits of a catalogue of this many stars take.
    static std::uint64_t BytesFor(int starCount) { return (PairCount(starCount) + 63) / 64 * 8; }

    int StarCount() const { return m_starCount; }

    // a < b, both below the star count.
    bool Test(int a, int b) const {
        const std::uint64_t bit = Bit(a, b);
        return (m_words[bit / 64] >> (bit % 64)) & 1u;
    }
    void Set(int a, int b, bool on) {
        const std::uint64_t bit = Bit(a, b);
        const std::uint64_t mask = std::uint64_t{1} << (bit % 64);
        m_words[bit / 64] = on ? (m_words[bit / 64] | mask) : (m_words[bit / 64] & ~mask);
    }
    void ClearAll() { std::fill(m_words.begin(), m_words.end(), 0); }

    std::uint64_t Count() const {
        std::uint64_t count = 0;
        for (std::uint64_t word : m_words) {
            count += std::popcount(word);
        }
        return count;
    }

    // Calls f(a, b) for every checked pair, by ascending a and for one a by descending b.
    template <class F>
    void ForEach(F f) const {
        std::uint64_t rowStart = 0;
        for (int a = 0; a + 1 < m_starCount; ++a) {
            const std::uint64_t rowEnd = rowStart + (m_starCount - 1 - a);
            std::uint64_t bit = rowStart;
            while (bit < rowEnd) {
                std::uint64_t word = m_words[bit / 64] >> (bit % 64);
                if (word == 0) {
                    bit = (bit / 64 + 1) * 64;
                    continue;
                }
                bit += std::countr_zero(word);
                if (bit >= rowEnd) {
                    break;
                }
                f(a, m_starCount - 1 - static_cast<int>(bit - rowStart));
                ++bit;
            }
            rowStart = rowEnd;
        }
    }

private:
    static std::uint64_t PairCount(int starCount) {
        const std::uint64_t n = starCount > 0 ? starCount : 0;
        return n * (n > 0 ? n - 1 : 0) / 2;
    }
    // Row a starts after the n - 1 - i pairs of every star i < a.
    std::uint64_t Bit(int a, int b) const {
        const std::uint64_t ua = a;
        const std::uint64_t rowStart = ua * (m_starCount - 1) - ua * (ua - 1) / 2;
        return rowStart + (m_starCount - 1 - b);
    }

    int m_starCount = 0;
    std::vector<std::uint64_t, LargeBufferAllocator<std::uint64_t>> m_words;
};
