#!/usr/bin/env python3
"""Start-up of corvanta-ai against the floor program, interleaved run by run.

    python3 bench/startup_bench.py [--build build] [--runs 12] [--platform offscreen] [--pages sign-in]
                                   [--pages workspace [--recordings 100]]

Each round starts the floor (one rectangle in a 1560 x 980 window), then corvanta-ai once per
page asked for, and reports medians and ratios of: exec to the first frame; exec to the frame in
which the page first appears (against the floor's first frame); and the resident memory once the
page has been shown for --settle seconds.

A page is known by the objectName of an item that is drawn only when it is shown. To measure
another one, add it to PAGES; its `prepare` runs before every start of corvanta-ai
and answers extra environment variables for it (for instance a stored session).

The workspace page is opened by a stored session: this script starts the local cloud on the
build's compiled-in address (none may be running there) with the demo account holding
--recordings recordings, and stores a fresh session of it before each start. Run it inside
scripts/with-test-session.sh, and measure the sign-in page in a run of its own, with no local
cloud, as its figures are the program's own only when the gate's call is refused at once.
"""
import argparse
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from probed_run import Program, Run, interleaved, median, spread  # noqa: E402
from workspace_cloud import BenchCloud, clear_session, store_session  # noqa: E402


class Page:
    """prepare(cloud) readies each start of the program and answers extra environment variables."""

    def __init__(self, label, mark, prepare, needs_cloud=False):
        self.label = label
        self.mark = mark
        self.prepare = prepare
        self.needs_cloud = needs_cloud


def no_session(_cloud):
    clear_session()
    return {}


def stored_session(cloud):
    store_session(cloud.sign_in())
    return {}


PAGES = {
    # With no session stored: the release gate, then the sign-in page.
    "sign-in": Page("sign-in page drawn", "loginCanvas", no_session),
    # With a session stored: the workspace, drawn once its recent-recordings list shows rows.
    "workspace": Page("workspace drawn", "recentRow", stored_session, needs_cloud=True),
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
    parser.add_argument("--pages", default="sign-in", help="comma-separated: " + ", ".join(PAGES))
    parser.add_argument("--settle", type=float, default=1.0, help="seconds on the page before reading memory")
    parser.add_argument("--compare", metavar="BUILD", help="also measure the corvanta-ai of another build (say, before a change)")
    parser.add_argument("--recordings", type=int, default=100, help="the demo account's recordings for the workspace")
    args = parser.parse_args()
    keys = args.pages.split(",")
    if any(PAGES[key].needs_cloud for key in keys):
        with BenchCloud(args.build, args.recordings) as cloud:
            run_bench(args, keys, cloud)
    else:
        run_bench(args, keys, None)


def run_bench(args, keys, cloud):
    builds = {"corvanta-ai": args.build}
    if args.compare:
        builds = {f"corvanta-ai ({args.compare})": args.compare, **builds}
    floor = Program("floor", [os.path.join(args.build, "bin", "corvanta-floor")])
    apps = {}  # (page key, build label) -> Program
    for key in keys:
        page = PAGES[key]
        for label, build in builds.items():
            apps[key, label] = Program(f"{label}, {page.label}", [os.path.join(build, "bin", "corvanta-ai")],
                                       mark=page.mark, prepare=lambda page=page: page.prepare(cloud))

    one = measure(lambda program: Run(program, args.platform), args.settle)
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
    for key in keys:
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
