#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>

// Memory for a buffer of a megabyte or more that its user fills at once: a mapping of its own,
// aligned to a large page and advised for large pages, so that filling it takes a fault per
// 2 MB rather than per 4 KB. Only what is written becomes resident, and freeing it gives all
// of it back to the system, whatever the heap holds around it. Smaller sizes come from the
// heap. Throws std::bad_alloc.
void* AllocateLargeBuffer(std::size_t bytes);
// Frees memory from AllocateLargeBuffer, given the same size.
void FreeLargeBuffer(void* data, std::size_t bytes) noexcept;
// Gives memory from AllocateLargeBuffer (or null, with a size of 0) a new size, keeping what it
// holds up to the smaller size. A mapping grows where it lies or moves its pages to a new
// place, never copied, so the old and the new memory are never held at once; only the written
// part stays resident. Throws std::bad_alloc, leaving the memory as it was.
void* ResizeLargeBuffer(void* data, std::size_t bytes, std::size_t newBytes);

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
    // Keeps the content up to the smaller size; see ResizeLargeBuffer.
    void Resize(std::size_t bytes) {
        m_data = static_cast<char*>(ResizeLargeBuffer(m_data, m_size, bytes));
        m_size = bytes;
    }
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
