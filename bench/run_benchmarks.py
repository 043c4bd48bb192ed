#!/usr/bin/env python3
"""`make bench`: numeri against what a user would run, side by side in one run, on number files it
makes in a scratch folder and removes again. Prints every figure with its target and PASS or FAIL,
and exits non-zero when a target is missed.

run_benchmarks.py --evict FILE drops FILE's pages from the page cache (hyperfine's --prepare for
the cold runs): that file only, never the machine's whole cache.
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

import figure_table as table
from hyperfine_rounds import interleaved_times
from window_request import interleaved_window_and_dd_times

MEBIBYTE = 1024 * 1024
# Short names relative to the scratch folder: a request takes only the first 50 characters of one.
LARGE_FILE, LARGE_BYTES = "numbers-1GiB", 1024 * MEBIBYTE
SMALL_FILE, SMALL_BYTES = "numbers-16MiB", 16 * MEBIBYTE
WARM_ROUNDS, WARM_RUNS = 3, 3
COLD_ROUNDS, COLD_RUNS = 5, 2
GROWTH_REPETITIONS = 9
WINDOW_RUNS = 9
MEMORY_RUNS = 3


def evict(name):
    descriptor = os.open(name, os.O_RDONLY)
    try:
        os.fdatasync(descriptor)  # dirty pages are not dropped
        os.posix_fadvise(descriptor, 0, 0, os.POSIX_FADV_DONTNEED)
    finally:
        os.close(descriptor)


def write_number_file(name, size):
    """Random records; returns the last one as text, as the window shows it."""
    with open(name, "wb") as file:
        for _ in range(size // MEBIBYTE):
            block = os.urandom(MEBIBYTE)
            file.write(block)
        os.fsync(file.fileno())
    return str(int.from_bytes(block[-4:], "little", signed=True))


class Benchmarks:
    def __init__(self, tools, folder):
        self.tools = tools
        self.folder = folder
        self.table = table.FigureTable()
        self.last_position = str(LARGE_BYTES // 4)

    def request(self, name, position, *options):
        return [self.tools.read_request, *options, name, position]

    def check_request(self, name, size, expected_result):
        shown = subprocess.run(self.request(name, str(size // 4)), check=True, capture_output=True, text=True,
                               cwd=self.folder).stdout.split("\n")[:2]
        if shown != [str(size // 4), expected_result]:
            raise RuntimeError(f"read-request showed {shown}, not {[str(size // 4), expected_result]}")

    def whole_processes(self, cold):
        commands = {
            "request": self.request(LARGE_FILE, self.last_position),
            "dd": ["dd", f"if={LARGE_FILE}", "of=/dev/null", "bs=1M", "status=none"],
            "cat": ["cat", LARGE_FILE],  # hyperfine sends its output to /dev/null
        }
        if cold:
            times = interleaved_times(commands, COLD_ROUNDS, COLD_RUNS, cwd=self.folder,
                                      prepare=[sys.executable, os.path.abspath(__file__), "--evict", LARGE_FILE])
        else:
            times = interleaved_times(commands, WARM_ROUNDS, WARM_RUNS, warmup=1, cwd=self.folder)
        medians = {name: statistics.median(samples) for name, samples in times.items()}
        state = "evicted from the page cache before each run" if cold else "page cache warm"
        self.table.heading(f"Whole processes, hyperfine: the 1 GiB file ({self.last_position} records) read to its "
                           f"last record, {state}; medians of {len(times['dd'])} interleaved runs")
        request, dd = medians["request"], medians["dd"]
        self.table.figure("read-request (ReadNumbers) vs dd bs=1M", table.seconds(request), table.seconds(dd),
                          table.ratio(request / dd), "<= 1.1x", request / dd <= 1.1)
        print(f"{'  for comparison: cat FILE >/dev/null':<54} {table.seconds(medians['cat']):>23}", flush=True)

    def cost_growth(self):
        output = subprocess.run([self.tools.read_numbers_benchmark, LARGE_FILE, SMALL_FILE,
                                 "--benchmark_format=json", "--benchmark_min_time=0.1",
                                 f"--benchmark_repetitions={GROWTH_REPETITIONS}",
                                 "--benchmark_enable_random_interleaving=true",
                                 "--benchmark_report_aggregates_only=true"],
                                check=True, capture_output=True, text=True, cwd=self.folder).stdout
        times = {}
        for result in json.loads(output)["benchmarks"]:
            if result["aggregate_name"] == "median":
                file, position = result["run_name"].split("/")[:2]
                times[file, int(position)] = result["real_time"] * 1e-6  # reported in microseconds
        print(f"\nHow a request's cost grows: ReadNumbers at N in-process, page cache warm; Google Benchmark, "
              f"medians of {GROWTH_REPETITIONS} repetitions in random order")
        print(f"{'file':<14} {'N':>12} {'min(N, count)':>14} {'time':>11} {'per record':>11}")
        for (file, position), seconds in sorted(times.items()):
            name = LARGE_FILE if file == "large" else SMALL_FILE
            records = min(position, (LARGE_BYTES if file == "large" else SMALL_BYTES) // 4)
            print(f"{name:<14} {position:>12} {records:>14} {table.microseconds(seconds):>11} "
                  f"{seconds / records * 1e9:>8.2f} ns")
        # A file 64 times the size: a cost that grew with it would show tens of times, while two
        # requests of some 20 us each differ by up to a third on a busy machine.
        large, small = times["large", 1], times["small", 1]
        self.table.heading("N = 1 does not grow with the file's size")
        self.table.figure("ReadNumbers at N = 1: 1 GiB vs 16 MiB file", table.microseconds(large),
                          table.microseconds(small), table.ratio(large / small), "<= 1.5x", large / small <= 1.5)

    def peak_memory(self):
        def peak(name):
            samples = []
            for _ in range(MEMORY_RUNS):
                output = subprocess.run(self.request(name, self.last_position, "--peak-memory"), check=True,
                                        capture_output=True, text=True, cwd=self.folder).stdout
                samples.append(int(output.split()[-1]))
            return statistics.median(samples)

        large, small = peak(LARGE_FILE), peak(SMALL_FILE)
        self.table.heading(f"Peak memory (VmHWM) of one request to the last record, median of {MEMORY_RUNS} processes "
                           "each; ratio column: difference")
        self.table.figure("peak memory of a request, 1 GiB vs 16 MiB file", table.mebibytes(large),
                          table.mebibytes(small), table.mebibyte_difference(large - small), "<= 2 MiB",
                          large - small <= 2048)

    def through_window(self, expected_result):
        window, dd = interleaved_window_and_dd_times(
            self.tools.numeri, self.tools.e2e_tools, self.folder, LARGE_FILE, self.last_position,
            self.last_position, expected_result, WINDOW_RUNS)
        window, dd = statistics.median(window), statistics.median(dd)
        self.table.heading(f"Through the window, under an Xvfb of its own: \"LEGGI\" clicked until handled (bell rung), "
                           f"1 GiB file, last record, warm; medians of {WINDOW_RUNS} interleaved runs")
        self.table.figure("request through the window vs dd bs=1M", table.seconds(window), table.seconds(dd),
                          table.ratio(window / dd), "<= 1.2x", window / dd <= 1.2)

    def start_up(self):
        # As on a desktop, both programs find a session bus. Without one, Qt runs dbus-launch at every
        # start of either, and that helper's time would be measured along with the program's.
        output = subprocess.run(["dbus-run-session", "--", self.tools.startup_bench, self.tools.numeri,
                                 self.tools.minimal_qt_window], check=True, capture_output=True, text=True).stdout
        samples = json.loads(output)
        numeri, minimal = samples["numeri"], samples["minimal"]
        self.table.heading(f"Start-up: numeri vs a minimal Qt 6 window with one button, one Xvfb "
                           f"{samples['display']} and a session bus; medians of {samples['repetitions']} "
                           f"interleaved runs")
        for name, key, format in [("start to window mapped", "seconds_to_mapped", table.seconds),
                                  ("resident memory of the idle window (VmRSS)", "idle_resident_kib",
                                   table.mebibytes)]:
            measured, reference = statistics.median(numeri[key]), statistics.median(minimal[key])
            self.table.figure(name, format(measured), format(reference), table.ratio(measured / reference),
                              "<= 1.2x", measured / reference <= 1.2)


def run(tools):
    folder = tempfile.mkdtemp(prefix="numeri-bench-")
    try:
        print(f"Writing a 1 GiB and a 16 MiB number file in {folder} ...", flush=True)
        large_last = write_number_file(os.path.join(folder, LARGE_FILE), LARGE_BYTES)
        small_last = write_number_file(os.path.join(folder, SMALL_FILE), SMALL_BYTES)
        benchmarks = Benchmarks(tools, folder)
        benchmarks.check_request(LARGE_FILE, LARGE_BYTES, large_last)
        benchmarks.check_request(SMALL_FILE, SMALL_BYTES, small_last)

        benchmarks.whole_processes(cold=False)
        benchmarks.whole_processes(cold=True)
        benchmarks.cost_growth()
        benchmarks.peak_memory()
        if tools.numeri:
            benchmarks.through_window(large_last)
            benchmarks.start_up()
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
    parser.add_argument("--e2e-tools")
    arguments = parser.parse_args()
    if arguments.evict:
        evict(arguments.evict)
        return 0
    # A stopped run still removes its gigabyte.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    signal.signal(signal.SIGHUP, lambda *_: sys.exit(129))
    return run(arguments)


if __name__ == "__main__":
    sys.exit(main())
