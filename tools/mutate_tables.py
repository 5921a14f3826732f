#!/usr/bin/env python3
"""Checks that the corpus test catches single-row changes of the constant tables.

Usage: tools/mutate_tables.py [--work DIR] [--only N,...]

Copies the repository (without build folders) to a scratch folder, then for each change below:
applies it, rebuilds the corpus test there, runs it and puts the change back. A change that does
not compile is counted apart; every change that compiles must make the corpus test fail. Exit
status 0 when every compiling change was caught, 1 otherwise. Takes some minutes; not part of
scripts/test.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

# (file, text of the row as it is, text of the row changed): one row of one constant table each.
MUTATIONS = [
    # repeat counts
    ("src/print/item_tables.cpp", "C(13),   292,", "C(12),   292,"),
    ("src/print/item_tables.cpp", "C(150),  84, 97, 107, 115,", "C(149),  84, 97, 107, 115,"),
    ("src/print/item_tables.cpp", "C(6),    143, 153, 155, 302,", "C(5),    143, 153, 155, 302,"),
    ("src/print/item_tables.cpp", "C(16),   8, 11, 26,", "C(15),   8, 11, 26,"),
    # extra line ends, heading flags, the short script
    ("src/print/item_tables.cpp", "constexpr uint16_t kExtraAlways[] = {0,   5,", "constexpr uint16_t kExtraAlways[] = {0,   4,"),
    ("src/print/item_tables.cpp", "    6,   7,   9,   10,  14,  15,  17,  18,", "    6,   7,   9,   10,  14,  15,  17,  19,"),
    ("src/print/item_tables.cpp", "142, 147, 156, 157, 158, 234, 337,", "142, 147, 156, 157, 158, 234, 338,"),
    # entries dropped from item lists
    ("src/print/item_tables.cpp", "256, 259, 261, 267, 270,", "256, 259, 267, 270,"),
    ("src/print/item_tables.cpp", "constexpr uint16_t kStartAtCountryCode[] = {169, 170};",
     "constexpr uint16_t kStartAtCountryCode[] = {169};"),
    # text ids of header rows
    ("src/text/header_table.cpp", "{  1,  725},", "{  1,  726},"),
    ("src/text/header_table.cpp", "{ 53, 820, 814},", "{ 53, 820, 815},"),
    ("src/text/header_table.cpp", "{  6, When::Always, {P(564, 5), P(493, 40)}},", "{  6, When::Always, {P(565, 5), P(493, 40)}},"),
    ("src/text/header_table.cpp", "{347,  850},", "{347,  851},"),
    # table numbers and texts of the rendering catalogue
    ("src/fields/catalogue.cpp", "{{80},             text(list(kTab80),", "{{81},             text(list(kTab80),"),
    ("src/fields/catalogue.cpp", "{{128},            text(list(kTab128),", "{{126},            text(list(kTab128),"),
    ("src/fields/catalogue.cpp", "{{346, 418},", "{{346, 419},"),
    ("src/fields/catalogue.cpp", "constexpr Choice kTab141[] = {{1, 635}, {2, 636}, {3, 517}, {4, 515},",
     "constexpr Choice kTab141[] = {{1, 635}, {2, 636}, {3, 517}, {4, 516},"),
    ("src/fields/catalogue.cpp", "{{171},            padded(20,", "{{171},            padded(19,"),
    ("src/fields/catalogue.cpp", "constexpr Choice kTab477[] = {{17, 641}, {20, 643},",
     "constexpr Choice kTab477[] = {{17, 641}, {20, 644},"),
    ("src/fields/catalogue.cpp", "constexpr Choice kTab240[] = {{0, 660},", "constexpr Choice kTab240[] = {{0, 661},"),
    ("src/fields/catalogue.cpp", "constexpr Choice kTab385[] = {{115, 1420},", "constexpr Choice kTab385[] = {{114, 1420},"),
    ("src/fields/catalogue.cpp", "{{344, 345},                    number(Form::PlusOneZeroLed,",
     "{{344, 345},                    number(Form::PlusOneBlankLed,"),
    ("src/fields/renderings.cpp", "constexpr Choice kTab120Kind[] = {{1, 624}, {2, 625},",
     "constexpr Choice kTab120Kind[] = {{1, 624}, {2, 626},"),
    # dispatch lists and layouts of the item bodies
    ("src/items/body_table.h", "{87, 92}", "{87, 93}"),
    ("src/items/body_table.h", "{12, 73}", "{12, 55}"),
    ("src/items/body_table.h", "{{243, 44, 0}, {244, 44, 1},", "{{243, 44, 1}, {244, 44, 1},"),
    ("src/items/fixed.cpp", "{176, {Z2, B(18), F(396)}},", "{176, {Z2, B(17), F(396)}},"),
    ("src/items/stations.cpp", "{356, {F(418)}},", "{356, {F(417)}},"),
    ("src/items/numbered.cpp", "{66, F(6), 50},", "{66, F(6), 49},"),
    ("src/items/numbered.cpp", "{138, {B(7), F(98), BlanksTo(13)}},", "{138, {B(7), F(98), BlanksTo(12)}},"),
    ("src/items/ports.cpp", "{100, {B(8), F(115, kTrunk), BlanksTo(12),", "{100, {B(8), F(115, kTrunk), BlanksTo(11),"),
    ("src/items/ports.cpp", "constexpr ModulePorts kPortsOf180[] = {{3, 1},", "constexpr ModulePorts kPortsOf180[] = {{3, 2},"),
    ("src/items/ports.cpp", "{   9,     8,   Split::First },", "{   9,     8,   Split::Pair  },"),
    ("src/items/ports.cpp", "{ 14, 1275},", "{ 14, 1276},"),
    ("src/items/ports.cpp", "constexpr uint16_t kAcceptedTrunkModules[] = {4, 9, 14,",
     "constexpr uint16_t kAcceptedTrunkModules[] = {4, 9, 13,"),
    # text ids of menu nodes
    ("src/text/menu_tree.cpp", None, None),  # filled in below: the first nodes with texts headers use
]


def menu_mutations(root):
    """Three menu nodes whose text ids the header labels of items 7, 10 and 15 show: id + 1."""
    path = os.path.join(root, "src/text/menu_tree.cpp")
    with open(path) as f:
        text = f.read()
    found = []
    for number in (493, 813, 1300):
        match = re.search(r'\{"[^"]*", %d, ' % number, text)
        if match:
            row = match.group(0)
            found.append(("src/text/menu_tree.cpp", row, row.replace(str(number), str(number + 1))))
    return found


def run(cmd, cwd, quiet=True):
    return subprocess.run(cmd, cwd=cwd, stdout=subprocess.DEVNULL if quiet else None,
                          stderr=subprocess.DEVNULL if quiet else None).returncode


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--work", help="scratch folder (default: a new temporary one)")
    ap.add_argument("--only", help="comma-separated numbers of the changes to try")
    args = ap.parse_args()
    source = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    work = args.work or tempfile.mkdtemp(prefix="kdsprint-mutate-")
    copy = os.path.join(work, "repo")
    if not os.path.isdir(copy):
        shutil.copytree(source, copy, ignore=shutil.ignore_patterns("build*", ".git", "out"))
    build = os.path.join(work, "build")
    if run(["cmake", "-S", copy, "-B", build, "-DCMAKE_BUILD_TYPE=RelWithDebInfo"], work) != 0:
        sys.exit("mutate_tables: cmake failed")
    jobs = str(os.cpu_count() or 2)
    if run(["cmake", "--build", build, "-j", jobs, "--target", "test_corpus"], work) != 0:
        sys.exit("mutate_tables: the unchanged copy does not build")
    test = os.path.join(build, "tests", "test_corpus")
    if run([test], work) != 0:
        sys.exit("mutate_tables: the corpus test fails on the unchanged copy")

    mutations = [m for m in MUTATIONS if m[1] is not None] + menu_mutations(copy)
    chosen = range(len(mutations))
    if args.only:
        chosen = [int(n) for n in args.only.split(",")]
    caught = missed = broken = 0
    for n in chosen:
        file, old, new = mutations[n]
        path = os.path.join(copy, file)
        with open(path) as f:
            original = f.read()
        if original.count(old) != 1:
            print("%2d  %-28s row not found once: %s" % (n, file, old))
            broken += 1
            continue
        with open(path, "w") as f:
            f.write(original.replace(old, new))
        try:
            if run(["cmake", "--build", build, "-j", jobs, "--target", "test_corpus"], work) != 0:
                verdict = "does not compile"
                broken += 1
            elif run([test, "--gtest_brief=1"], work) != 0:
                verdict = "caught"
                caught += 1
            else:
                verdict = "MISSED"
                missed += 1
        finally:
            with open(path, "w") as f:
                f.write(original)
        print("%2d  %-16s %-28s %s -> %s" % (n, verdict, file, old.strip(), new.strip()), flush=True)
    print("%d caught, %d missed, %d not compiling or not applicable" % (caught, missed, broken))
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main())
