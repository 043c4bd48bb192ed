"""A request made in the running program, timed beside dd in the same run.

The program runs under a desktop session of its own (Xvfb and the session bus, as the end-to-end
tests start it) and is driven with the end-to-end tests' helpers: the file name and position are
typed into their fields, then each run clicks "LEGGI" and waits until the program has handled the
click, which is when its bell has rung. No tool times a click to the end of its handling, so this
is timed here; dd is timed by the same clock, in turns with it.
"""

import os
import subprocess
import sys
import time

E2E_DIRECTORY = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "tests", "e2e")


def interleaved_window_and_dd_times(numeri, e2e_tools, folder, name, position, count_text, result_text, runs):
    """([seconds of each request through the window], [seconds of each dd]), warm-up runs left out."""
    os.environ["NUMERI_E2E_TOOLS"] = e2e_tools  # read by x_tools when it is imported
    sys.path.insert(0, E2E_DIRECTORY)
    from desktop_session import DesktopSession
    from numeri_program import NumeriProgram
    from x_tools import BellCounter

    dd = ["dd", f"if={name}", "of=/dev/null", "bs=1M", "status=none"]
    window_times, dd_times = [], []
    with DesktopSession() as session:
        bells = BellCounter()
        program = NumeriProgram(session, bells, program=numeri, cwd=folder)
        try:
            program.type_into("Edit1", name)
            program.type_into("Edit4", position)

            def time_request():
                start = time.monotonic()
                rung = program.press("Button1")
                elapsed = time.monotonic() - start
                shown = (program.text("Edit2"), program.text("Edit3"))
                if rung != 1 or shown != (count_text, result_text):
                    raise RuntimeError(f"the request through the window rang {rung} bells and showed {shown}, "
                                       f"not 1 bell and {(count_text, result_text)}")
                return elapsed

            def time_dd():
                start = time.monotonic()
                subprocess.run(dd, check=True, cwd=folder)
                return time.monotonic() - start

            time_request()
            time_dd()
            for run in range(runs):
                if run % 2 == 0:
                    window_times.append(time_request())
                    dd_times.append(time_dd())
                else:
                    dd_times.append(time_dd())
                    window_times.append(time_request())
        finally:
            program.end()
            bells.close()
    return window_times, dd_times
