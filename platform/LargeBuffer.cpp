#include "platform/LargeBuffer.h"

#include <cstdint>
#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

void* FromTheHeap(std::size_t bytes) {
    if (void* data = std::malloc(bytes == 0 ? 1 : bytes)) {
        return data;
    }
    throw std::bad_alloc();
}

}  // namespace

// The address sanitizer knows the bounds of the blocks of its own heap only: under it, every
// buffer comes from there.
#if defined(__SANITIZE_ADDRESS__)
#define PX_HEAP_ONLY 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PX_HEAP_ONLY 1
#endif
#endif

#if defined(__linux__) && defined(MADV_HUGEPAGE) && !defined(PX_HEAP_ONLY)

namespace {

// Below this a mapping of its own is not worth its system calls.
constexpr std::size_t kLeastLargeBuffer = std::size_t{1} << 20;

bool Mapped(std::size_t bytes) {
    return bytes >= kLeastLargeBuffer;
}

constexpr std::size_t kLargePage = std::size_t{2} << 20;

// Maps a large page more than asked and gives back what lies before the first large-page
// boundary and after the buffer: address space only, nothing of it was resident.
char* MapAligned(std::size_t bytes) {
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    if (bytes > std::size_t(-1) / 2) {
        throw std::bad_alloc();
    }
    const std::size_t mapped = bytes + kLargePage;
    void* map = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (map == MAP_FAILED) {
        throw std::bad_alloc();
    }
    char* const begin = static_cast<char*>(map);
    const auto at = reinterpret_cast<std::uintptr_t>(begin);
    char* const data = begin + (kLargePage - at % kLargePage) % kLargePage;
    char* const end = data + (bytes + page - 1) / page * page;
    if (data > begin) {
        munmap(begin, data - begin);
    }
    if (begin + mapped > end) {
        munmap(end, begin + mapped - end);
    }
    return data;
}

}  // namespace

void* AllocateLargeBuffer(std::size_t bytes) {
    if (!Mapped(bytes)) {
        return FromTheHeap(bytes);
    }
    char* const data = MapAligned(bytes);
    // A large page becomes resident when a byte of it is first written, and the buffer is
    // filled at once, so at most the last one holds bytes never written.
    madvise(data, bytes, MADV_HUGEPAGE);
    return data;
}

void FreeLargeBuffer(void* data, std::size_t bytes) noexcept {
    if (Mapped(bytes)) {
        munmap(data, bytes);
    } else {
        std::free(data);
    }
}

#else

void* AllocateLargeBuffer(std::size_t bytes) {
    return FromTheHeap(bytes);
}

void FreeLargeBuffer(void* data, std::size_t) noexcept {
    std::free(data);
}

#endif
