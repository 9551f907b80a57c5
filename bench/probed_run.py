"""Start a Qt Quick program (corvanta-ai or the floor) with the frame probe and observe it from outside.

The probe, a library of the build preloaded into the program (neither program carries it), prints
CLOCK_MONOTONIC times of swapped frames; this side takes the same clock just before starting the
process, reads the process's memory and CPU time from /proc, and ends it.
"""
import os
import re
import signal
import statistics
import subprocess
import threading
import time

FIRST_FRAME = re.compile(r"^first-frame monotonic_ns=(\d+)")
MARK = re.compile(r"^frame-mark name=(\S+) monotonic_ns=(\d+)")
KEYS_SENT = re.compile(r"^keys-sent monotonic_ns=(\d+)")
SWAPPED = re.compile(r"^frame-swapped monotonic_ns=(\d+)")
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")


def frame_probe_for(program_path):
    """The probe library of the build a program belongs to (bin/X beside lib/)."""
    build = os.path.dirname(os.path.dirname(os.path.abspath(program_path)))
    return os.path.join(build, "lib", "libcorvanta-frame-probe.so")


class Program:
    """How to start one side of a comparison: its command line and the probe's settings.

    mark: objectName of the item whose first drawn frame counts as "the page drawn"; none means
    the first frame. Several, comma-separated, are waited for in turn; the last is the page.
    focus: objectName of the item to focus once the first marked frame is drawn; keys: text
    then typed into it (a newline is Return). prepare: called before every start (say, to store
    a session); answers extra environment variables.
    """

    def __init__(self, name, argv, mark=None, focus=None, keys=None, env=None, prepare=None):
        self.name = name
        self.argv = argv
        self.mark = mark
        self.focus = focus
        self.keys = keys
        self.env = env or {}
        self.prepare = prepare

    def last_mark(self):
        return self.mark.split(",")[-1] if self.mark else None


class Run:
    """One started program; its stdout is read on a thread so that it never blocks."""

    def __init__(self, program, platform, frame_log=False):
        env = dict(os.environ)
        env["QT_QPA_PLATFORM"] = platform
        probe = frame_probe_for(program.argv[0])
        # A build from before the probe was a library of its own has it in the program.
        if os.path.exists(probe):
            env["LD_PRELOAD"] = " ".join(filter(None, [env.get("LD_PRELOAD"), probe]))
        env["CORVANTA_FIRST_FRAME_REPORT"] = "1"
        if program.mark:
            env["CORVANTA_FRAME_MARK"] = program.mark
        if program.focus:
            env["CORVANTA_FOCUS_ITEM"] = program.focus
        if program.keys:
            env["CORVANTA_KEYS"] = program.keys
        if frame_log:
            env["CORVANTA_FRAME_LOG"] = "1"
        env.update(program.env)
        if program.prepare:
            env.update(program.prepare() or {})
        self.program = program
        self.lock = threading.Condition()
        self.first_frame_ns = None
        self.marks_ns = {}
        self.keys_ns = None
        self.swaps = []
        self.output = []
        self.started_ns = time.monotonic_ns()
        self.process = subprocess.Popen(program.argv, env=env, stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL, text=True)
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        for line in self.process.stdout:
            with self.lock:
                self.output.append(line)
                if m := FIRST_FRAME.match(line):
                    self.first_frame_ns = int(m.group(1))
                elif m := MARK.match(line):
                    self.marks_ns[m.group(1)] = int(m.group(2))
                elif m := KEYS_SENT.match(line):
                    self.keys_ns = int(m.group(1))
                elif m := SWAPPED.match(line):
                    self.swaps.append(int(m.group(1)))
                self.lock.notify_all()
        with self.lock:
            self.lock.notify_all()

    def awaited_ns(self):
        return self.marks_ns.get(self.program.last_mark()) if self.program.mark else self.first_frame_ns

    def wait_for_page(self, limit_s=60):
        """Waits for the awaited frame; answers (first frame ms, page drawn ms) after exec."""
        deadline = time.monotonic() + limit_s
        with self.lock:
            while self.awaited_ns() is None or self.first_frame_ns is None:
                if self.process.poll() is not None and not self.reader.is_alive():
                    raise RuntimeError(f"{self.program.name} ended before its page was drawn:\n"
                                       + "".join(self.output))
                if not self.lock.wait(timeout=max(0.0, deadline - time.monotonic())) \
                        and time.monotonic() >= deadline:
                    raise RuntimeError(f"{self.program.name}: no page drawn within {limit_s} s")
        return ((self.first_frame_ns - self.started_ns) / 1e6, (self.awaited_ns() - self.started_ns) / 1e6)

    def keys_to_page_ms(self):
        """From the last typed key (the one that submits) to the page drawn."""
        with self.lock:
            if self.keys_ns is None:
                raise RuntimeError(f"{self.program.name}: no keys were typed")
            return (self.awaited_ns() - self.keys_ns) / 1e6

    def rss_mb(self):
        with open(f"/proc/{self.process.pid}/status") as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1]) / 1024
        raise RuntimeError("no VmRSS")

    def cpu_s(self):
        """User plus system time of all of the process's threads, living and ended."""
        with open(f"/proc/{self.process.pid}/stat") as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS

    def swaps_between(self, start_ns, end_ns):
        with self.lock:
            return sum(1 for t in self.swaps if start_ns <= t < end_ns)

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.reader.join(timeout=10)


def interleaved(programs, runs, measure):
    """Runs measure(program) for every program in turn, `runs` times; answers {name: [results]}."""
    results = {program.name: [] for program in programs}
    for _ in range(runs):
        for program in programs:
            results[program.name].append(measure(program))
    return results


def median(values):
    return statistics.median(values)


def spread(values, unit="", digits=1):
    return f"median {median(values):.{digits}f}{unit} (min {min(values):.{digits}f}, max {max(values):.{digits}f})"
