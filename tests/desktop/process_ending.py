"""Ending what a test started, each within a bound: a process that does not end when asked is
killed, and named on standard error, so that no test waits for good on a process that hangs."""

import os
import signal
import subprocess
import sys

from desktop.wait_until import wait_until

# How long a process has to end once asked, and then once killed.
GRACE_PERIOD = 5


def group_members(group):
    """The processes of the process group, zombies left out, as {pid: name}."""
    members = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as stat:
                line = stat.read()
        except OSError:  # ended meanwhile
            continue
        # "pid (name) state ppid pgrp ...", where the name may hold spaces and parentheses.
        name = line[line.index("(") + 1 : line.rindex(")")]
        state, _, process_group = line[line.rindex(")") + 2 :].split()[:3]
        if int(process_group) == group and state != "Z":
            members[int(entry)] = name
    return members


def end_group(process, grace_period=GRACE_PERIOD):
    """Ends the process group that `process` leads, all that it spawned with it: SIGTERM, then
    SIGKILL for whatever of it is left after the grace period, named on standard error. Returns the
    processes that needed SIGKILL, as {pid: name}."""
    group = process.pid
    if not _signal_group(group, signal.SIGTERM):
        process.poll()
        return {}
    if _group_ended(process, group, grace_period):
        return {}
    stubborn = group_members(group)
    for pid, name in stubborn.items():
        print(f"{name} (pid {pid}) did not end on SIGTERM within {grace_period} s: killed", file=sys.stderr)
    _signal_group(group, signal.SIGKILL)
    if not _group_ended(process, group, grace_period):
        left = ", ".join(f"{name} (pid {pid})" for pid, name in group_members(group).items())
        print(f"left running, not ended by SIGKILL: {left or process.args[0]}", file=sys.stderr)
    return stubborn


def end_process(process, grace_period=GRACE_PERIOD):
    """Waits for a process that has been asked to end, as by closing its input; kills it if it has
    not ended within the grace period, saying so on standard error."""
    try:
        return process.wait(grace_period)
    except subprocess.TimeoutExpired:
        print(f"{process.args[0]} (pid {process.pid}) did not end within {grace_period} s: killed", file=sys.stderr)
        process.kill()
        return process.wait(grace_period)


def kill_group(process):
    """Kills the process group that `process` leads at once, where one that is asked to end would
    take its time."""
    _signal_group(process.pid, signal.SIGKILL)


def _signal_group(group, number):
    try:
        os.killpg(group, number)
        return True
    except ProcessLookupError:
        return False


def _group_ended(process, group, timeout):
    """Waits up to `timeout` until the leader has been reaped and no process of its group is left."""
    try:
        wait_until(lambda: process.poll() is not None and not group_members(group), "the group to end", timeout=timeout)
        return True
    except AssertionError:
        return False
