#!/usr/bin/env python3
"""Memory probe: peak (VmHWM) and settled (VmRSS once the program is idle) resident memory of
the viewer started on a star list, for one or more builds, runs alternating between builds.
Figures are min/median/max over the runs, in MB.

    bench/memory_probe.py [--runs N] [--list PATH] [--cpus 0,1] BUILD_DIR [BUILD_DIR ...]

Without --list it measures three lists: the bundled sample, an 81 440-star list (made as
startup_probe.py makes it) and a million-line list whose line i is line i mod 81 440 of that
list, the k-th repetition (k = i // 81 440) with its positions and distance scaled by
1 + 0.013 k and " ~k" after its name. Each run has a fresh profile and runs offscreen.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from startup_probe import ROOT, star_line, write_list  # noqa: E402

BASE_COUNT = 81440


def write_repeated(base, path, lines):
    with open(base, newline="") as source:
        rows = source.read().split("\r\n")[:BASE_COUNT]
    with open(path, "w", newline="") as out:
        for i in range(lines):
            k, row = divmod(i, BASE_COUNT)
            row = rows[row]
            scale = 1 + 0.013 * k
            name = row[11:41].rstrip() + " ~%d" % k
            position = tuple(float(row[77 + 9 * c:86 + 9 * c]) * scale for c in range(3))
            # star_line makes the galactic position from the equatorial one as the base did.
            out.write(star_line(row[:11].rstrip(), name, row[57], position))


def status(pid):
    figures = {}
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            key, _, value = line.partition(":")
            if key in ("VmHWM", "VmRSS"):
                figures[key] = int(value.split()[0]) / 1024.0
    return figures


def cpu_ticks(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def run_once(program, path, env, cpus):
    command = [program, path]
    if cpus:
        command = ["taskset", "-c", cpus] + command
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        # Settled: no CPU time taken for a second, after at least two seconds.
        start = time.monotonic()
        last, still = -1, 0
        while time.monotonic() - start < 120:
            time.sleep(0.25)
            if process.poll() is not None:
                raise SystemExit("%s ended early with status %d" % (program, process.returncode))
            ticks = cpu_ticks(process.pid)
            still = still + 1 if ticks == last else 0
            last = ticks
            if still >= 4 and time.monotonic() - start > 2:
                break
        figures = status(process.pid)
    finally:
        process.kill()
        process.wait()
    return figures["VmHWM"], figures["VmRSS"]


def spread(values):
    return "%.1f/%.1f/%.1f" % (min(values), statistics.median(values), max(values))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("builds", nargs="+")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--list", action="append")
    parser.add_argument("--cpus")
    args = parser.parse_args()

    work = tempfile.mkdtemp(prefix="px-memory-")
    try:
        lists = args.list
        if not lists:
            base = os.path.join(work, "stars81440.str")
            write_list(base, BASE_COUNT, 1600.0, BASE_COUNT)
            million = os.path.join(work, "repeated1000000.str")
            write_repeated(base, million, 1000000)
            lists = [os.path.join(ROOT, "samples", "nearby.str"), base, million]
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        print("%-24s %-28s %22s %22s" % ("list", "build", "peak MB min/med/max",
                                          "settled MB min/med/max"))
        for path in lists:
            peaks = {build: [] for build in args.builds}
            settled = {build: [] for build in args.builds}
            for _ in range(args.runs):
                for build in args.builds:
                    profile = tempfile.mkdtemp(dir=work)
                    env.update(XDG_CONFIG_HOME=os.path.join(profile, "config"),
                               XDG_DATA_HOME=os.path.join(profile, "data"))
                    peak, rss = run_once(os.path.join(build, "parallaxis"), path, env, args.cpus)
                    peaks[build].append(peak)
                    settled[build].append(rss)
            for build in args.builds:
                print("%-24s %-28s %22s %22s" % (os.path.basename(path)[:24], build[-28:],
                                                  spread(peaks[build]), spread(settled[build])))
            sys.stdout.flush()
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
