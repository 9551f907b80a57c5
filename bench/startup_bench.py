#!/usr/bin/env python3
"""Start-up of corvanta-ai against the floor program, interleaved run by run.

    python3 bench/startup_bench.py [--build build] [--runs 12] [--platform offscreen] [--pages sign-in]

Each round starts the floor (one rectangle in a 1560 x 980 window), then corvanta-ai once per
page asked for, and reports medians and ratios of: exec to the first frame; exec to the frame in
which the page first appears (against the floor's first frame); and the resident memory once the
page has been shown for --settle seconds.

A page is known by the objectName of an item that is drawn only when it is shown. To measure
another one, add it to PAGES; `prepare`, when given, runs before every start of corvanta-ai
and answers extra environment variables for it (for instance a stored session).
"""
import argparse
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from probed_run import Program, Run, interleaved, median, spread  # noqa: E402


class Page:
    def __init__(self, label, mark, prepare=None):
        self.label = label
        self.mark = mark
        self.prepare = prepare


PAGES = {
    # With no session stored: the release gate, then the sign-in page.
    "sign-in": Page("sign-in page drawn", "loginCanvas"),
}


def measure(run_for, settle_s):
    def one(program):
        run = run_for(program)
        try:
            first, page = run.wait_for_page()
            time.sleep(settle_s)
            return {"first": first, "page": page, "rss": run.rss_mb()}
        finally:
            run.stop()
    return one


def ratio(value, floor):
    return f"x {value / floor:.2f}" if floor > 0 else "-"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build", help="build folder holding bin/corvanta-ai and bin/corvanta-floor")
    parser.add_argument("--runs", type=int, default=12)
    parser.add_argument("--platform", default="offscreen", help="Qt platform: offscreen, or xcb under xvfb-run")
    parser.add_argument("--pages", default=",".join(PAGES), help="comma-separated: " + ", ".join(PAGES))
    parser.add_argument("--settle", type=float, default=1.0, help="seconds on the page before reading memory")
    parser.add_argument("--compare", metavar="BUILD", help="also measure the corvanta-ai of another build (say, before a change)")
    args = parser.parse_args()

    builds = {"corvanta-ai": args.build}
    if args.compare:
        builds = {f"corvanta-ai ({args.compare})": args.compare, **builds}
    floor = Program("floor", [os.path.join(args.build, "bin", "corvanta-floor")])
    apps = {}  # (page key, build label) -> Program
    for key in args.pages.split(","):
        page = PAGES[key]
        for label, build in builds.items():
            apps[key, label] = Program(f"{label}, {page.label}", [os.path.join(build, "bin", "corvanta-ai")],
                                       mark=page.mark)

    def run_for(program):
        for (key, _), app in apps.items():
            if app is program and PAGES[key].prepare:
                program.env = PAGES[key].prepare()
        return Run(program, args.platform)

    one = measure(run_for, args.settle)
    programs = [floor, *apps.values()]
    for program in programs:  # warm the file cache
        one(program)
    results = interleaved(programs, args.runs, one)

    def column(program, measure_key):
        return [r[measure_key] for r in results[program.name]]

    print(f"{args.runs} interleaved runs, platform {args.platform}")
    for program in programs:
        first, page, rss = (column(program, k) for k in ("first", "page", "rss"))
        print(f"{program.name}: first frame {spread(first, ' ms')}; page {spread(page, ' ms')}; RSS {spread(rss, ' MB')}")
    print()
    print("| measure | floor | " + " | ".join(f"{label} | ratio" for label in builds) + " |")
    print("|---|---|" + "---|---|" * len(builds))
    floor_first = median(column(floor, "first"))
    floor_rss = median(column(floor, "rss"))
    for key in args.pages.split(","):
        page = PAGES[key]
        rows = (("first frame (ms)", "first", floor_first), (f"{page.label} (ms)", "page", floor_first),
                (f"RSS, {page.label} (MB)", "rss", floor_rss))
        for label, measure_key, floor_value in rows:
            cells = []
            for build_label in builds:
                value = median(column(apps[key, build_label], measure_key))
                cells.append(f"{value:.1f} | {ratio(value, floor_value)}")
            print(f"| {label} | {floor_value:.1f} | " + " | ".join(cells) + " |")

if __name__ == "__main__":
    main()
