#!/usr/bin/env python3
"""The pages of kdsprint html in a real browser: headless Chromium, started here.

Usage: browser_test.py KDSPRINT SOURCE_DIR WORK_DIR

Writes the sample's page, its change page and the page of a KDS whose names are markup and script
into WORK_DIR, loads them and reads the DOM after the page's script ran; checks that the table of
contents and the station links resolve, that station 102's sheet names it, that the filter and the
toggle work when typed and clicked, and that without JavaScript every row shows. A screenshot of
the sample's page stays in WORK_DIR for a person to look at; its PDF print must be A4 with the
running header and "page N of M" on every page; tidy must find no error in any page. Exits 77
(skipped) only when no browser is installed."""

import concurrent.futures
import os
import re
import shutil
import subprocess
import sys
import unittest
from pathlib import Path

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402

KDSPRINT, SOURCE, WORK = (Path(a).resolve() for a in sys.argv[1:4]) if len(sys.argv) >= 4 else (None,) * 3
BROWSER = browser.find_browser()
SAMPLE = SOURCE / "examples" / "sample.kds" if SOURCE else None
CHANGED = SOURCE / "examples" / "sample-changed.kds" if SOURCE else None

# Names a KDS may hold: markup and script that the page must show as text and never run.
HOSTILE_SYSTEM_NAME = "<script>alert(1)</script>"
HOSTILE_STATION_NAMES = {2: '" onmouseover="', 3: "<img src=x onerror=alert(3)>", 4: "</td></table>&amp;"}

VISIBLE_ROWS = "Array.from(document.querySelectorAll('main tbody tr')).filter(r => r.offsetParent !== null)"


def kdsprint(*args, status=0):
    """Runs the command in the source folder, so that the pages name the sample as the README does;
    status: its exit status expected (a change page exits 1, as diff, when the two differ)."""
    done = subprocess.run([str(KDSPRINT), *map(str, args)], capture_output=True, check=False, cwd=SOURCE)
    if done.returncode != status:
        raise AssertionError(f"kdsprint {' '.join(map(str, args))}: {done.returncode}: {done.stderr.decode()}")


def hostile_kds(path):
    """The sample with its system name and three station names replaced by markup and script."""
    text = SAMPLE.read_text(encoding="utf-8")

    def quoted(name):
        return 'str:"' + name.replace("\\", "\\\\").replace('"', '\\"') + '"'

    text = re.sub(r'^record 73 - - : str:"[^"]*"', "record 73 - - : " + quoted(HOSTILE_SYSTEM_NAME), text,
                  count=1, flags=re.M)
    for index, name in HOSTILE_STATION_NAMES.items():
        text = re.sub(rf'^record 55 {index} - : str:"(?:[^"\\]|\\.)*"', f"record 55 {index} - : " + quoted(name),
                      text, count=1, flags=re.M)
    path.write_text(text, encoding="utf-8")


def setUpModule():
    WORK.mkdir(parents=True, exist_ok=True)
    hostile_kds(WORK / "hostile.kds")
    kdsprint("html", SAMPLE.relative_to(SOURCE), "-o", WORK / "sample.html")
    kdsprint("html", SAMPLE.relative_to(SOURCE), CHANGED.relative_to(SOURCE), "-o", WORK / "sample-changes.html",
             status=1)
    kdsprint("html", WORK / "hostile.kds", "-o", WORK / "hostile.html")
    kdsprint("html", "--language", "pol", SAMPLE.relative_to(SOURCE), "-o", WORK / "sample-pol.html")


class PageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.browser = browser.Browser(BROWSER)

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()

    def open(self, name, scripts=True):
        self.browser.load((WORK / name).as_uri(), scripts)
        return self.browser

    def assertNoProblems(self):
        self.assertEqual(self.browser.problems(), [])

    def test_links_resolve(self):
        for name in ("sample.html", "sample-changes.html"):
            b = self.open(name)
            contents = b.evaluate("Array.from(document.querySelectorAll('#contents a')).map(a => a.hash)")
            self.assertGreater(len(contents), 10 if name == "sample.html" else 3, name)
            broken = b.evaluate("Array.from(document.querySelectorAll('a[href^=\"#\"]')).map(a => a.hash.slice(1))"
                                ".filter(id => !document.getElementById(decodeURIComponent(id)))")
            self.assertEqual(broken, [], name)
            self.assertNoProblems()

    def test_contents_name_the_menus(self):
        b = self.open("sample.html")
        menus = b.evaluate("Array.from(document.querySelectorAll('#contents .menu')).map(m => m.textContent)")
        self.assertTrue(any(m.startswith("Stations") for m in menus), menus)
        names = b.evaluate("document.querySelector('thead').textContent")
        self.assertTrue(names.strip())

    def test_station_sheet(self):
        b = self.open("sample.html")
        b.evaluate("location.hash = '#station-102'")
        sheet = b.evaluate("document.getElementById('station-102').innerText")
        self.assertIn("Sales # 1", sheet)
        self.assertIn("Standard", sheet)
        index = b.evaluate("document.querySelector('#entity-index a[href=\"#station-102\"]').textContent")
        self.assertIn("Sales # 1", index)
        self.assertTrue(b.evaluate("document.querySelector('#station-102').offsetParent !== null"))

    def test_filter_hides_rows_without_the_text(self):
        b = self.open("sample.html")
        before = b.evaluate(VISIBLE_ROWS + ".length")
        b.type_text("#filter", "Sales # 1")
        shown = b.evaluate(VISIBLE_ROWS + ".map(r => r.textContent)")
        self.assertGreater(len(shown), 0)
        self.assertLess(len(shown), before)
        for text in shown:
            self.assertIn("sales # 1", text.lower())
        self.assertIn(f"{len(shown)} row", b.evaluate("document.getElementById('filter-status').textContent"))
        b.clear_text("#filter")
        self.assertEqual(b.evaluate(VISIBLE_ROWS + ".length"), before)
        self.assertNoProblems()

    def test_filter_counts_rows_in_the_pages_language(self):
        b = self.open("sample-pol.html")
        b.type_text("#filter", "Sales # 1")
        n = b.evaluate(VISIBLE_ROWS + ".length")
        few = n % 10 in (2, 3, 4) and n % 100 not in (12, 13, 14)
        form = "wiersz" if n == 1 else "wiersze" if few else "wierszy"
        self.assertEqual(b.evaluate("document.getElementById('filter-status').textContent"), f"{n} {form}")

    def test_unused_entries_hidden_until_toggled(self):
        b = self.open("sample.html")
        unused = "document.querySelectorAll('main tr.unused')"
        self.assertGreater(b.evaluate(unused + ".length"), 100)
        hidden = VISIBLE_ROWS + ".filter(r => r.classList.contains('unused')).length"
        self.assertEqual(b.evaluate(hidden), 0)
        b.click("#show-unused")
        self.assertEqual(b.evaluate(hidden), b.evaluate(unused + ".length"))
        self.assertNoProblems()

    def test_without_javascript_everything_shows(self):
        b = self.open("sample.html", scripts=False)
        self.assertEqual(b.evaluate(VISIBLE_ROWS + ".length"),
                         b.evaluate("document.querySelectorAll('main tbody tr').length"))
        self.assertEqual(b.evaluate("document.getElementById('controls').offsetParent"), None)

    def test_change_page(self):
        b = self.open("sample-changes.html")
        changes = b.evaluate("Array.from(document.querySelectorAll('#change-list li')).map(l => l.textContent)")
        self.assertGreater(len(changes), 0)
        self.assertGreater(b.evaluate("document.querySelectorAll('main tr.added').length"), 0)
        self.assertGreater(b.evaluate("document.querySelectorAll('main tr.removed').length"), 0)
        changed = b.evaluate("Array.from(document.querySelectorAll('main td.changed')).map(c => c.textContent)")
        self.assertGreater(len(changed), 1)
        colours = b.evaluate("['tr.added', 'tr.removed', 'td.changed'].map(s => "
                             "getComputedStyle(document.querySelector('main ' + s)).backgroundColor)")
        self.assertEqual(len(set(colours)), 3, colours)
        self.assertNoProblems()

    def test_hostile_names_show_as_text_and_run_nothing(self):
        b = self.open("hostile.html")
        b.evaluate("document.querySelectorAll('main tr').forEach(r => r.dispatchEvent(new MouseEvent('mouseover')))")
        self.assertEqual(b.problems(), [])
        self.assertEqual(b.evaluate("document.scripts.length"), 1)
        handlers = b.evaluate("Array.from(document.querySelectorAll('*')).flatMap(e => "
                              "Array.from(e.attributes).map(a => a.name)).filter(n => n.startsWith('on'))")
        self.assertEqual(handlers, [])
        self.assertEqual(b.evaluate("document.querySelectorAll('img').length"), 0)
        self.assertEqual(b.evaluate("document.querySelector('h1').textContent"), HOSTILE_SYSTEM_NAME)
        self.assertIn(HOSTILE_SYSTEM_NAME, b.evaluate("document.title"))
        text = b.evaluate("document.body.innerText")
        for name in HOSTILE_STATION_NAMES.values():
            self.assertIn(name[:16], text)


class PrintTest(unittest.TestCase):
    def test_screenshot(self):
        shot = WORK / "sample.png"
        shot.unlink(missing_ok=True)
        browser.run_once(BROWSER, [f"--screenshot={shot}", "--window-size=1280,1600"],
                         (WORK / "sample.html").as_uri())
        self.assertTrue(shot.read_bytes().startswith(b"\x89PNG"))
        self.assertGreater(shot.stat().st_size, 20000)

    def test_pdf_has_a4_pages_running_header_and_page_numbers(self):
        pages = (("sample", "Acme Trading"), ("hostile", HOSTILE_SYSTEM_NAME))

        def print_pdf(name):
            pdf = WORK / f"{name}.pdf"
            pdf.unlink(missing_ok=True)
            browser.run_once(BROWSER, [f"--print-to-pdf={pdf}", "--no-pdf-header-footer"],
                             (WORK / f"{name}.html").as_uri())

        with concurrent.futures.ThreadPoolExecutor() as pool:
            list(pool.map(print_pdf, [name for name, _ in pages]))
        for name, installation in pages:
            pdf = WORK / f"{name}.pdf"
            info = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True, check=True).stdout
            self.assertIn("(A4)", info)
            count = int(re.search(r"^Pages:\s+(\d+)", info, re.M).group(1))
            self.assertGreater(count, 1)
            text = subprocess.run(["pdftotext", "-layout", pdf, "-"], capture_output=True, text=True,
                                  check=True).stdout
            pages = text.split("\f")[:count]
            for number, page in enumerate(pages, 1):
                self.assertIn(f"page {number} of {count}", page, f"{name}: page {number}")
                self.assertIn(installation, page.splitlines()[0], f"{name}: page {number}")
            self.assertNotIn("Filter", pages[0])
            self.assertNotIn("Show unused entries", text)


class MarkupTest(unittest.TestCase):
    def test_tidy_finds_no_error(self):
        for name in ("sample.html", "sample-changes.html", "hostile.html"):
            done = subprocess.run(["tidy", "-errors", "-quiet", WORK / name], capture_output=True, text=True,
                                  check=False)
            self.assertLess(done.returncode, 2, f"{name}:\n{done.stderr}")


if __name__ == "__main__":
    if KDSPRINT is None:
        sys.exit(__doc__)
    if BROWSER is None:
        print("SKIPPED: no Chromium found (scripts/install-deps installs Debian's chromium; "
              "CHROMIUM=path names another)")
        sys.exit(77)
    for tool in ("tidy", "pdftotext", "pdfinfo"):
        if shutil.which(tool) is None:
            sys.exit(f"{tool} is missing: scripts/install-deps installs it")
    unittest.main(argv=sys.argv[:1], verbosity=2)
