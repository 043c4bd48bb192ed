"""One thread of a program that is slow to get the CPU, as on a loaded machine, so that whatever
its other threads do in between happens first."""

import contextlib
import os
import subprocess
import sys

from desktop.session import end_with_parent


def threads(pid):
    """The threads of the process, as [(thread id, name)], in the order they were made."""
    found = []
    for thread in sorted(map(int, os.listdir(f"/proc/{pid}/task"))):
        try:
            with open(f"/proc/{pid}/task/{thread}/comm") as comm:
                found.append((thread, comm.read().strip()))
        except FileNotFoundError:  # ended meanwhile
            continue
    return found


@contextlib.contextmanager
def starving(pid, thread_name):
    """While the block lasts, the first thread of the process whose name starts with `thread_name`
    runs only when its CPU has nothing else to run: the whole process on one CPU, kept busy by a loop
    of the test's own, and that thread at the idle scheduling policy."""
    named = [thread for thread, name in threads(pid) if name.startswith(thread_name)]
    if not named:
        raise AssertionError(f"no thread named {thread_name!r} in {threads(pid)}")
    cpu = max(os.sched_getaffinity(0))
    for thread, _ in threads(pid):
        os.sched_setaffinity(thread, {cpu})
    os.sched_setscheduler(named[0], os.SCHED_IDLE, os.sched_param(0))

    def on_that_cpu():
        end_with_parent()
        os.sched_setaffinity(0, {cpu})

    busy = subprocess.Popen([sys.executable, "-c", "while True: pass"], preexec_fn=on_that_cpu)
    try:
        yield
    finally:
        busy.kill()
        busy.wait()
