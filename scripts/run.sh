#!/usr/bin/env bash
# Sets up, builds and starts the viewer on the given star list or view file
# (samples/nearby.str when none is given).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${PX_BUILD_DIR:-$root/build}"

bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target parallaxis

file="${1:-$root/samples/nearby.str}"
exec "$build/parallaxis" "$file"
