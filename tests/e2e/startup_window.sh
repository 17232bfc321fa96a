#!/usr/bin/env bash
# Starts the real program under Xvfb on the shipped star list, grabs its main window and checks
# that the map shows stars in their class colours on the black background, with the toolbars
# above and below it; then ends further runs with SIGTERM, with and without a modal window up,
# and checks they shut down normally.
# Usage: startup_window.sh <path-to-parallaxis> <source-dir>
set -euo pipefail
program="$1"
source_dir="$2"
stars="$source_dir/samples/nearby.str"

work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Waits until the program under `timeout` catches SIGTERM (bit 15 of its caught-signal mask),
# then a moment more for its window or dialog, so a loaded machine cannot make the stop early.
wait_for_handler() {
    for _ in $(seq 200); do
        child=$(pgrep -P "$1" | head -n 1 || true)
        mask=$(awk '/^SigCgt:/ {print $2}' "/proc/${child:-0}/status" 2>/dev/null || true)
        [ -n "$mask" ] && (( (16#$mask >> 14) & 1 )) && break
        sleep 0.1
    done
    sleep 2
}

# A screen large enough that the part of the flat map around the origin is in the window.
Xvfb -displayfd 3 -screen 0 3000x3000x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n 1 "$work/display")"
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" HOME="$work/home"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM

# First run: the program grabs its own window after start-up and ends itself.
shot="$work/window.ppm"
status=0
PX_TEST_SCREENSHOT="4000:$shot" timeout 60 "$program" "$stars" >"$work/run1.log" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "first run ended with status $status: $(cat "$work/run1.log")"
[ -s "$shot" ] || fail "no picture of the window"

# The picture: "P6", "width height", "255", then three bytes per pixel.
read -r width height < <(head -n 2 "$shot" | tail -n 1)
header=$(head -n 3 "$shot" | wc -c)
[ "$width" -ge 800 ] && [ "$height" -ge 600 ] || fail "window only ${width}x${height}"

tail -c +"$((header + 1))" "$shot" | od -An -v -tu1 -w3 |
    awk -v w="$width" -v h="$height" '
    {
        y = int((NR - 1) / w)
        r = $1; g = $2; b = $3
        if (y < 40 || y >= h - 40) {
            edge++
            if (r >= 160 && g >= 160 && b >= 160) light++
            next
        }
        middle++
        if (r == 0 && g == 0 && b == 0) { black++; next }
        if (r == 0 && g == 255 && b == 0) next            # the axes
        if (r >= 80 && g < r / 2 && b < r / 2) red++       # class M and K pictures
        if (r >= 80 && g >= 80 && b < r / 2 && b < g / 2) yellow++   # class G and K
    }
    END {
        printf "middle %d black %d red %d yellow %d edge %d light %d\n", middle, black, red, yellow, edge, light
        if (black < middle / 2) { print "FAIL: the map is not mostly background"; exit 1 }
        if (red < 50) { print "FAIL: too few red star pixels"; exit 1 }
        if (yellow < 10) { print "FAIL: too few yellow star pixels"; exit 1 }
        if (light < edge * 0.6) { print "FAIL: no toolbars around the map"; exit 1 }
    }' || fail "the window does not look right"

# Second run: SIGTERM ends it the normal way, which writes the recent-file list.
rm -f "$XDG_CONFIG_HOME/Larkspire/Parallaxis.conf"
timeout 60 "$program" "$stars" >"$work/run2.log" 2>&1 &
run_pid=$!
wait_for_handler "$run_pid"
kill -TERM "$run_pid"
status=0
wait "$run_pid" || status=$?
[ "$status" -eq 0 ] || fail "SIGTERM run ended with status $status: $(cat "$work/run2.log")"
grep -q "nearby.str" "$XDG_CONFIG_HOME/Larkspire/Parallaxis.conf" ||
    fail "the recent-file list was not written at exit"
# A stop asked for while a modal window is up (the start-up Open dialog, the message for a
# missing file) closes it as Cancel and ends the program, writing the recent-file list.
for args in "" "$work/missing.str"; do
    rm -f "$XDG_CONFIG_HOME/Larkspire/Parallaxis.conf"
    mkdir -p "$XDG_CONFIG_HOME/Larkspire"
    printf '[Recent%%20File%%20List]\nFile1=%s\n' "$stars" >"$XDG_CONFIG_HOME/Larkspire/Parallaxis.conf"
    # shellcheck disable=SC2086
    timeout 60 "$program" $args >"$work/run3.log" 2>&1 &
    run_pid=$!
    wait_for_handler "$run_pid"
    kill -TERM "$run_pid"
    status=0
    wait "$run_pid" || status=$?
    [ "$status" -le 1 ] || fail "SIGTERM under a modal window (args '$args') ended with $status"
    grep -q "nearby.str" "$XDG_CONFIG_HOME/Larkspire/Parallaxis.conf" ||
        fail "the recent-file list was lost (args '$args')"
done
echo "PASS"
