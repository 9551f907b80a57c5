#!/usr/bin/env python3
"""From the sign-in page's submit to the workspace's list drawn, and the memory once signed in,
against the floor program, interleaved run by run.

    python3 bench/signin_bench.py [--build build] [--runs 10] [--platform offscreen] [--recordings 100]

Starts the local cloud on the build's compiled-in address (none may run there) with the demo
account holding --recordings recordings. Each run of corvanta-ai starts with no stored session,
waits for the sign-in page, focuses the e-mail field and types the e-mail, Return (which moves on
to the password field), the password and Return (which submits), through the frame probe. It
reports the time from that last key to the first frame in which the recent-recordings list shows
its rows, and the resident memory once the workspace has been shown for --settle seconds; the
floor's first frame and memory are taken in the same rounds. Run inside
scripts/with-test-session.sh (the program keeps the session in its keyring).
"""
import argparse
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from probed_run import Program, Run, interleaved, median, spread  # noqa: E402
from workspace_cloud import DEMO_EMAIL, DEMO_PASSWORD, BenchCloud, clear_session  # noqa: E402


def measure(platform, settle_s):
    def one(program):
        run = Run(program, platform)
        try:
            first, page = run.wait_for_page()
            submit = run.keys_to_page_ms() if program.keys else None
            time.sleep(settle_s)
            return {"first": first, "page": page, "submit": submit, "rss": run.rss_mb()}
        finally:
            run.stop()
    return one


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build", help="build folder holding bin/corvanta-ai, bin/corvanta-floor "
                        "and bin/corvanta-localcloud")
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--platform", default="offscreen", help="Qt platform: offscreen, or xcb under xvfb-run")
    parser.add_argument("--settle", type=float, default=1.0, help="seconds on the workspace before reading memory")
    parser.add_argument("--recordings", type=int, default=100)
    parser.add_argument("--compare", metavar="BUILD", help="also measure the corvanta-ai of another build (say, before a change)")
    args = parser.parse_args()

    builds = {"corvanta-ai": args.build}
    if args.compare:
        builds = {f"corvanta-ai ({args.compare})": args.compare, **builds}
    floor = Program("floor", [os.path.join(args.build, "bin", "corvanta-floor")])
    apps = [Program(label, [os.path.join(build, "bin", "corvanta-ai")], mark="loginCanvas,recentRow",
                    focus="emailField", keys=f"{DEMO_EMAIL}\n{DEMO_PASSWORD}\n", prepare=clear_session)
            for label, build in builds.items()]
    programs = [floor, *apps]
    one = measure(args.platform, args.settle)
    with BenchCloud(args.build, args.recordings):
        for program in programs:  # warm the file cache
            one(program)
        results = interleaved(programs, args.runs, one)

    def column(program, key):
        return [r[key] for r in results[program.name]]

    print(f"{args.runs} interleaved runs, platform {args.platform}, {args.recordings} recordings")
    print(f"floor: first frame {spread(column(floor, 'first'), ' ms')}; RSS {spread(column(floor, 'rss'), ' MB')}")
    for app in apps:
        print(f"{app.name}: submit to list drawn {spread(column(app, 'submit'), ' ms')}; "
              f"exec to list drawn {spread(column(app, 'page'), ' ms')}; RSS {spread(column(app, 'rss'), ' MB')}")
    floor_rss = median(column(floor, "rss"))
    print()
    print("| measure | floor | " + " | ".join(f"{app.name} | ratio" for app in apps) + " |")
    print("|---|---|" + "---|---|" * len(apps))
    print("| submit to list drawn (ms) | - | "
          + " | ".join(f"{median(column(app, 'submit')):.1f} | -" for app in apps) + " |")
    print(f"| RSS signed in (MB) | {floor_rss:.1f} | "
          + " | ".join(f"{median(column(app, 'rss')):.1f} | x {median(column(app, 'rss')) / floor_rss:.2f}"
                       for app in apps) + " |")


if __name__ == "__main__":
    main()
