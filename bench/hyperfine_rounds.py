"""Whole processes timed side by side with hyperfine.

hyperfine runs all the runs of one command before the next, so a drift of a shared machine would
favour one of them. Several short hyperfine runs with the commands in turning order interleave them;
the samples of every round are pooled from hyperfine's JSON export.
"""

import json
import os
import shlex
import subprocess
import tempfile


def interleaved_times(commands, rounds, runs, warmup=0, prepare=None, cwd=None):
    """{name: [seconds, ...]} for {name: argument list}, rounds × runs samples each."""
    names = list(commands)
    times = {name: [] for name in names}
    with tempfile.TemporaryDirectory(prefix="numeri-hyperfine-") as directory:
        export = os.path.join(directory, "round.json")
        for round_number in range(rounds):
            turn = round_number % len(names)
            order = names[turn:] + names[:turn]
            arguments = [
                "hyperfine",
                "-N",
                "--style",
                "none",
                "--warmup",
                str(warmup),
                "--runs",
                str(runs),
                "--export-json",
                export,
            ]
            if prepare:
                arguments += ["--prepare", shlex.join(prepare)]
            for name in order:
                arguments += ["--command-name", name, shlex.join(commands[name])]
            # Its warnings about outliers go to standard error: shown only when it fails.
            finished = subprocess.run(arguments, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
            if finished.returncode != 0:
                raise RuntimeError(f"hyperfine failed:\n{finished.stderr}")
            with open(export) as results:
                for result in json.load(results)["results"]:
                    times[result["command"]] += result["times"]
    return times
