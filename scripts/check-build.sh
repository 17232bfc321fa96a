#!/usr/bin/env bash
# Configures and builds the checking build (clang, AddressSanitizer, UndefinedBehaviorSanitizer
# and the libFuzzer targets) in $PX_CHECK_BUILD_DIR (default build-check). Sourced by
# sanitize.sh and fuzz.sh.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
check_build="${PX_CHECK_BUILD_DIR:-$root/build-check}"

bash "$root/scripts/setup.sh" --checks
CC=clang CXX=clang++ cmake -S "$root" -B "$check_build" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPX_FUZZ=ON >/dev/null
cmake --build "$check_build" --parallel "$(nproc)"

# Leaks are reported only outside the system libraries named in the suppression file.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan-system-libraries.supp:print_suppressions=0"
