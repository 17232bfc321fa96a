#!/usr/bin/env bash
# Runs every fuzz target for a bounded time each (seconds, default 60) from its seed corpus in
# tests/fuzz/corpus. A crash, a leak, a failed invariant or an input that takes more than 10 s
# fails the run; the input is kept in build-check/fuzz/artifacts.
set -euo pipefail
seconds="${1:-60}"
source "$(dirname "$0")/check-build.sh"

work="$check_build/fuzz"
mkdir -p "$work/artifacts"
export QT_QPA_PLATFORM=offscreen
status=0
for program in "$check_build"/tests/fuzz/fuzz_*; do
  [ -f "$program" ] && [ -x "$program" ] || continue
  name="$(basename "$program")"
  name="${name#fuzz_}"
  corpus="$work/corpus/$name"
  mkdir -p "$corpus"
  log="$work/$name.log"
  if "$program" "$corpus" "$root/tests/fuzz/corpus/$name" \
      -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -max_len=4096 \
      -print_final_stats=1 -artifact_prefix="$work/artifacts/$name-" >"$log" 2>&1; then
    result="ok"
  else
    result="FAILED"
    status=1
    tail -n 40 "$log"
  fi
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)"
  echo "fuzz $name: $result, ${runs:-0} executions in ${seconds} s"
done
exit $status
