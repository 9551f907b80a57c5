#!/usr/bin/env python3
"""Time from starting corvanta-ai to the first frame of its window, over several runs.

    python3 bench/startup_bench.py [--runs 10] [--program build/bin/corvanta-ai] [--platform offscreen]

The program's first-frame probe (turned on only by CORVANTA_FIRST_FRAME_REPORT) prints the
CLOCK_MONOTONIC time of the first swapped frame; this script takes the same clock just before
starting the process, so the figure covers exec, library loading, QML and the first render.
"""
import argparse
import os
import re
import statistics
import subprocess
import sys
import time

LINE = re.compile(r"first-frame monotonic_ns=(\d+)")


def one_run(program, platform):
    env = dict(os.environ)
    env["QT_QPA_PLATFORM"] = platform
    env["CORVANTA_FIRST_FRAME_REPORT"] = "1"
    env["CORVANTA_QUIT_AFTER_FIRST_FRAME"] = "1"
    start = time.monotonic_ns()
    done = subprocess.run([program], env=env, capture_output=True, text=True, timeout=60)
    match = LINE.search(done.stdout)
    if not match:
        sys.exit(f"no first-frame line; exit {done.returncode}\n{done.stdout}\n{done.stderr}")
    return (int(match.group(1)) - start) / 1e6


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--program", default="build/bin/corvanta-ai")
    parser.add_argument("--platform", default="offscreen")
    args = parser.parse_args()
    one_run(args.program, args.platform)  # warm the file cache
    times = [one_run(args.program, args.platform) for _ in range(args.runs)]
    print("first frame after exec (ms): " + " ".join(f"{t:.1f}" for t in times))
    print(f"median {statistics.median(times):.1f} ms, min {min(times):.1f} ms, max {max(times):.1f} ms")


if __name__ == "__main__":
    main()
