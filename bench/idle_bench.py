#!/usr/bin/env python3
"""Idle cost of the sign-in page and of the workspace against the floor program, interleaved
run by run.

    python3 bench/idle_bench.py [--build build] [--runs 10] [--platform offscreen] [--case unfocused]

Each run starts the program, waits until its page is drawn, lets it settle, then counts the
frames it swaps and the CPU time it uses over --window seconds while nothing happens. Cases:
  unfocused  the sign-in page as it opens, against the floor's one rectangle;
  focused    the e-mail field focused (its caret blinking), against the floor with one focused
             text field;
  workspace  the workspace opened by a stored session, its list of --recordings recordings
             drawn, against the floor's one rectangle; 60 s by default, four of its 15-second
             refresh cycles. The local cloud is started as startup_bench.py does (none may
             run on the build's compiled-in address); run inside scripts/with-test-session.sh.
"""
import argparse
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from probed_run import Program, Run, interleaved, median, spread  # noqa: E402
from workspace_cloud import BenchCloud, clear_session, store_session  # noqa: E402


def programs_for(case, build, compare=None, cloud=None):
    floor = os.path.join(build, "bin", "corvanta-floor")
    builds = {"corvanta-ai": build}
    if compare:
        builds = {f"corvanta-ai ({compare})": compare, **builds}
    if case == "workspace":
        programs = [Program("floor", [floor])]
        programs += [Program(f"{label}, workspace", [os.path.join(b, "bin", "corvanta-ai")], mark="recentRow",
                             prepare=lambda: store_session(cloud.sign_in())) for label, b in builds.items()]
        return programs
    if case == "unfocused":
        programs = [Program("floor", [floor])]
        programs += [Program(label, [os.path.join(b, "bin", "corvanta-ai")], mark="loginCanvas", prepare=clear_session)
                     for label, b in builds.items()]
        return programs
    programs = [Program("floor, focused field", [floor, "--field"], focus="floorField")]
    programs += [Program(f"{label}, e-mail field focused", [os.path.join(b, "bin", "corvanta-ai")], mark="loginCanvas",
                         focus="emailField", prepare=clear_session) for label, b in builds.items()]
    return programs


def measure(platform, settle_s, window_s):
    def one(program):
        run = Run(program, platform, frame_log=True)
        try:
            run.wait_for_page()
            time.sleep(settle_s)
            start_ns, start_cpu = time.monotonic_ns(), run.cpu_s()
            time.sleep(window_s)
            end_ns, end_cpu = time.monotonic_ns(), run.cpu_s()
            seconds = (end_ns - start_ns) / 1e9
            return {"frames": run.swaps_between(start_ns, end_ns), "cpu": 100 * (end_cpu - start_cpu) / seconds}
        finally:
            run.stop()
    return one


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build", help="build folder holding bin/corvanta-ai and bin/corvanta-floor")
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--platform", default="offscreen", help="Qt platform: offscreen, or xcb under xvfb-run")
    parser.add_argument("--case", choices=["unfocused", "focused", "workspace"], default="unfocused")
    parser.add_argument("--settle", type=float, default=3.0, help="seconds on the page before measuring")
    parser.add_argument("--window", type=float, help="seconds measured (default 20, the workspace 60)")
    parser.add_argument("--compare", metavar="BUILD", help="also measure the corvanta-ai of another build (say, before a change)")
    parser.add_argument("--recordings", type=int, default=100, help="the demo account's recordings (workspace)")
    args = parser.parse_args()
    if args.window is None:
        args.window = 60.0 if args.case == "workspace" else 20.0
    if args.case == "workspace":
        with BenchCloud(args.build, args.recordings) as cloud:
            run_bench(args, programs_for(args.case, args.build, args.compare, cloud))
    else:
        run_bench(args, programs_for(args.case, args.build, args.compare))


def run_bench(args, programs):
    results = interleaved(programs, args.runs, measure(args.platform, args.settle, args.window))
    print(f"{args.runs} interleaved runs, platform {args.platform}, {args.window:g} s measured after {args.settle:g} s")
    medians = {}
    for program in programs:
        frames = [r["frames"] for r in results[program.name]]
        cpu = [r["cpu"] for r in results[program.name]]
        medians[program.name] = (median(frames), median(cpu))
        print(f"{program.name}: frames swapped {spread(frames, '', 0)}; CPU {spread(cpu, ' % of a core', 2)}")
    floor_frames, floor_cpu = medians[programs[0].name]
    apps = programs[1:]

    def ratio(cpu):
        return f"x {cpu / floor_cpu:.2f}" if floor_cpu > 0 else "-"

    print()
    print("| measure | floor | " + " | ".join(f"{app.name} | ratio" for app in apps) + " |")
    print("|---|---|" + "---|---|" * len(apps))
    print(f"| frames swapped in {args.window:g} s | {floor_frames:g} | "
          + " | ".join(f"{medians[app.name][0]:g} | -" for app in apps) + " |")
    print(f"| CPU, % of a core | {floor_cpu:.2f} | "
          + " | ".join(f"{medians[app.name][1]:.2f} | {ratio(medians[app.name][1])}" for app in apps) + " |")


if __name__ == "__main__":
    main()
