"""kdsprint archive against a real store: a SQLite file, or a PostgreSQL server that
postgresql_server.py starts (--postgresql). Usage: archive_test.py KDSPRINT SOURCE WORKDIR [--postgresql]"""

import json
import os
import shutil
import signal
import subprocess
import sys
import time
import unittest

KDSPRINT, SOURCE, WORK = sys.argv[1:4]
POSTGRESQL = "--postgresql" in sys.argv[4:]
GEN = os.path.join(SOURCE, "tools", "gen_kds.py")
HOSTILE = "'; DROP TABLE sites; --"
server = None  # the PostgreSQL server of this run


def run(*args, input=None, check=True, store=None):
    env = dict(os.environ, KDSPRINT_ARCHIVE=store or "")
    done = subprocess.run([KDSPRINT, *args], input=input, stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env,
                          check=False)
    if check and done.returncode != 0:
        raise AssertionError(f"kdsprint {' '.join(args)}: exit {done.returncode}: {done.stderr.decode()}")
    return done


def generate(path, seed, size="sparse", change_of=None):
    if not os.path.exists(path):
        extra = ["--change-of", change_of] if change_of else []
        subprocess.run([sys.executable, GEN, "--seed", str(seed), "--size", size, *extra, "-o", path], check=True)
    return path


def printout(path_or_text):
    """The printout of a KDS file, or of KDS text given as bytes."""
    if isinstance(path_or_text, bytes):
        return run("print", "--quiet", "-", input=path_or_text).stdout
    return run("print", "--quiet", path_or_text).stdout


def history():
    """A generated installation and three changes of it, each of the one before."""
    files = [generate(os.path.join(WORK, "h1.kds"), 11, "normal")]
    for n in range(2, 5):
        files.append(generate(os.path.join(WORK, f"h{n}.kds"), 20 + n, "normal", files[-1]))
    return files


def with_system_name(path, name, out):
    """A copy of the KDS at path whose installation is called name."""
    with open(path, encoding="utf-8", errors="surrogateescape") as f:
        lines = [l for l in f if not l.startswith("record 73 ")]
    lines.append(f'record 73 - - : str:"{name}"\n')
    with open(out, "w", encoding="utf-8", errors="surrogateescape") as f:
        f.writelines(lines)
    return out


class ArchiveCase(unittest.TestCase):
    def setUp(self):
        if POSTGRESQL:
            self.database = server.new_database(self.id().split(".")[-1])
            self.store = server.uri(self.database)
        else:
            self.store = os.path.join(WORK, self.id().split(".")[-1] + ".sqlite")
            for suffix in ("", "-wal", "-shm"):
                if os.path.exists(self.store + suffix):
                    os.remove(self.store + suffix)

    def kds(self, *args, **kwargs):
        return run(*args, store=self.store, **kwargs)

    def sql(self, statement):
        """Runs statement in the store with the database's own client."""
        if POSTGRESQL:
            return server.psql(self.database, statement)
        return subprocess.run(["sqlite3", self.store, statement], check=True, stdout=subprocess.PIPE).stdout.decode()


class History(ArchiveCase):
    def test_every_version_prints_as_added_and_changes_match(self):
        files = history()
        for n, f in enumerate(files, 1):
            added = self.kds("archive", "add", "--site", "Office", "--by", f"tech{n}", "--ticket", f"T-{n}", f)
            self.assertIn(f"Office: version {n} added", added.stdout.decode())
        again = self.kds("archive", "add", "--site", "Office", files[-1]).stdout.decode()
        self.assertIn("prints as version 4: no version added", again)
        for n, f in enumerate(files, 1):
            shown = self.kds("archive", "show", f"Office@{n}").stdout
            self.assertEqual(printout(shown), printout(f), f"version {n}")
        for a, b in ((1, 2), (1, 4), (3, 4), (4, 1)):
            archived = self.kds("archive", "changes", "Office", str(a), str(b)).stdout
            direct = run("changes", files[a - 1], files[b - 1], check=False).stdout
            self.assertEqual(archived, direct, f"changes {a} {b}")
        jsonl = self.kds("archive", "changes", "--format", "jsonl", "Office").stdout
        self.assertEqual(jsonl, run("changes", "--format", "jsonl", files[2], files[3], check=False).stdout)
        by = self.kds("archive", "changes", "--since-by", "tech2", "Office").stdout
        self.assertEqual(by, run("changes", files[1], files[3], check=False).stdout)
        empty = os.path.join(WORK, "empty.kds")
        with open(empty, "w") as f:
            f.write("kds 1\n")
        since_ever = self.kds("archive", "changes", "--since", "2000-01-01", "Office").stdout
        self.assertEqual(since_ever, run("changes", empty, files[3], check=False).stdout)
        since_now = self.kds("archive", "changes", "--since", "2999-12-31", "Office").stdout  # from the last to itself
        self.assertEqual(since_now, run("changes", files[3], files[3], check=False).stdout)
        log = [json.loads(l) for l in self.kds("archive", "log", "--format", "jsonl", "Office").stdout.splitlines()]
        self.assertEqual([v["version"] for v in log], [4, 3, 2, 1])
        self.assertEqual((log[0]["by"], log[0]["ticket"]), ("tech4", "T-4"))
        # The summary speaks the installation's language: German for these seeds.
        self.assertRegex(log[0]["changes"], r"\d+ \w+ (hinzugefügt|entfernt|geändert)")
        self.assertEqual(log[-1]["changes"], "first version")
        sites = [json.loads(l) for l in self.kds("archive", "sites", "--format", "jsonl").stdout.splitlines()]
        self.assertEqual([(s["site"], s["versions"], s["by"]) for s in sites], [("Office", 4, "tech4")])

    def test_standard_input_and_the_system_name(self):
        named = with_system_name(history()[0], "Branch Nord", os.path.join(WORK, "named.kds"))
        with open(named, "rb") as f:
            self.kds("archive", "add", "-", input=f.read())
        self.assertEqual(printout(self.kds("archive", "show", "Branch Nord").stdout), printout(named))

    def test_a_kds_that_fails_to_load_stores_nothing(self):
        good = history()[0]
        bad = os.path.join(WORK, "bad.kds")
        with open(bad, "w") as f:
            f.write("kds 1\nrecord 10 0 - : u8:1\nrecord 10 0 - : u8:2\n")
        done = self.kds("archive", "add", "--site", "X", good, bad, check=False)
        self.assertEqual(done.returncode, 2)
        self.assertIn("bad.kds:3: duplicate record", done.stderr.decode())
        self.assertEqual(self.kds("archive", "sites", "--format", "jsonl").stdout, b"")

    def test_errors_are_plain(self):
        self.kds("archive", "add", "--site", "A", history()[0])
        for args, said in ((["show", "A@9"], "A has no version 9; it has 1 to 1"),
                           (["log", "Nowhere"], "no installation Nowhere"),
                           (["frobnicate"], "unknown archive command"),
                           (["changes", "A", "x"], "not a version number")):
            done = self.kds("archive", *args, check=False)
            self.assertEqual(done.returncode, 2, args)
            self.assertIn(said, done.stderr.decode(), args)


class Search(ArchiveCase):
    def test_a_value_set_in_one_installation_is_found_there_only(self):
        base = history()[0]
        for n in range(3):
            name = "Needle Works" if n == 1 else f"Hay {n}"
            self.kds("archive", "add", "--site", f"site{n}",
                     with_system_name(base, name, os.path.join(WORK, f"s{n}.kds")))
        found = [json.loads(l) for l in
                 self.kds("archive", "search", "--format", "jsonl", "--path", "116", "Needle Works").stdout.splitlines()]
        self.assertEqual([(f["site"], f["version"], f["value"]) for f in found], [("site1", 1, "Needle Works")])
        prefix = self.kds("archive", "search", "--format", "csv", "Needle*").stdout.decode().splitlines()
        self.assertEqual(prefix[0], "site,version,entity_kind,entity,name,title,menu_path,value")
        self.assertEqual(len(prefix), 2)
        everywhere = self.kds("archive", "search", "--format", "jsonl", "--path", "116", "Hay ?").stdout
        self.assertEqual(sorted(json.loads(l)["site"] for l in everywhere.splitlines()), ["site0", "site2"])

    def test_all_versions_finds_what_a_later_version_changed(self):
        base = history()[0]
        self.kds("archive", "add", "--site", "S", with_system_name(base, "Old Name", os.path.join(WORK, "o.kds")))
        self.kds("archive", "add", "--site", "S", with_system_name(base, "New Name", os.path.join(WORK, "n.kds")))
        self.assertEqual(self.kds("archive", "search", "--format", "jsonl", "Old Name").stdout, b"")
        old = [json.loads(l) for l in
               self.kds("archive", "search", "--all-versions", "--format", "jsonl", "Old Name").stdout.splitlines()]
        self.assertEqual([(f["version"], f["last_version"]) for f in old], [(1, 1)])
        log = self.kds("archive", "log", "S").stdout.decode()
        self.assertIn("1 Einstellung geändert", log)  # in the installation's language, German

    def test_hostile_names_and_texts_are_data(self):
        kds = with_system_name(history()[0], HOSTILE, os.path.join(WORK, "hostile.kds"))
        self.kds("archive", "add", kds)
        self.kds("archive", "add", "--site", HOSTILE + "2", kds)
        found = self.kds("archive", "search", "--format", "jsonl", HOSTILE).stdout.splitlines()
        self.assertEqual(sorted(json.loads(l)["site"] for l in found), [HOSTILE, HOSTILE + "2"])
        self.assertEqual(self.kds("archive", "search", "--site", HOSTILE, "--path", "116").stdout.count(b"DROP"), 2)
        sites = [json.loads(l)["site"] for l in self.kds("archive", "sites", "--format", "jsonl").stdout.splitlines()]
        self.assertEqual(sites, [HOSTILE, HOSTILE + "2"])
        self.assertEqual(printout(self.kds("archive", "show", HOSTILE + "@1").stdout), printout(kds))


class Schema(ArchiveCase):
    def test_a_newer_schema_is_refused(self):
        self.kds("archive", "add", "--site", "A", history()[0])
        self.sql("UPDATE meta SET value = '2' WHERE name = 'schema'")
        done = self.kds("archive", "sites", check=False)
        self.assertEqual(done.returncode, 2)
        self.assertIn("schema version 2, newer than version 1", done.stderr.decode())

    def test_derived_data_is_rebuilt(self):
        files = history()
        for f in files[:2]:
            self.kds("archive", "add", "--site", "A", f)
        log = self.kds("archive", "log", "A").stdout
        self.sql("UPDATE versions SET summary = 'stale', printout = 'stale'")
        self.sql("DELETE FROM cells")
        self.kds("archive", "reindex")
        self.assertEqual(self.kds("archive", "log", "A").stdout, log)
        self.assertNotEqual(self.kds("archive", "search", "--site", "A", "--path", "116").stdout.count(b"\n"), 1)
        # Indexed by another kdsprint: rebuilt at the next use.
        self.sql("UPDATE versions SET summary = 'stale'")
        self.sql("UPDATE meta SET value = 'kdsprint 0.0.1' WHERE name = 'indexed_by'")
        self.assertEqual(self.kds("archive", "log", "A").stdout, log)
        self.assertIn("prints as version 2", self.kds("archive", "add", "--site", "A", files[1]).stdout.decode())


class Writers(ArchiveCase):
    def test_parallel_adds_lose_nothing(self):
        files = history()
        env = dict(os.environ, KDSPRINT_ARCHIVE=self.store)
        self.kds("archive", "sites")  # the schema first, as any earlier use makes it
        own = [subprocess.Popen([KDSPRINT, "archive", "add", "--quiet", "--site", f"own{i}", *files], env=env)
               for i in range(3)]
        shared = [subprocess.Popen([KDSPRINT, "archive", "add", "--quiet", "--site", "shared", "--by", str(i), f],
                                   env=env) for i, f in enumerate(files)]
        self.assertEqual([p.wait() for p in own + shared], [0] * (len(own) + len(shared)))
        printouts = [printout(f) for f in files]
        for i in range(3):
            for n in range(1, 5):
                self.assertEqual(printout(self.kds("archive", "show", f"own{i}@{n}").stdout), printouts[n - 1])
        log = [json.loads(l) for l in self.kds("archive", "log", "--format", "jsonl", "shared").stdout.splitlines()]
        self.assertEqual(sorted(v["version"] for v in log), [1, 2, 3, 4])
        for v in log:  # each version holds the file of the writer it names
            shown = self.kds("archive", "show", f"shared@{v['version']}").stdout
            self.assertEqual(printout(shown), printouts[int(v["by"])])

    def test_a_killed_add_leaves_a_whole_version_or_none(self):
        files = history()
        env = dict(os.environ, KDSPRINT_ARCHIVE=self.store)
        self.kds("archive", "add", "--site", "K", files[0])
        printouts = [printout(f) for f in files]
        for attempt in range(8):
            p = subprocess.Popen([KDSPRINT, "archive", "add", "--quiet", "--site", "K", files[1 + attempt % 3]],
                                 env=env)
            time.sleep(0.05 + 0.08 * attempt)
            p.send_signal(signal.SIGKILL)
            p.wait()
        self.kds("archive", "add", "--site", "K", files[0])  # no lock left behind
        numbers = [json.loads(l)["version"] for l in
                   self.kds("archive", "log", "--format", "jsonl", "K").stdout.splitlines()]
        self.assertEqual(sorted(numbers), list(range(1, len(numbers) + 1)))
        for n in numbers:
            self.assertIn(printout(self.kds("archive", "show", f"K@{n}").stdout), printouts, f"version {n}")
        if not POSTGRESQL:
            self.assertEqual(self.sql("PRAGMA integrity_check").strip(), "ok")


if __name__ == "__main__":
    os.makedirs(WORK, exist_ok=True)
    if POSTGRESQL:
        sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
        import postgresql_server
        server = postgresql_server.start(os.path.join(WORK, "server"))
        if server is None:
            print("no PostgreSQL server program (Debian: postgresql): skipped")
            sys.exit(77)
    try:
        result = unittest.main(argv=[sys.argv[0], "-v"], exit=False).result
    finally:
        if server is not None:
            server.stop()
    sys.exit(0 if result.wasSuccessful() else 1)
