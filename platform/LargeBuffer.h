#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>

#if defined(__linux__)
#include <sys/mman.h>
#endif

// Asks for large pages under a buffer not yet written: tens of megabytes of lines or checks
// then take thousands fewer page faults when first filled. Only advice; nothing changes when
// the system declines.
inline void AdviseLargeBuffer(const void* data, std::size_t bytes) {
#if defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;
    const auto begin =
        (reinterpret_cast<std::uintptr_t>(data) + kLargePage - 1) & ~(kLargePage - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(kLargePage - 1);
    if (end > begin) {
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
    }
#endif
}

// Memory for a buffer of a megabyte or more that is written soon after: whole large pages,
// aligned to one, so that no part of it is left to small pages (the advice above can cover
// only the large pages that fall wholly inside a buffer). Smaller sizes come from the heap.
// Throws std::bad_alloc.
void* AllocateLargeBuffer(std::size_t bytes);
// Frees memory from AllocateLargeBuffer, given the same size.
void FreeLargeBuffer(void* data, std::size_t bytes) noexcept;

// Lets the heap grow in large steps backed by large pages, so that the tens of megabytes a
// large star list takes do not cost a page fault each 4 KB when first written (on some
// machines that is most of the start-up). Called first thing in main, before the heap grows.
void PreferLargePagesForTheHeap();

// The allocator of containers that grow to megabytes.
template <class T>
struct LargeBufferAllocator {
    using value_type = T;

    LargeBufferAllocator() = default;
    template <class U>
    LargeBufferAllocator(const LargeBufferAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if (n > std::size_t(-1) / sizeof(T)) {
            throw std::bad_array_new_length();
        }
        return static_cast<T*>(AllocateLargeBuffer(n * sizeof(T)));
    }
    void deallocate(T* data, std::size_t n) noexcept { FreeLargeBuffer(data, n * sizeof(T)); }

    friend bool operator==(const LargeBufferAllocator&, const LargeBufferAllocator&) {
        return true;
    }
};

// An array of bytes from AllocateLargeBuffer.
class LargeByteBuffer {
public:
    LargeByteBuffer() = default;
    explicit LargeByteBuffer(std::size_t bytes)
        : m_data(static_cast<char*>(AllocateLargeBuffer(bytes))), m_size(bytes) {}
    LargeByteBuffer(LargeByteBuffer&& other) noexcept
        : m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0)) {}
    LargeByteBuffer& operator=(LargeByteBuffer&& other) noexcept {
        if (this != &other) {
            reset();
            m_data = std::exchange(other.m_data, nullptr);
            m_size = std::exchange(other.m_size, 0);
        }
        return *this;
    }
    ~LargeByteBuffer() { reset(); }

    char* get() const { return m_data; }
    void reset() noexcept {
        if (m_data) {
            FreeLargeBuffer(m_data, m_size);
        }
        m_data = nullptr;
        m_size = 0;
    }

private:
    char* m_data = nullptr;
    std::size_t m_size = 0;
};
