#!/usr/bin/env python3
"""Benchmark of kdsprint archive (a script, not a test): a generated fleet imported into a store,
then the time of log, of changes between two versions far apart (beside kdsprint changes on the
two files) and of a fleet-wide search; the import rate and the store's size against the files'.

  bench/archive_bench.py build/kdsprint [--sites 500] [--versions 20] [--jobs 4] [--postgresql]

Installations are edits of a few generated ones (tools/gen_kds.py: sparse, normal and full, 15 to
500 stations), each with its own system name; every version changes a few values, as a technician
does on a visit."""

import argparse
import os
import random
import re
import statistics
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "archive"))
import postgresql_server  # noqa: E402

GEN = os.path.join(HERE, "..", "tools", "gen_kds.py")
BASES = (("sparse", 1), ("sparse", 2), ("normal", 3), ("normal", 4), ("full", 5))
NUMBER = re.compile(rb"u16:(\d+)")


def edited(lines, rng, edits):
    """lines with a few values changed: a station's name, or a 16-bit value one up or down."""
    lines = list(lines)
    records = [i for i, l in enumerate(lines) if l.startswith(b"record ")]
    for _ in range(edits):
        i = rng.choice(records)
        line = lines[i]
        if b'str:"' in line and line.startswith(b"record 55 "):
            lines[i] = re.sub(rb'str:"[^"]*"', b'str:"Name %d"' % rng.randrange(10000), line, count=1)
        else:
            lines[i] = NUMBER.sub(lambda m: b"u16:%d" % (int(m.group(1)) ^ 1), line, count=1)
    return lines


def fleet(folder, sites, versions):
    """The files of every version of every installation; their total size."""
    bases = []
    for size, seed in BASES:
        path = os.path.join(folder, f"base-{size}-{seed}.kds")
        subprocess.run([sys.executable, GEN, "--seed", str(seed), "--size", size, "-o", path], check=True)
        with open(path, "rb") as f:
            bases.append([l for l in f.read().splitlines(keepends=True) if not l.startswith(b"record 73 ")])
    files, total = [], 0
    for s in range(sites):
        rng = random.Random(s)
        lines = bases[s % len(bases)] + [b'record 73 - - : str:"Site %04d"\n' % s]
        site_files = []
        for v in range(versions):
            if v > 0:
                lines = edited(lines, rng, rng.randint(1, 5))
            path = os.path.join(folder, f"site{s:04d}-{v + 1:02d}.kds")
            with open(path, "wb") as f:
                f.writelines(lines)
            total += os.path.getsize(path)
            site_files.append(path)
        files.append(site_files)
    return files, total


def timed(command, env, repeat=5):
    """The median wall time of command, in seconds."""
    times = []
    for _ in range(repeat):
        start = time.perf_counter()
        subprocess.run(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
        times.append(time.perf_counter() - start)
    return statistics.median(times)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("kdsprint")
    parser.add_argument("--sites", type=int, default=500)
    parser.add_argument("--versions", type=int, default=20)
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--postgresql", action="store_true")
    a = parser.parse_args()
    work = tempfile.mkdtemp(prefix="kdsprint-archive-bench-")
    server = None
    if a.postgresql:
        server = postgresql_server.start()
        server.new_database("bench")
        store = server.uri("bench")
    else:
        store = os.path.join(work, "archive.sqlite")
    env = dict(os.environ, KDSPRINT_ARCHIVE=store)
    try:
        files, total = fleet(work, a.sites, a.versions)
        subprocess.run([a.kdsprint, "archive", "sites"], env=env, check=True, stdout=subprocess.DEVNULL)

        def add_site(site_files):  # an installation's versions in order, installations side by side
            subprocess.run([a.kdsprint, "archive", "add", "--quiet", "--by", "bench", *site_files], env=env,
                           check=True, stderr=subprocess.DEVNULL)

        start = time.perf_counter()
        with ThreadPoolExecutor(a.jobs) as pool:
            list(pool.map(add_site, files))
        imported = time.perf_counter() - start
        if server:
            size = int(server.psql("bench", "SELECT pg_database_size('bench')").strip())
        else:
            subprocess.run(["sqlite3", store, "PRAGMA wal_checkpoint(TRUNCATE)"], check=True, stdout=subprocess.DEVNULL)
            size = os.path.getsize(store)
        full = max(s for s in range(a.sites) if s % len(BASES) == len(BASES) - 1 or s < len(BASES))  # full size
        site = f"Site {full:04d}"
        start_up = timed([a.kdsprint, "languages"], env)
        log = timed([a.kdsprint, "archive", "log", site], env)
        changes = timed([a.kdsprint, "archive", "changes", site, "1", str(a.versions)], env)
        direct = timed([a.kdsprint, "changes", files[full][0], files[full][-1]], env)
        search = timed([a.kdsprint, "archive", "search", "--path", "116", "Site 0001"], env)
        search_value = timed([a.kdsprint, "archive", "search", "Name 42*"], env)
        versions = a.sites * a.versions
        print(f"store: {'PostgreSQL' if server else 'SQLite'}; {a.sites} installations x {a.versions} versions "
              f"= {versions} versions; {os.cpu_count()} cores, {a.jobs} adding at once")
        print(f"import:            {versions / imported:8.1f} versions/s ({imported:.1f} s)")
        print(f"store size:        {size / 1e6:8.1f} MB for {total / 1e6:.1f} MB of files ({size / total:.3f})")
        print(f"start-up:          {start_up * 1000:8.1f} ms (kdsprint languages: every figure below holds it)")
        print(f"log:               {log * 1000:8.1f} ms ({site})")
        print(f"changes 1..{a.versions}:     {changes * 1000:8.1f} ms; kdsprint changes on the two files "
              f"{direct * 1000:.1f} ms")
        print(f"search --path 116: {search * 1000:8.1f} ms; a value prefix over the fleet {search_value * 1000:.1f} ms")
    finally:
        if server:
            server.stop()
        subprocess.run(["rm", "-rf", work], check=False)


if __name__ == "__main__":
    main()
