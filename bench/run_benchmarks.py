#!/usr/bin/env python3
"""`make bench`: numeri against the least a program can do to show one record and against what a
user would run, side by side in one run, on number files of random bytes that it makes in a scratch
folder and removes again. Prints every figure with its target and PASS or FAIL, and exits non-zero
when a target is missed.

run_benchmarks.py --evict FILE drops FILE's pages from the page cache (hyperfine's --prepare for
the evicted runs): that file only, never the machine's whole cache.
"""

import argparse
import json
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile

from desktop.desktops import DESKTOPS
from desktop.session import Session

import figure_table as table
from hyperfine_rounds import interleaved_times
from window_request import Click, interleaved_click_times

MEBIBYTE = 1024 * 1024
# Short names relative to the scratch folder: a request takes only the first 50 characters of one.
LARGE_FILES = {"numbers-1GiB": 1024 * MEBIBYTE, "numbers-4GiB": 4096 * MEBIBYTE}
SMALL_FILE, SMALL_BYTES = "numbers-16MiB", 16 * MEBIBYTE
LARGEST_FILE = "numbers-4GiB"
# Many short repetitions: a burst of another program's disk traffic then spoils a few of them, not the
# median.
LIMIT_REPETITIONS = 30
WARM_ROUNDS, WARM_RUNS = 3, 10
EVICTED_ROUNDS, EVICTED_RUNS = 5, 4
WINDOW_RUNS = 40
MEMORY_RUNS = 3
# The window managers the start-up is measured under besides none: one that answers the frame
# request, and one that lists it but leaves it unanswered.
START_UP_WINDOW_MANAGERS = ("openbox", "fluxbox")


def evict(name):
    descriptor = os.open(name, os.O_RDONLY)
    try:
        os.fdatasync(descriptor)  # dirty pages are not dropped
        os.posix_fadvise(descriptor, 0, 0, os.POSIX_FADV_DONTNEED)
    finally:
        os.close(descriptor)


def write_number_file(name, size):
    """Random records, on disk."""
    with open(name, "wb") as file:
        for _ in range(size // MEBIBYTE):
            file.write(os.urandom(MEBIBYTE))
        os.fsync(file.fileno())


def record_text(name, position):
    """Record `position` of a number file as the window shows it, read apart from numeri."""
    with open(name, "rb") as file:
        file.seek((position - 1) * 4)
        return str(int.from_bytes(file.read(4), "little", signed=True))


def state_text(evicted):
    return "its pages evicted before each run" if evicted else "page cache warm"


class Benchmarks:
    def __init__(self, tools, folder):
        self.tools = tools
        self.folder = folder
        self.table = table.FigureTable()

    def request(self, name, position, *options):
        return [self.tools.read_request, *options, name, str(position)]

    def shown(self, command):
        return subprocess.run(command, check=True, capture_output=True, text=True, cwd=self.folder).stdout

    def record(self, name, position):
        return record_text(os.path.join(self.folder, name), position)

    def check_request(self, name, size):
        expected = [str(size // 4), self.record(name, size // 4)]
        shown = self.shown(self.request(name, size // 4)).split("\n")[:2]
        if shown != expected:
            raise RuntimeError(f"read-request showed {shown}, not {expected}")

    def limit_in_process(self):
        output = self.shown(
            [
                self.tools.read_numbers_benchmark,
                *LARGE_FILES,
                "--benchmark_format=json",
                "--benchmark_min_time=0.02",
                f"--benchmark_repetitions={LIMIT_REPETITIONS}",
                "--benchmark_enable_random_interleaving=true",
                "--benchmark_report_aggregates_only=true",
            ]
        )
        times = {}
        for result in json.loads(output)["benchmarks"]:
            if result["aggregate_name"] == "median":
                kind, state, name, position = result["run_name"].split("/")[:4]
                times[kind, state, name, int(position)] = result["real_time"] * 1e-6  # in microseconds
        for name, size in LARGE_FILES.items():
            count = size // 4
            for state in ("warm", "evicted"):
                self.table.heading(
                    f"The limit, in-process with Google Benchmark: ReadNumbers on {name} ({count} "
                    f"records), {state_text(state == 'evicted')}, vs open + fstat + one 4-byte pread "
                    f"+ close of the same record; medians of {LIMIT_REPETITIONS} repetitions in "
                    f"random order"
                )
                for position in (1, count // 2, count, count + 1):
                    request, bare = times["request", state, name, position], times["bare", state, name, position]
                    self.table.figure(
                        f"ReadNumbers at N = {position} vs the bare read",
                        table.microseconds(request),
                        table.microseconds(bare),
                        table.ratio(request / bare),
                        "<= 2x",
                        request / bare <= 2,
                    )
                last, first = times["request", state, name, count], times["request", state, name, 1]
                self.table.figure(
                    f"ReadNumbers at N = {count} vs at N = 1",
                    table.microseconds(last),
                    table.microseconds(first),
                    table.ratio(last / first),
                    "<= 1.2x",
                    last / first <= 1.2,
                )

    def peers(self, name, evicted):
        count = LARGE_FILES[name] // 4
        offset = (count - 1) * 4
        commands = {
            "request": self.request(name, count),
            "od": ["od", "-An", "-td4", "-j", str(offset), "-N4", name],
            "xxd": ["xxd", "-s", str(offset), "-l", "4", name],
        }
        self.check_peers(commands, self.record(name, count))
        if evicted:
            times = interleaved_times(
                commands,
                EVICTED_ROUNDS,
                EVICTED_RUNS,
                cwd=self.folder,
                prepare=[sys.executable, os.path.abspath(__file__), "--evict", name],
            )
        else:
            times = interleaved_times(commands, WARM_ROUNDS, WARM_RUNS, warmup=1, cwd=self.folder)
        medians = {command: statistics.median(samples) for command, samples in times.items()}
        self.table.heading(
            f"The peers, whole processes with hyperfine: the last record of {name}, "
            f"{state_text(evicted)}; medians of {len(times['request'])} interleaved runs, "
            f"for comparison"
        )
        request = medians["request"]
        for peer, command in (("od", "od -An -td4 -j OFFSET -N4"), ("xxd", "xxd -s OFFSET -l 4")):
            self.table.comparison(
                f"read-request (ReadNumbers) vs {command}",
                table.seconds(request),
                table.seconds(medians[peer]),
                table.ratio(request / medians[peer]),
            )

    def check_peers(self, commands, record):
        """The peers show the record: the decimal number, and its bytes in hex."""
        expected = int(record)
        from_od = int(self.shown(commands["od"]))
        from_xxd = int.from_bytes(
            bytes.fromhex("".join(self.shown(commands["xxd"]).split(":")[1].split()[:2])), "little", signed=True
        )
        if from_od != expected or from_xxd != expected:
            raise RuntimeError(f"od showed {from_od} and xxd {from_xxd}, not {expected}")

    def peak_memory(self):
        def peak(name, position):
            samples = []
            for _ in range(MEMORY_RUNS):
                samples.append(int(self.shown(self.request(name, position, "--peak-memory")).split()[-1]))
            return statistics.median(samples)

        large, small = peak(LARGEST_FILE, LARGE_FILES[LARGEST_FILE] // 4), peak(SMALL_FILE, SMALL_BYTES // 4)
        self.table.heading(
            f"Peak memory (VmHWM) of one request to the last record, median of {MEMORY_RUNS} processes "
            "each; ratio column: difference"
        )
        self.table.figure(
            f"peak memory of a request, {LARGEST_FILE} vs {SMALL_FILE}",
            table.mebibytes(large),
            table.mebibytes(small),
            table.mebibyte_difference(large - small),
            "<= 2 MiB",
            large - small <= 2048,
        )

    def through_window(self, session):
        count = LARGE_FILES[LARGEST_FILE] // 4
        last = Click(LARGEST_FILE, str(count), str(count), self.record(LARGEST_FILE, count), evicted=True)
        first = Click(SMALL_FILE, "1", str(SMALL_BYTES // 4), self.record(SMALL_FILE, 1), evicted=False)
        times = interleaved_click_times(session, self.tools.numeri, self.folder, [last, first], WINDOW_RUNS, evict)
        measured, reference = statistics.median(times[0]), statistics.median(times[1])
        self.table.heading(
            f'Through the window, under an Xvfb of its own: "LEGGI" pressed until handled (bell '
            f"rung), the last record of {LARGEST_FILE} with its pages evicted vs N = 1 of "
            f"{SMALL_FILE} warm; medians of {WINDOW_RUNS} interleaved runs"
        )
        self.table.figure(
            "request through the window, last record vs N = 1",
            table.seconds(measured),
            table.seconds(reference),
            table.ratio(measured / reference),
            "<= 1.2x",
            measured / reference <= 1.2,
        )

    def start_up(self, session):
        # As on a desktop, both programs find a session bus: the session's. Without one, Qt runs
        # dbus-launch at every start of either, and that helper's time would be measured along with
        # the program's.
        output = subprocess.run(
            [self.tools.startup_bench, self.tools.numeri, self.tools.minimal_qt_window],
            env=session.env,
            check=True,
            capture_output=True,
            text=True,
        ).stdout
        samples = json.loads(output)
        numeri, minimal = samples["numeri"], samples["minimal"]
        under = f"under {session.desktop.name}" if session.desktop.draws_decorations else "with no window manager"
        self.table.heading(
            f"Start-up: numeri vs a minimal Qt 6 window with one button, one Xvfb "
            f"{session.env['DISPLAY']} and a session bus, {under}; medians of {samples['repetitions']} "
            f"interleaved runs"
        )
        for name, key, format, target in [
            ("start to window mapped", "seconds_to_mapped", table.seconds, 1.2),
            ("CPU time in the first 1.2 s (user + system)", "cpu_seconds", table.seconds, 1.1),
            ("resident memory of the idle window (VmRSS)", "idle_resident_kib", table.mebibytes, 1.2),
        ]:
            measured, reference = statistics.median(numeri[key]), statistics.median(minimal[key])
            self.table.figure(
                name,
                format(measured),
                format(reference),
                table.ratio(measured / reference),
                f"<= {target}x",
                measured / reference <= target,
            )


def run(tools):
    folder = tempfile.mkdtemp(prefix="numeri-bench-")
    try:
        print(
            f"Writing number files of {', '.join(LARGE_FILES)} and {SMALL_FILE} of random bytes in {folder} ...",
            flush=True,
        )
        sizes = {**LARGE_FILES, SMALL_FILE: SMALL_BYTES}
        for name, size in sizes.items():
            write_number_file(os.path.join(folder, name), size)
        benchmarks = Benchmarks(tools, folder)
        for name, size in sizes.items():
            benchmarks.check_request(name, size)

        benchmarks.limit_in_process()
        for name in LARGE_FILES:
            for evicted in (False, True):
                benchmarks.peers(name, evicted)
        benchmarks.peak_memory()
        if tools.numeri:
            with Session(DESKTOPS["no_window_manager"]) as session:
                benchmarks.through_window(session)
                benchmarks.start_up(session)
            # Again under a window manager that answers the frame request and under one that
            # leaves it unanswered, each against the minimal window under the same.
            for window_manager in START_UP_WINDOW_MANAGERS:
                with Session(DESKTOPS[window_manager]) as session:
                    benchmarks.start_up(session)
        else:
            print("\nThrough the window and start-up: not measured, this build has no window.")
        return 0 if benchmarks.table.all_met else 1
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--evict", metavar="FILE")
    parser.add_argument("--read-request")
    parser.add_argument("--read-numbers-benchmark")
    parser.add_argument("--numeri")
    parser.add_argument("--minimal-qt-window")
    parser.add_argument("--startup-bench")
    arguments = parser.parse_args()
    if arguments.evict:
        evict(arguments.evict)
        return 0
    # A stopped run still removes its gigabytes.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    signal.signal(signal.SIGHUP, lambda *_: sys.exit(129))
    return run(arguments)


if __name__ == "__main__":
    sys.exit(main())
