#!/usr/bin/env python3
"""kdsprint archive html in a real browser (headless Chromium): the index of installations, its
filter, each installation's timeline and the printout page it links to. Names that are markup show
as text. Usage: site_browser_test.py KDSPRINT SOURCE WORKDIR; exits 77 only when no browser is
installed."""

import os
import shutil
import subprocess
import sys
import unittest
from pathlib import Path

KDSPRINT, SOURCE, WORK = (Path(a).resolve() for a in sys.argv[1:4])
sys.path.insert(0, str(SOURCE / "tests" / "html"))
import browser  # noqa: E402

BROWSER = browser.find_browser()
HOSTILE = "<img src=x onerror=alert(1)>"
VISIBLE_ROWS = "Array.from(document.querySelectorAll('#sites tbody tr')).filter(r => r.offsetParent !== null)"
SITE = WORK / "site"


def kdsprint(*args):
    env = dict(os.environ, KDSPRINT_ARCHIVE=str(WORK / "archive.sqlite"))
    subprocess.run([str(KDSPRINT), *map(str, args)], env=env, check=True, stdout=subprocess.DEVNULL)


def setUpModule():
    shutil.rmtree(WORK, ignore_errors=True)
    WORK.mkdir(parents=True)
    sample, changed = SOURCE / "examples" / "sample.kds", SOURCE / "examples" / "sample-changed.kds"
    kdsprint("archive", "add", "--site", "Alpha", "--by", "anna", "--ticket", "T-7", sample, changed)
    kdsprint("archive", "add", "--site", "Beta", sample)
    kdsprint("archive", "add", "--site", HOSTILE, changed)
    kdsprint("archive", "html", SITE)
    kdsprint("archive", "html", "Alpha", "1", "2", "-o", WORK / "alpha-1-2.html")


class SiteTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.browser = browser.Browser(BROWSER)

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()

    def open(self, name):
        self.browser.load((SITE / name).as_uri())
        return self.browser

    def links(self, b):
        return b.evaluate("Array.from(document.querySelectorAll('a[href]')).map(a => a.getAttribute('href'))")

    def test_every_link_resolves(self):
        seen, pending = set(), ["index.html"]
        while pending:
            name = pending.pop()
            if name in seen:
                continue
            seen.add(name)
            b = self.open(name)
            self.assertEqual(b.problems(), [], name)
            for href in self.links(b):
                if href.startswith("#"):
                    self.assertTrue(b.evaluate(f"!!document.getElementById({href[1:]!r})"), f"{name}: {href}")
                    continue
                self.assertTrue((SITE / href).is_file(), f"{name}: {href}")
                pending.append(href)
        self.assertEqual(len([n for n in seen if n.startswith("printout-")]), 3)

    def test_the_filter_narrows_the_list(self):
        b = self.open("index.html")
        self.assertEqual(b.evaluate(VISIBLE_ROWS + ".length"), 3)
        b.type_text("#filter", "alph")
        self.assertEqual(b.evaluate(VISIBLE_ROWS + ".map(r => r.cells[0].textContent)"), ["Alpha"])
        b.clear_text("#filter")
        self.assertEqual(b.evaluate(VISIBLE_ROWS + ".length"), 3)

    def test_the_timeline_shows_each_version_with_its_changes(self):
        b = self.open("index.html")
        alpha = b.evaluate("Array.from(document.querySelectorAll('#sites a'))"
                           ".find(a => a.textContent === 'Alpha').getAttribute('href')")
        b = self.open(alpha)
        self.assertEqual(b.evaluate("Array.from(document.querySelectorAll('section')).map(s => s.id)"), ["v2", "v1"])
        self.assertIn("anna", b.evaluate("document.getElementById('v2').textContent"))
        changes = b.evaluate("document.querySelector('#v2 pre.changes').textContent")
        self.assertIn("Station 102: Name [1412] Sales # 1 \u2192 Sales manager", changes)

    def test_the_change_page_of_two_versions(self):
        self.browser.load((WORK / "alpha-1-2.html").as_uri())
        self.assertEqual(self.browser.problems(), [])
        self.assertIn("Sales manager", self.browser.evaluate("document.body.textContent"))
        self.assertIn("Alpha@1", self.browser.evaluate("document.body.textContent"))

    def test_names_that_are_markup_show_as_text(self):
        b = self.open("index.html")
        self.assertEqual(b.evaluate("document.querySelectorAll('img').length"), 0)
        self.assertIn(HOSTILE, b.evaluate("document.getElementById('sites').textContent"))


if __name__ == "__main__":
    if BROWSER is None:
        print("no browser (Debian: chromium): skipped")
        sys.exit(77)
    sys.exit(0 if unittest.main(argv=[sys.argv[0], "-v"], exit=False).result.wasSuccessful() else 1)
