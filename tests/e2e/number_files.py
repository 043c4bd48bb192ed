"""Number files made by the tests: 32-bit little-endian signed records, and a check that the
program left one exactly as it was."""

import os
import struct


def write_number_file(path, numbers, extra_bytes=b""):
    with open(path, "wb") as file:
        file.write(struct.pack(f"<{len(numbers)}i", *numbers) + extra_bytes)
    return path


class FileSnapshot:
    """The content and modification time of a file, to compare with after a request."""

    def __init__(self, path):
        self.path = path
        self._state = self._read()

    def _read(self):
        with open(self.path, "rb") as file:
            content = file.read()
        return content, os.stat(self.path).st_mtime_ns

    def changed(self):
        return self._read() != self._state
