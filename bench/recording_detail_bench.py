#!/usr/bin/env python3
"""The recording pane in the whole program: click to audio ready, CPU while playing and idle.

    bash scripts/with-test-session.sh python3 bench/recording_detail_bench.py \\
        [--runs 5] [--seconds 10] [--clicks 6] [--build build]

Each round runs, one after the other so that all see the same machine load:
  - the floor of playing: Qt's media player alone playing the same demo recording
    (bench_player_cpu floor);
  - the pane (bench_recording_detail pane): the demo user signed in through the real window,
    channels and application library against a local cloud on this machine, CLICKS clicks
    between two recordings timed to their audio ready, then the process's CPU while a
    recording plays and while the pane shows it paused;
  - the floor of idle: a process with a still Qt Quick window of the same size.
CPU is user + system time of all threads over wall time, as a percentage of one core.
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
FLOOR = re.compile(r"cpu_ms=([\d.]+) wall_ms=(\d+)")


def run(command, pattern, timeout, env):
    done = subprocess.run(command, capture_output=True, text=True, timeout=timeout, env=env)
    match = pattern.search(done.stdout)
    if not match:
        sys.exit(f"{command[0]}: no figures; exit {done.returncode}\n{done.stdout}\n{done.stderr[-2000:]}")
    return match


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--seconds", type=int, default=10)
    parser.add_argument("--clicks", type=int, default=6)
    parser.add_argument("--build", default="build")
    args = parser.parse_args()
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
