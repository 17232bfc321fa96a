#!/usr/bin/env python3
"""Start-up probe: time from process start to the end of the first painted frame (the whole
window flushed and drawn by the X server), and peak resident memory, of the viewer on star
lists of several sizes, against a bare Qt main window of the same size (the baseline), in one
X server, runs alternating. Times are min/median/max over the runs; the ratio is of medians.

    bench/startup_probe.py [--build BUILD_DIR] [--runs N]

Starts an X server of its own (Xvfb) when no display is set. Star lists are generated (the bundled
sample is used as it is); the profile and data folders are fresh for the run.
"""

import argparse
import math
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CLASSES = "OBAFGKMX"


def star_line(ident, name, letter, position):
    # Fixed columns: identifier, name from column 12, class letter at 58, then the
    # equatorial and galactic positions from column 78, "%9.3f" each.
    distance = math.sqrt(sum(v * v for v in position))
    line = ident.ljust(11)[:11] + name.ljust(30)[:30] + "".ljust(16)
    line += letter + ("%9.3f ly" % distance).ljust(19)[:19]
    galactic = (position[1], -position[0], position[2])
    line += "".join("%9.3f" % v for v in position + galactic)
    return line + "\r\n"


def write_list(path, count, radius, seed):
    rng = random.Random(seed)
    with open(path, "w", newline="") as out:
        out.write(star_line("", "Sol", "G", (0.0, 0.0, 0.0)))
        for i in range(1, count):
            # Uniform in a ball, so that the list looks like a neighbourhood.
            while True:
                p = tuple(rng.uniform(-radius, radius) for _ in range(3))
                if sum(v * v for v in p) <= radius * radius:
                    break
            out.write(star_line("HIP %d" % i, "HIP %d" % i, rng.choice(CLASSES), p))


def start_server():
    # An X server of our own on a display no one else picked, so that other programs starting
    # and stopping servers cannot take it away mid-run.
    for number in range(170 + os.getpid() % 500, 1000):
        if os.path.exists("/tmp/.X11-unix/X%d" % number) or os.path.exists("/tmp/.X%d-lock" % number):
            continue
        server = subprocess.Popen(["Xvfb", ":%d" % number, "-screen", "0", "1920x1200x24",
                                   "-nolisten", "tcp", "-noreset"], stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL)
        for _ in range(100):
            ready = subprocess.call(["xwininfo", "-root", "-display", ":%d" % number],
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            if ready == 0:
                os.environ["DISPLAY"] = ":%d" % number
                return server
            if server.poll() is not None:
                break
            time.sleep(0.05)
        server.kill()
        server.wait()
    raise SystemExit("no X server could be started")


def run_once(command, env):
    with tempfile.TemporaryFile() as errors:
        start = time.perf_counter()
        process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=errors)
        _, status, usage = os.wait4(process.pid, 0)
        elapsed = time.perf_counter() - start
        if status != 0:
            errors.seek(0)
            sys.stderr.write(errors.read().decode(errors="replace"))
            raise SystemExit("%s ended with status %d" % (command[0], status))
    return elapsed, usage.ru_maxrss / 1024.0  # seconds, MB


def spread(times):
    return "%.3f/%.3f/%.3f" % (min(times), statistics.median(times), max(times))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--runs", type=int, default=7)
    args = parser.parse_args()

    server = None
    if not os.environ.get("DISPLAY"):
        server = start_server()

    program = os.path.join(args.build, "parallaxis")
    baseline = [os.path.join(args.build, "parallaxis_bench"), "--baseline-window"]
    work = tempfile.mkdtemp(prefix="px-probe-")
    try:
        lists = [("bundled sample (111)", os.path.join(ROOT, "samples", "nearby.str"))]
        for count, radius in ((553, 50.0), (32767, 1500.0), (81440, 1600.0)):
            path = os.path.join(work, "stars%d.str" % count)
            write_list(path, count, radius, count)
            lists.append(("%d stars" % count, path))

        env = dict(os.environ)
        env.pop("QT_QPA_PLATFORM", None)
        env.update(XDG_CONFIG_HOME=os.path.join(work, "config"),
                   XDG_DATA_HOME=os.path.join(work, "data"),
                   PARALLAXIS_EXIT_AFTER_FIRST_PAINT="1")
        # A first run writes the file types; later starts find them as they are.
        run_once([program, lists[0][1]], env)

        print("%-22s %20s %20s %6s %8s %9s %8s" % ("list", "base s min/med/max",
                                                    "viewer s min/med/max", "ratio", "base MB",
                                                    "viewer MB", "extra MB"))
        for label, path in lists:
            base_t, base_m, view_t, view_m = [], [], [], []
            for _ in range(args.runs):
                t, m = run_once(baseline, env)
                base_t.append(t)
                base_m.append(m)
                t, m = run_once([program, path], env)
                view_t.append(t)
                view_m.append(m)
            bm, vm = statistics.median(base_m), statistics.median(view_m)
            print("%-22s %20s %20s %6.2f %8.1f %9.1f %8.1f" % (
                label, spread(base_t), spread(view_t),
                statistics.median(view_t) / statistics.median(base_t), bm, vm, vm - bm))
    finally:
        shutil.rmtree(work, ignore_errors=True)
        if server:
            server.terminate()
            server.wait()


if __name__ == "__main__":
    main()
