/*
 * Reads the process's RLIMIT_AS soft limit and treats no limit, or a failed query, as unlimited.
 * When a limit is in force, glibc is told to keep a single malloc arena, and pool threads are
 * capped at one for every 64 MB of the limit.
 */
#include "platform/AddressLimit.h"

#include <sys/resource.h>

#include <algorithm>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace px {

namespace {

constexpr std::size_t kLimitPerPoolThread = std::size_t{64} << 20;

}  // namespace

std::optional<std::size_t> AddressSpaceLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(limit.rlim_cur);
}

void ShareOneHeapUnderAddressLimit() {
#if defined(__GLIBC__) && defined(M_ARENA_MAX)
    if (AddressSpaceLimit()) {
        mallopt(M_ARENA_MAX, 1);
    }
#endif
}

int PoolThreadsWithinAddressLimit(int wanted) {
    const std::optional<std::size_t> limit = AddressSpaceLimit();
    if (!limit) {
        return wanted;
    }
    // A 256 MB limit gives room for 4, so asking for 8 threads yields 4; room never drops below 1,
    // even under a 64 MB limit.
    const std::size_t room = std::max<std::size_t>(1, *limit / kLimitPerPoolThread);
    return static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(wanted), room));
}

}  // namespace px
