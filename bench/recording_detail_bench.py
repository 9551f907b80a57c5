#!/usr/bin/env python3
"""The recording pane in the whole program: click to audio ready, CPU while playing and idle;
and, with --large-result, how the pane takes a very large AI result.

    bash scripts/with-test-session.sh python3 bench/recording_detail_bench.py \\
        [--runs 5] [--seconds 10] [--clicks 6] [--build build]
    bash scripts/with-test-session.sh python3 bench/recording_detail_bench.py \\
        --large-result 1500,10000,40000 [--runs 5] [--build build] [--compare OTHER-BUILD] [--content-type T]

Each round runs, one after the other so that all see the same machine load:
  - the floor of playing: Qt's media player alone playing the same demo recording
    (bench_player_cpu floor);
  - the pane (bench_recording_detail pane): the demo user signed in through the real window,
    channels and application library against a local cloud on this machine, CLICKS clicks
    between two recordings timed to their audio ready, then the process's CPU while a
    recording plays and while the pane shows it paused;
  - the floor of idle: a process with a still Qt Quick window of the same size.
CPU is user + system time of all threads over wall time, as a percentage of one core.

--large-result runs bench_recording_detail large-result for each transcript length (and, with
--compare, the same program of another build in turn with it, e.g. one built before a change), and
prints the medians: the result answered, in the pane's models and drawn, after the request went
out; the longest gap of the window thread's event loop meanwhile (and the longest of all runs); the
same body parsed and read alone.
"""
import argparse
import json
import os
import re
import statistics
import subprocess
import sys

PANE = re.compile(r"click_ms=([\d,]+) playing_cpu_ms=([\d.]+) playing_wall_ms=(\d+) "
                  r"idle_cpu_ms=([\d.]+) idle_wall_ms=(\d+)")
IDLE = re.compile(r"idle_cpu_ms=([\d.]+) idle_wall_ms=(\d+)")
LARGE = re.compile(r"segments=(\d+) body_bytes=(\d+) answered_ms=(\d+) in_models_ms=(\d+) drawn_ms=(\d+) "
                   r"longest_gap_ms=(\d+) parse_ms=(\d+) read_ms=(\d+) free_json_ms=(\d+)")
LARGE_FIELDS = ("answered", "in models", "drawn", "longest gap", "parse alone", "read alone", "free JSON alone")
FLOOR = re.compile(r"cpu_ms=([\d.]+) wall_ms=(\d+)")


def run(command, pattern, timeout, env):
    done = subprocess.run(command, capture_output=True, text=True, timeout=timeout, env=env)
    match = pattern.search(done.stdout)
    if not match:
        sys.exit(f"{command[0]}: no figures; exit {done.returncode}\n{done.stdout}\n{done.stderr[-2000:]}")
    return match


def large_result(args):
    builds = [os.path.abspath(args.build)] + ([os.path.abspath(args.compare)] if args.compare else [])
    lengths = [int(n) for n in args.large_result.split(",")]
    figures = {(b, n): [] for b in builds for n in lengths}
    body_bytes = {}
    for _ in range(args.runs):
        for n in lengths:
            for build in builds:
                env = dict(os.environ, CORVANTA_BUILD_DIR=build)
                command = [os.path.join(build, "bin/bench_recording_detail"), "large-result", str(n)]
                if args.content_type:
                    command.append(args.content_type)
                m = run(command, LARGE, 600, env)
                body_bytes[n] = int(m.group(2))
                figures[(build, n)].append([int(m.group(i)) for i in range(3, 10)])
    for n in lengths:
        print(f"{n} sentences, {body_bytes[n]:,} bytes of JSON:")
        for build in builds:
            runs = figures[(build, n)]
            medians = [statistics.median(run[i] for run in runs) for i in range(len(LARGE_FIELDS))]
            print(f"  {build}: " + ", ".join(f"{name} {value:.0f} ms" for name, value in zip(LARGE_FIELDS, medians))
                  + f"; longest gap of all runs {max(run[3] for run in runs)} ms")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--seconds", type=int, default=10)
    parser.add_argument("--clicks", type=int, default=6)
    parser.add_argument("--build", default="build")
    parser.add_argument("--large-result", help="comma-separated transcript lengths")
    parser.add_argument("--compare", help="another build measured in turn (--large-result)")
    parser.add_argument("--content-type", help="how the server labels the answer (--large-result)")
    args = parser.parse_args()
    if args.large_result:
        large_result(args)
        return
    build = os.path.abspath(args.build)
    env = dict(os.environ, CORVANTA_BUILD_DIR=build,
               CORVANTA_APP_LIBRARY=os.path.join(build, "lib/corvanta/libcorvanta-app.so"))
    demo = os.path.join(build, "localcloud/demo/demo-data")
    with open(os.path.join(demo, "demo.json")) as file:
        recordings = json.load(file)["recordings"]
    # The pane plays the list's first recording (the newest day's earliest); the floor plays it too.
    first = min((r for r in recordings if r["recordedDaysAgo"] == min(x["recordedDaysAgo"] for x in recordings)),
                key=lambda r: r["recordedTime"])
    audio = os.path.join(demo, first["audioPath"])

    floor_play, playing, floor_idle, idle, clicks = [], [], [], [], []
    for _ in range(args.runs):
        m = run([os.path.join(build, "bin/bench_player_cpu"), "floor", audio, str(args.seconds)], FLOOR, 120, env)
        floor_play.append(100.0 * float(m.group(1)) / int(m.group(2)))
        m = run([os.path.join(build, "bin/bench_recording_detail"), "pane", str(args.seconds), str(args.clicks)],
                PANE, 300, env)
        clicks += [int(c) for c in m.group(1).split(",")]
        playing.append(100.0 * float(m.group(2)) / int(m.group(3)))
        idle.append(100.0 * float(m.group(4)) / int(m.group(5)))
        m = run([os.path.join(build, "bin/bench_recording_detail"), "idle-window", str(args.seconds)], IDLE, 120, env)
        floor_idle.append(100.0 * float(m.group(1)) / int(m.group(2)))

    def line(name, values):
        return f"{name:<28}" + " ".join(f"{v:.2f}" for v in values)
    print(line("floor playing (% core):", floor_play))
    print(line("pane playing (% core):", playing))
    print(line("floor idle window (% core):", floor_idle))
    print(line("pane idle (% core):", idle))
    fp, p, fi, i = (statistics.median(v) for v in (floor_play, playing, floor_idle, idle))
    print(f"median playing {p:.2f} % (floor {fp:.2f} %, ratio {p / fp:.2f}); "
          f"idle {i:.2f} % (floor {fi:.2f} %, ratio {i / fi if fi else float('inf'):.2f})")
    print(f"click to audio ready: median {statistics.median(clicks):.0f} ms, "
          f"range {min(clicks)}-{max(clicks)} ms over {len(clicks)} clicks")


if __name__ == "__main__":
    main()
