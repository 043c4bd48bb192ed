"""Prints, for CMake, one line "SUITE:DESKTOP" for each desktop each test module declares in its
DESKTOPS; read from the source, so that configuring imports none of the tests' packages."""

import ast
import glob
import os
import sys


def declared_desktops(path):
    """The names of the desktops the module at `path` declares, in their order."""
    with open(path) as source:
        tree = ast.parse(source.read(), path)
    for statement in tree.body:
        targets = [getattr(target, "id", None) for target in getattr(statement, "targets", [])]
        if targets == ["DESKTOPS"]:
            return [ast.literal_eval(key) for key in statement.value.keys]
    raise SystemExit(f"{path} declares no DESKTOPS")


def main(folder):
    for path in sorted(glob.glob(os.path.join(folder, "test_*.py"))):
        suite = os.path.basename(path).removeprefix("test_").removesuffix(".py")
        for desktop in declared_desktops(path):
            print(f"{suite}:{desktop}")


if __name__ == "__main__":
    main(sys.argv[1])
