#include "platform/LargeBuffer.h"

#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#include <unistd.h>
#endif

namespace {

constexpr std::size_t kHeapStep = std::size_t{64} << 20;

}  // namespace

void PreferLargePagesForTheHeap() {
#if defined(__GLIBC__) && defined(MADV_HUGEPAGE)
    // Blocks up to the step come from the heap rather than from mappings of their own, and
    // what is freed stays for the next use instead of going back and being faulted in again.
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(kHeapStep / 2));
    mallopt(M_TOP_PAD, static_cast<int>(kHeapStep));
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(2 * kHeapStep));
    void* const before = sbrk(0);
    // One small block makes the heap take a whole step now, which is then advised.
    auto* const block = static_cast<volatile char*>(std::malloc(1 << 20));
    if (block) {
        block[0] = 0;  // a block never written could be left out altogether
    }
    void* const after = sbrk(0);
    if (before != reinterpret_cast<void*>(-1) && after > before) {
        AdviseLargeBuffer(before, static_cast<char*>(after) - static_cast<char*>(before));
    }
    std::free(const_cast<char*>(block));
#endif
}
