"""One thread of a program that is slow to get the CPU for a while, as on a loaded machine, so that
whatever its other threads do meanwhile happens first."""

import contextlib
import os
import subprocess
import sys
import threading

from desktop.servers import end_with_parent

# How long the thread is starved at most: afterwards it runs as before, so what it was slow to do
# gets done within a test's bounds.
STARVED_FOR = 2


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
    """For the block, and for STARVED_FOR seconds at most, the first thread of the process whose name
    starts with `thread_name` runs only now and then: the process is put on one CPU, kept busy by a
    loop of the test's own, and that thread at the idle scheduling policy."""
    named = [thread for thread, name in threads(pid) if name.startswith(thread_name)]
    if not named:
        raise AssertionError(f"no thread named {thread_name!r} in {threads(pid)}")
    # Each test process its own CPU where it can: two of these on one CPU would share it.
    allowed = sorted(os.sched_getaffinity(0))
    cpu = allowed[os.getpid() % len(allowed)]

    def on_that_cpu():
        end_with_parent()
        os.sched_setaffinity(0, {cpu})

    loop = subprocess.Popen([sys.executable, "-c", "while True: pass"], preexec_fn=on_that_cpu)
    pinned = threads(pid)
    for thread, _ in pinned:
        os.sched_setaffinity(thread, {cpu})
    os.sched_setscheduler(named[0], os.SCHED_IDLE, os.sched_param(0))
    ended = threading.Lock()

    def end():
        with ended:
            if loop.poll() is not None:
                return
            loop.kill()
            loop.wait()
            for thread, _ in pinned:
                try:
                    os.sched_setaffinity(thread, allowed)
                    if thread == named[0]:
                        os.sched_setscheduler(thread, os.SCHED_OTHER, os.sched_param(0))
                except ProcessLookupError:  # the program has ended meanwhile
                    pass

    timer = threading.Timer(STARVED_FOR, end)
    timer.start()
    try:
        yield
    finally:
        timer.cancel()
        end()
