#pragma once

#include <cstddef>
#include <optional>

namespace px {

// The address space the process may take, when a limit (RLIMIT_AS) is in force.
std::optional<std::size_t> AddressSpaceLimit();

// While a limit is in force, threads allocate from the one heap the process starts with rather
// than each reserving a heap of its own (64 MB of address space a thread in glibc), so that the
// room the program needs does not grow with the number of threads. Without a limit nothing
// changes. Called first thing in a run, and again before a pool makes its threads.
void ShareOneHeapUnderAddressLimit();

// The pool threads a run wants, kept under a limit to one for every 64 MB of it.
int PoolThreadsWithinAddressLimit(int wanted);

}  // namespace px
