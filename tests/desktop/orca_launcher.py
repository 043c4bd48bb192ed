"""Starts Orca as Debian's /usr/bin/orca does, but for two things a test cannot have: that launcher
refuses to start while any other process of the user is named "orca", and names its own process so,
and it writes the debug log through a buffer, so that what Orca spoke reaches the file late or at
its end. Here the process has a name of its own and the log is written line by line.

    python3 orca_launcher.py DEBUG_LOG
"""

import ctypes
import sys

from orca import debug

PROCESS_NAME = b"numeri-orca"
_PR_SET_NAME = 15


def main(debug_log):
    ctypes.CDLL(None, use_errno=True).prctl(_PR_SET_NAME, PROCESS_NAME, 0, 0, 0)
    # What --debug-file sets, at the level that logs what is spoken and the events behind it.
    debug.debugLevel = debug.LEVEL_INFO
    debug.eventDebugLevel = debug.LEVEL_OFF
    debug.debugFile = open(debug_log, "w", buffering=1)

    # Orca's main module is loaded only once its debug log is set up, as the launcher does.
    from orca import orca

    manager = orca.getSettingsManager()
    manager.activate(None, {})
    sys.path.insert(0, manager.getPrefsDir())
    return orca.main()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
