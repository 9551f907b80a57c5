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
    args = parser.parse_args()

    pages = [PAGES[name] for name in args.pages.split(",")]
    floor = Program("floor", [os.path.join(args.build, "bin", "corvanta-floor")])
    apps = [Program(page.label, [os.path.join(args.build, "bin", "corvanta-ai")], mark=page.mark) for page in pages]
    prepare = {app.name: page.prepare for app, page in zip(apps, pages)}

    def run_for(program):
        if prepare.get(program.name):
            program.env = prepare[program.name]()
        return Run(program, args.platform)

    one = measure(run_for, args.settle)
    for program in [floor, *apps]:  # warm the file cache
        one(program)
    results = interleaved([floor, *apps], args.runs, one)

    def column(name, key):
        return [r[key] for r in results[name]]

    floor_first = column("floor", "first")
    floor_rss = column("floor", "rss")
    print(f"{args.runs} interleaved runs, platform {args.platform}")
    print(f"floor: first frame {spread(floor_first, ' ms')}; RSS {spread(floor_rss, ' MB')}")
    rows = []
    for key, app in zip(args.pages.split(","), apps):
        first, page, rss = (column(app.name, key) for key in ("first", "page", "rss"))
        print(f"corvanta-ai, {app.name}: first frame {spread(first, ' ms')}; page {spread(page, ' ms')}; "
              f"RSS {spread(rss, ' MB')}")
        first_label = "first frame" if len(apps) == 1 else f"first frame, {key} run"
        rows.append((f"{first_label} (ms)", median(floor_first), median(first)))
        rows.append((f"{app.name} (ms)", median(floor_first), median(page)))
        rows.append((f"RSS, {app.name} (MB)", median(floor_rss), median(rss)))
    print()
    print("| measure | floor | corvanta-ai | ratio |")
    print("|---|---|---|---|")
    for label, floor_value, value in rows:
        print(f"| {label} | {floor_value:.1f} | {value:.1f} | {ratio(value, floor_value)} |")


if __name__ == "__main__":
    main()
