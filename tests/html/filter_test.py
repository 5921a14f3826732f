#!/usr/bin/env python3
"""The filter of kdsprint html's pages in a real browser: headless Chromium, started here.

Usage: filter_test.py KDSPRINT SOURCE_DIR WORK_DIR

While a filter is set its matches come first: the first one shows in the first screen, the
contents fold away. The filter is kept in the address, so a reload (or a link sent) shows the same
filtered view; clearing it takes it out of the address again. The same on the change page. Exits
77 (skipped) only when no browser is installed."""

import os
import subprocess
import sys
import unittest
from pathlib import Path

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402

KDSPRINT, SOURCE, WORK = (Path(a).resolve() for a in sys.argv[1:4]) if len(sys.argv) >= 4 else (None,) * 3
BROWSER = browser.find_browser()

MATCHES = ("Array.from(document.querySelectorAll('main tbody tr, #change-list li'))"
           ".filter(r => r.offsetParent !== null)")
# Where the first match starts, as a share of the window's height: below 1 it is in the first screen.
FIRST_MATCH = MATCHES + "[0].getBoundingClientRect().top / window.innerHeight"


def setUpModule():
    WORK.mkdir(parents=True, exist_ok=True)
    examples = SOURCE / "examples"
    for args, status in ((["sample.kds", "-o", WORK / "filter.html"], 0),
                         (["sample.kds", "sample-changed.kds", "-o", WORK / "filter-changes.html"], 1)):
        done = subprocess.run([KDSPRINT, "html", *args], cwd=examples, capture_output=True, check=False)
        if done.returncode != status:
            raise AssertionError(f"kdsprint html {args}: {done.returncode}: {done.stderr.decode()}")


class FilterTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.browser = browser.Browser(BROWSER)

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()

    def open_fresh(self, address):
        """Opens address as a new visit: from elsewhere, not as a jump within the page."""
        self.browser.load("about:blank")
        self.browser.load(address)

    def check_filtered(self, text):
        b = self.browser
        matches = b.evaluate(MATCHES + ".map(r => r.textContent)")
        self.assertGreater(len(matches), 0)
        for match in matches:
            self.assertIn(text.lower(), match.lower())
        self.assertLess(b.evaluate(FIRST_MATCH), 1, "the first match is below the first screen")
        self.assertIsNone(b.evaluate("document.getElementById('contents').offsetParent"), "contents shown")
        self.assertEqual(b.evaluate("document.getElementById('filter').value"), text)

    def test_matches_first_kept_in_the_address_and_after_a_reload(self):
        for page in ("filter.html", "filter-changes.html"):
            with self.subTest(page=page):
                b = self.browser
                b.load((WORK / page).as_uri())
                self.assertGreater(b.evaluate(FIRST_MATCH), 1, "the test shows nothing: no contents above")
                b.type_text("#filter", "102")
                self.check_filtered("102")
                self.assertEqual(b.evaluate("location.hash"), "#q=102")
                b.events.clear()
                b.call("Page.reload", session=True)
                b.wait_for("Page.loadEventFired")
                self.check_filtered("102")
                self.open_fresh((WORK / page).as_uri() + "#q=102")  # the address bookmarked or sent
                self.check_filtered("102")
                b.clear_text("#filter")
                self.assertEqual(b.evaluate("location.hash"), "")
                self.assertIsNotNone(b.evaluate("document.getElementById('contents').offsetParent"))
                self.assertEqual(b.problems(), [])

    def test_text_with_blanks_and_signs_survives_the_address(self):
        b = self.browser
        b.load((WORK / "filter.html").as_uri())
        b.type_text("#filter", "Sales # 1")
        self.assertEqual(b.evaluate("location.hash"), "#q=Sales%20%23%201")
        self.open_fresh((WORK / "filter.html").as_uri() + "#q=Sales%20%23%201")
        self.check_filtered("Sales # 1")


if __name__ == "__main__":
    if KDSPRINT is None:
        sys.exit(__doc__)
    if BROWSER is None:
        print("SKIPPED: no Chromium found (scripts/install-deps installs Debian's chromium; "
              "CHROMIUM=path names another)")
        sys.exit(77)
    unittest.main(argv=sys.argv[:1], verbosity=2)
