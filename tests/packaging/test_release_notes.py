#!/usr/bin/python3
"""NEWS.md as the build turns it into the metainfo's releases and the Debian changelog.

Runs the build's own script, packaging/release_notes.py, on small NEWS files of each test's own.
Usage: test_release_notes.py
"""
import datetime
import pathlib
import subprocess
import sys
import tempfile
import unittest

SCRIPT = pathlib.Path(__file__).resolve().parents[2] / "packaging" / "release_notes.py"
MAINTAINER = "Tester <tester@example.invalid>"


def release_notes(news_text, version):
    """The build's outputs for NEWS text (metainfo releases, changelog, date), or its error text."""
    with tempfile.TemporaryDirectory(prefix="numeri-release-notes-") as folder:
        news = pathlib.Path(folder, "NEWS.md")
        news.write_text(news_text, encoding="utf-8")
        names = ("metainfo-releases.xml", "changelog", "release-date")
        ran = subprocess.run(
            [sys.executable, str(SCRIPT), str(news), f"--version={version}", f"--maintainer={MAINTAINER}"]
            + [
                f"--{option}={pathlib.Path(folder, name)}"
                for option, name in zip(("metainfo", "changelog", "date"), names)
            ],
            capture_output=True,
            text=True,
        )
        if ran.returncode != 0:
            return None, " ".join(ran.stderr.split())
        outputs = [pathlib.Path(folder, name).read_text(encoding="utf-8") for name in names]
        return outputs, ran.stderr


class ReleaseNotesTest(unittest.TestCase):
    def test_releases_newest_first_with_wrapped_items_and_markup(self):
        news = (
            "# numeri release notes\n"
            "\n"
            "Text before the first release is the title's.\n"
            "\n"
            "## 2.1.0 (2024-02-29)\n"
            "\n"
            "- Reads <stdin> & pipes; keeps [brackets]\n"
            "  across lines.\n"
            "- Second item.\n"
            "\n"
            "## 2.0.0 (2000-01-01)\n"
            "\n"
            "- Old."
        )
        outputs, errors = release_notes(news, "2.1.0")
        self.assertIsNotNone(outputs, errors)
        metainfo, changelog, date = outputs
        self.assertEqual(
            metainfo,
            '    <release version="2.1.0" date="2024-02-29">\n'
            "      <description>\n"
            "        <ul>\n"
            "          <li>Reads &lt;stdin&gt; &amp; pipes; keeps [brackets] across lines.</li>\n"
            "          <li>Second item.</li>\n"
            "        </ul>\n"
            "      </description>\n"
            "    </release>\n"
            '    <release version="2.0.0" date="2000-01-01">\n'
            "      <description>\n"
            "        <ul>\n"
            "          <li>Old.</li>\n"
            "        </ul>\n"
            "      </description>\n"
            "    </release>",
        )
        self.assertEqual(
            changelog,
            "numeri (2.1.0) unstable; urgency=medium\n"
            "\n"
            "  * Reads <stdin> & pipes; keeps [brackets]\n"
            "    across lines.\n"
            "  * Second item.\n"
            "\n"
            f" -- {MAINTAINER}  Thu, 29 Feb 2024 12:00:00 +0000\n"
            "\n"
            "numeri (2.0.0) unstable; urgency=medium\n"
            "\n"
            "  * Old.\n"
            "\n"
            f" -- {MAINTAINER}  Sat, 01 Jan 2000 12:00:00 +0000\n",
        )
        self.assertEqual(date, "2024-02-29")

    def test_changelog_dates_carry_the_day_of_the_week_of_the_calendar(self):
        # Every month and day of the week, and the days around the leap days that a century skips
        # and its fourth keeps.
        dates = {datetime.date(1999, 12, 25) + datetime.timedelta(days=97 * step) for step in range(390)}
        dates |= {
            datetime.date(*day)
            for day in [
                (2000, 2, 29),
                (2000, 3, 1),
                (2100, 2, 28),
                (2100, 3, 1),
                (2024, 2, 29),
                (2024, 3, 1),
                (2023, 12, 31),
                (2024, 1, 1),
            ]
        }
        dates = sorted(dates, reverse=True)
        news = "".join(
            f"## 1.{len(dates) - index}.0 ({day.isoformat()})\n- A change.\n" for index, day in enumerate(dates)
        )
        outputs, errors = release_notes(news, f"1.{len(dates)}.0")
        self.assertIsNotNone(outputs, errors)
        signed = [line.split("  ", 1)[1] for line in outputs[1].splitlines() if line.startswith(" -- ")]
        weekdays = ["Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"]
        months = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"]
        self.assertEqual(
            signed,
            [
                f"{weekdays[day.weekday()]}, {day.day:02} {months[day.month - 1]} {day.year} " "12:00:00 +0000"
                for day in dates
            ],
        )

    def test_notes_that_break_the_form_stop_the_build(self):
        rows = [
            # name, NEWS text, the project's version, what the error says
            (
                "newest_release_is_not_the_project_version",
                "## 1.0.0 (2026-12-18)\n- A change.\n",
                "1.1.0",
                "is 1.0.0, but the project's version is 1.1.0",
            ),
            (
                "older_release_of_the_project_version_is_not_enough",
                "## 1.1.0 (2026-12-18)\n- A change.\n## 1.0.0 (2026-01-01)\n- A change.\n",
                "1.0.0",
                "is 1.1.0, but the project's version is 1.0.0",
            ),
            ("no_release_at_all", "# numeri release notes\n\nSoon.\n", "1.0.0", "holds no release"),
            ("heading_without_its_date_is_no_release", "## 1.0.0\n- A change.\n", "1.0.0", "holds no release"),
            (
                "release_without_items",
                "## 1.0.0 (2026-12-18)\n\n## 0.9.0 (2026-01-01)\n- A change.\n",
                "1.0.0",
                "release 1.0.0 has no items",
            ),
            (
                "line_of_no_form_after_an_item",
                "## 1.0.0 (2026-12-18)\n- A change.\nStray text.\n",
                "1.0.0",
                "NEWS.md:3: neither a release heading",
            ),
            (
                "item_continued_before_any_item",
                "## 1.0.0 (2026-12-18)\n  orphan\n",
                "1.0.0",
                "NEWS.md:2: neither a release heading",
            ),
            (
                "month_beyond_december",
                "## 1.0.0 (2026-13-01)\n- A change.\n",
                "1.0.0",
                "NEWS.md:1: no such date: 2026-13-01",
            ),
        ]
        for name, news, version, error in rows:
            with self.subTest(name):
                outputs, errors = release_notes(news, version)
                self.assertIsNone(outputs, f"made notes: {outputs}")
                self.assertIn(error, errors)


if __name__ == "__main__":
    unittest.main()
