"""The benchmark's tables: a figure of numeri beside the reference measured in the same run, their
ratio, the target and whether it was met."""

ROW = "{:<54} {:>11} {:>11} {:>10} {:>10}  {}"


class FigureTable:
    def __init__(self):
        self.all_met = True

    def heading(self, title):
        print(f"\n{title}")
        print(ROW.format("figure", "numeri", "reference", "ratio", "target", "result"), flush=True)

    def figure(self, name, measured, reference, ratio, target, met):
        self.all_met &= met
        print(ROW.format(name, measured, reference, ratio, target, "PASS" if met else "FAIL"), flush=True)

    def comparison(self, name, measured, reference, ratio):
        """A figure beside a reference for comparison only: no target, so never a failure."""
        print(ROW.format(name, measured, reference, ratio, "-", "").rstrip(), flush=True)


def seconds(value):
    if value < 0.01:
        return f"{value * 1000:.2f} ms"
    return f"{value * 1000:.1f} ms" if value < 1 else f"{value:.2f} s"


def microseconds(value):
    return f"{value * 1e6:.1f} us" if value < 1e-3 else seconds(value)


def mebibytes(kibibytes):
    return f"{kibibytes / 1024:.1f} MiB"


def mebibyte_difference(kibibytes):
    # Rounded first, and + 0.0 turns a negative zero positive, so no difference shows as "-0.0".
    return f"{round(kibibytes / 1024, 1) + 0.0:+.1f} MiB"


def ratio(value):
    return f"{value:.2f}x" if value < 10 else f"{value:.0f}x"
