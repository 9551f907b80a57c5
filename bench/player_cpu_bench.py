#!/usr/bin/env python3
"""CPU of playing a recording through the host's audio player channel, against a floor.

    python3 bench/player_cpu_bench.py [--runs 7] [--seconds 10] [--program build/bin/bench_player_cpu]

Each round runs the floor (Qt's media player alone, nothing else in the process) and then the
channel form (the same playback behind "corvanta.ai/audio_player", with a "state" call every
250 ms through the messenger, as the recording pane polls), one after the other, so that both
see the same machine load. The file is a 16 kHz mono WAV made with sox, as voice recordings are.
Reports each form's median CPU as a percentage of one core, and their difference.
"""
import argparse
import os
import re
import statistics
import subprocess
import sys
import tempfile

LINE = re.compile(r"cpu_ms=([\d.]+) wall_ms=(\d+) polls=(\d+)")


def one_run(program, mode, path, seconds):
    done = subprocess.run([program, mode, path, str(seconds)], capture_output=True, text=True,
                          timeout=seconds + 60)
    match = LINE.search(done.stdout)
    if not match:
        sys.exit(f"{mode}: no figures; exit {done.returncode}\n{done.stdout}\n{done.stderr}")
    cpu, wall, polls = float(match.group(1)), int(match.group(2)), int(match.group(3))
    return 100.0 * cpu / wall, polls


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--seconds", type=int, default=10)
    parser.add_argument("--program", default="build/bin/bench_player_cpu")
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "recording.wav")
        subprocess.run(["sox", "-n", "-r", "16000", "-b", "16", "-c", "1", path, "synth",
                        str(args.seconds + 30), "pinknoise", "vol", "0.3"], check=True)
        floor, channel, polls = [], [], []
        for _ in range(args.runs):
            floor.append(one_run(args.program, "floor", path, args.seconds)[0])
            percent, count = one_run(args.program, "channel", path, args.seconds)
            channel.append(percent)
            polls.append(count)
    print("floor   (% of one core): " + " ".join(f"{p:.2f}" for p in floor))
    print("channel (% of one core): " + " ".join(f"{p:.2f}" for p in channel))
    f, c = statistics.median(floor), statistics.median(channel)
    print(f"median floor {f:.2f} %, channel {c:.2f} %, difference {c - f:+.2f} points, "
          f"ratio {c / f:.2f}; {statistics.median(polls):.0f} state calls per run")


if __name__ == "__main__":
    main()
