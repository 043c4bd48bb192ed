"""Requests made in the running program, timed in turns.

The program runs on the desktop session it is given (Xvfb and the session bus, the end-to-end
tests' kind) and is driven with the desktop package's helpers: the file name and position are
typed into their fields, the pointer is put on "LEGGI", then each run presses and releases the
button and waits until the program has handled the click, which is when its bell has rung. No tool
times a click to the end of its handling, so this is timed here.

`xdotool click` waits a tenth of a second after its click, and starting a program takes a few
milliseconds more: either would be timed along with the request and hide it. The press and the
release go instead through one xdotool kept running, which reads its commands from standard input.
"""

import contextlib
import os
import subprocess
import time
from dataclasses import dataclass

from desktop.numeri_program import NumeriProgram, centre
from desktop.process_ending import end_process
from desktop.x_tools import BellCounter


@dataclass
class Click:
    """One request through the window, and what it must show."""

    name: str
    position: str
    count_text: str
    result_text: str
    evicted: bool  # the file's pages are evicted before each run


class XdotoolScript:
    """An xdotool reading its commands from standard input, for as long as it is open."""

    def __init__(self):
        self._process = subprocess.Popen(["xdotool", "-"], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)

    def run(self, *commands):
        """Sends the commands and returns once the X server has handled them: it answers the pointer
        query that follows them only after the requests before it."""
        self._process.stdin.write("\n".join(commands) + "\ngetmouselocation\n")
        self._process.stdin.flush()
        if not self._process.stdout.readline():
            raise RuntimeError("xdotool ended")

    def close(self):
        self._process.stdin.close()
        end_process(self._process)
        self._process.stdout.close()


def interleaved_click_times(session, numeri, folder, clicks, runs, evict):
    """[[seconds of each run] for each click], the clicks in turning order, warm-up runs left out, with
    numeri run on the desktop session. evict(name) drops a file's pages from the page cache."""
    times = [[] for _ in clicks]
    with contextlib.ExitStack() as cleanup:
        bells = BellCounter()
        cleanup.callback(bells.close)
        program = NumeriProgram(session, bells, program=numeri, cwd=folder)
        cleanup.callback(program.end)
        pointer = XdotoolScript()
        cleanup.callback(pointer.close)
        button_x, button_y = centre(program.controls["Button1"])

        def time_click(click):
            if click.evicted:
                evict(os.path.join(folder, click.name))
            program.type_into("Edit1", click.name)
            program.type_into("Edit4", click.position)
            pointer.run(f"mousemove {button_x} {button_y}")
            before = program.settle()
            start = time.monotonic()
            pointer.run("mousedown 1", "mouseup 1")
            rung = program.settle() - before
            elapsed = time.monotonic() - start
            shown = (program.text("Edit2"), program.text("Edit3"))
            if rung != 1 or shown != (click.count_text, click.result_text):
                raise RuntimeError(
                    f"the request through the window rang {rung} bells and showed {shown}, "
                    f"not 1 bell and {(click.count_text, click.result_text)}"
                )
            return elapsed

        for click in clicks:
            time_click(click)
        for run in range(runs):
            turn = run % len(clicks)
            for index in list(range(turn, len(clicks))) + list(range(turn)):
                times[index].append(time_click(clicks[index]))
    return times
