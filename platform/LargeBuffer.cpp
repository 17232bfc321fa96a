#include "platform/LargeBuffer.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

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

void* ResizedOnTheHeap(void* data, std::size_t bytes) {
    if (void* resized = std::realloc(data, bytes == 0 ? 1 : bytes)) {
        return resized;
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

std::size_t WholePages(std::size_t bytes) {
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return (bytes + page - 1) / page * page;
}

// Maps a large page more than asked and gives back what lies before the first large-page
// boundary and after the buffer: address space only, nothing of it was resident.
char* MapAligned(std::size_t bytes) {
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
    char* const end = data + WholePages(bytes);
    if (data > begin) {
        munmap(begin, data - begin);
    }
    if (begin + mapped > end) {
        munmap(end, begin + mapped - end);
    }
    return data;
}

// Moves the pages of a mapping to a new size. The start, and so the large-page alignment, stays
// where the range after it is free; else the pages move onto a new aligned range. Where there is
// no address room for that range (under an address-space limit), the kernel picks the place,
// which needs room only for the growth: the buffer then keeps its large pages only where they
// happen to fall on large-page boundaries.
char* Remap(char* data, std::size_t bytes, std::size_t newBytes) {
    if (newBytes > std::size_t(-1) / 2) {
        throw std::bad_alloc();
    }
    const std::size_t held = WholePages(bytes);
    const std::size_t wanted = WholePages(newBytes);
    if (wanted <= held) {
        if (wanted < held) {
            munmap(data + wanted, held - wanted);
        }
        return data;
    }
    void* moved = mremap(data, held, wanted, 0);
    if (moved == MAP_FAILED) {
        char* target = nullptr;
        try {
            target = MapAligned(newBytes);
        } catch (const std::bad_alloc&) {
        }
        moved = target ? mremap(data, held, wanted, MREMAP_MAYMOVE | MREMAP_FIXED, target)
                       : mremap(data, held, wanted, MREMAP_MAYMOVE);
        if (moved == MAP_FAILED) {
            if (target) {
                munmap(target, wanted);
            }
            throw std::bad_alloc();
        }
    }
    madvise(moved, newBytes, MADV_HUGEPAGE);
    return static_cast<char*>(moved);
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

void* ResizeLargeBuffer(void* data, std::size_t bytes, std::size_t newBytes) {
    if (!data) {
        return AllocateLargeBuffer(newBytes);
    }
    if (Mapped(bytes) && Mapped(newBytes)) {
        return Remap(static_cast<char*>(data), bytes, newBytes);
    }
    if (!Mapped(bytes) && !Mapped(newBytes)) {
        return ResizedOnTheHeap(data, newBytes);
    }
    // From the heap to a mapping or back: the smaller side is under a megabyte.
    void* resized = AllocateLargeBuffer(newBytes);
    std::memcpy(resized, data, std::min(bytes, newBytes));
    FreeLargeBuffer(data, bytes);
    return resized;
}

#else

void* AllocateLargeBuffer(std::size_t bytes) {
    return FromTheHeap(bytes);
}

void* ResizeLargeBuffer(void* data, std::size_t, std::size_t newBytes) {
    return ResizedOnTheHeap(data, newBytes);
}

void FreeLargeBuffer(void* data, std::size_t) noexcept {
    std::free(data);
}

#endif
