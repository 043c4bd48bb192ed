#!/usr/bin/python3
"""NEWS.md made into the AppStream metainfo's releases and the Debian changelog, so that neither says
anything NEWS.md does not.

NEWS.md lists the releases newest first, each under a heading "## VERSION (YYYY-MM-DD)" and made of
items: a line "- text" starts one, and lines indented by two spaces go on with it. What comes before
the first heading is the file's title. A file that breaks that form, or whose newest release is not
--version, is an error: a line on standard error and exit status 1.

Usage: release_notes.py --maintainer M [--version V] [--metainfo F] [--changelog F] [--date F] NEWS
"""

import argparse
import datetime
import re
import sys
from xml.sax.saxutils import escape

HEADING = re.compile(r"## ([0-9]+(?:\.[0-9]+)*) \(([0-9]{4})-([0-9]{2})-([0-9]{2})\)")
WEEKDAYS = ["Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"]
MONTHS = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"]


class NotesError(Exception):
    pass


def releases(path):
    """(version, date, items) newest first, each item the list of its lines."""
    found = []
    with open(path, encoding="utf-8") as news:
        for number, line in enumerate(news.read().split("\n"), 1):
            heading = HEADING.fullmatch(line)
            if heading:
                version, *day = heading.groups()
                try:
                    date = datetime.date(*map(int, day))
                except ValueError:
                    raise NotesError(f"{path}:{number}: no such date: {'-'.join(day)}") from None
                found.append((version, date, []))
            elif not found or line == "":
                pass  # the title, or a blank line
            elif line.startswith("- ") and len(line) > 2:
                found[-1][2].append([line[2:]])
            elif found[-1][2] and re.fullmatch(r"  [^ ].*", line):
                found[-1][2][-1].append(line[2:])
            else:
                raise NotesError(
                    f'{path}:{number}: neither a release heading "## VERSION (YYYY-MM-DD)", '
                    f'an item "- text" nor an item\'s next line "  text": {line}'
                )
    for version, _, items in found:
        if not items:
            raise NotesError(f"{path}: release {version} has no items")
    if not found:
        raise NotesError(f'{path} holds no release "## VERSION (YYYY-MM-DD)"')
    return found


def metainfo(notes):
    """The <release> elements, indented for the metainfo's <releases>."""
    return "\n".join(
        f'    <release version="{version}" date="{date.isoformat()}">\n'
        "      <description>\n"
        "        <ul>\n"
        + "".join(f"          <li>{escape(' '.join(item))}</li>\n" for item in items)
        + "        </ul>\n"
        "      </description>\n"
        "    </release>"
        for version, date, items in notes
    )


def changelog(notes, maintainer):
    """Debian's changelog, an entry per release signed at noon UTC of its day."""
    return "\n".join(
        f"numeri ({version}) unstable; urgency=medium\n\n"
        + "".join(f"  * {item[0]}\n" + "".join(f"    {line}\n" for line in item[1:]) for item in items)
        + f"\n -- {maintainer}  {WEEKDAYS[date.weekday()]}, {date.day:02} {MONTHS[date.month - 1]} {date.year}"
        " 12:00:00 +0000\n"
        for version, date, items in notes
    )


def main():
    parser = argparse.ArgumentParser(description="NEWS.md as metainfo releases and a Debian changelog")
    parser.add_argument("news")
    parser.add_argument("--maintainer", required=True)
    parser.add_argument("--version", help="the project's version, which the newest release must be")
    parser.add_argument("--metainfo", help="write the metainfo's <release> elements here")
    parser.add_argument("--changelog", help="write the Debian changelog here")
    parser.add_argument("--date", help="write the newest release's date, YYYY-MM-DD, here")
    arguments = parser.parse_args()
    try:
        notes = releases(arguments.news)
        newest = notes[0][0]
        if arguments.version is not None and newest != arguments.version:
            raise NotesError(
                f"The newest release in {arguments.news} is {newest}, but the project's version is "
                f"{arguments.version}: write that release's notes at the top of {arguments.news}"
            )
    except NotesError as error:
        sys.exit(str(error))
    outputs = [
        (arguments.metainfo, lambda: metainfo(notes)),
        (arguments.changelog, lambda: changelog(notes, arguments.maintainer)),
        (arguments.date, lambda: notes[0][1].isoformat()),
    ]
    for path, text in outputs:
        if path is not None:
            write(path, text())


def write(path, text):
    """Leaves a file that holds the text already as it is, so that a configure remakes nothing from it."""
    try:
        with open(path, encoding="utf-8") as old:
            if old.read() == text:
                return
    except FileNotFoundError:
        pass
    with open(path, "w", encoding="utf-8") as output:
        output.write(text)


if __name__ == "__main__":
    main()
