"""Calls on a session's bus, through GLib's gdbus."""

import subprocess

from desktop.wait_until import TIMEOUT


def call(env, destination, path, method, *arguments):
    """The reply to the method call, as gdbus prints it (a GVariant tuple); fails on an error reply."""
    return subprocess.run(
        ["gdbus", "call", "--session", "--dest", destination, "--object-path", path, "--method", method, *arguments],
        env=env,
        check=True,
        capture_output=True,
        text=True,
        timeout=TIMEOUT,
    ).stdout


def has_owner(env, name):
    """Whether a client of the bus has taken the name."""
    reply = call(env, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", name)
    return reply.strip() == "(true,)"
