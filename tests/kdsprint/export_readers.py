#!/usr/bin/env python3
"""kdsprint export read back by real readers: Python's json and csv modules, and sqlite3's
.import --csv, where a query finds station 102's name, and, in the export of two installations,
the one that sends trunk calls to station 108 at night.

    export_readers.py KDSPRINT SAMPLE WORK_DIR SQLITE3
"""
import csv
import json
import subprocess
import sys
from pathlib import Path

FIELDS = ["file", "system", "section", "item", "index", "entity_kind", "entity", "entity_name", "title",
          "menu_path", "menu_names", "value", "text"]


def export(kdsprint, sample, out, *options):
    subprocess.run([kdsprint, "export", *options, sample, "-o", str(out)], check=True)
    return out


def check(condition, message):
    if not condition:
        sys.exit("export_readers: " + message)


def as_csv(record):
    """A JSON record as the CSV writes it: menu names joined, a formula's first character guarded."""
    row = {}
    for k, v in record.items():
        text = " › ".join(v) if isinstance(v, list) else str(v)
        if not isinstance(v, int) and text[:1] in ("=", "+", "-", "@", "\t", "\r"):
            text = "'" + text
        row[k] = text
    return row


def station_cells(records, number):
    return {r["title"]: r for r in records if r["entity_kind"] == "station" and r["entity"] == number}


def main(kdsprint, sample, work, sqlite3):
    work = Path(work)
    work.mkdir(parents=True, exist_ok=True)

    jsonl = export(kdsprint, sample, work / "sample.jsonl")
    with open(jsonl, encoding="utf-8") as f:
        lines = f.read().splitlines()
    records = [json.loads(line) for line in lines]
    check(len(records) > 0, "no JSON record")
    check(all(list(r) == FIELDS for r in records), "a JSON record without the fields in order")
    check(all(isinstance(r["item"], int) and isinstance(r["index"], int) for r in records),
          "item and index are not numbers")
    s102 = station_cells(records, "102")
    check(s102.get("Name", {}).get("value") == "Sales # 1", f"station 102's name in JSON: {s102.get('Name')}")
    check(s102["Name"]["menu_path"] == "1412" and s102["Name"]["menu_names"] == ["Stations", "Name"],
          f"station 102's name has no menu path and names: {s102['Name']}")
    check(all(r["entity_name"] == "Sales # 1" for r in s102.values()), "a record of station 102 lacks its name")
    check(all(r["system"] == "Acme Trading" and r["file"] == sample for r in records),
          "a record without the file and the system's name")
    groups = {r["entity"] for r in records if r["entity_kind"] == "group"}
    check(groups == {"30", "31"} and not any(r["entity_kind"] == "station" and r["entity"] in groups
                                             for r in records), f"hunt groups are not groups: {groups}")
    check(not any(set(r["value"]) <= set("- ") and r["value"] for r in records), "a placeholder as a value")
    check(station_cells(records, "101")["Name"]["value"] == "Müller", "station 101's name is not Müller in UTF-8")
    check(station_cells(records, "104")["Name"]["value"] == 'Conf. "Blue"', "station 104's quoted name")

    csv_out = export(kdsprint, sample, work / "sample.csv", "--format", "csv")
    with open(csv_out, encoding="utf-8", newline="") as f:
        rows = list(csv.DictReader(f))
    check(list(rows[0]) == FIELDS, f"CSV header: {list(rows[0])}")
    check(rows == [as_csv(r) for r in records], "the CSV records differ from the JSON records")
    check(any(r["text"].startswith("'-") for r in rows), "no CSV text guarded against a formula")

    everything = export(kdsprint, sample, work / "all.jsonl", "--all")
    with open(everything, encoding="utf-8") as f:
        all_records = [json.loads(line) for line in f]
    check(len(all_records) > len(records), "--all adds no record of an unused entry")

    db = work / "sample.db"
    db.unlink(missing_ok=True)
    subprocess.run([sqlite3, str(db), f".import --csv {csv_out} cells"], check=True)
    query = ("SELECT value FROM cells WHERE entity_kind = 'station' AND entity = '102' "
             "AND menu_path = '1412';")
    found = subprocess.run([sqlite3, str(db), query], check=True, capture_output=True, text=True).stdout
    check(found == "Sales # 1\n", f"sqlite3 finds station 102's name as {found!r}")
    quoted = subprocess.run([sqlite3, str(db), query.replace("'102'", "'104'")], check=True,
                            capture_output=True, text=True).stdout
    check(quoted == 'Conf. "Blue"\n', f"sqlite3 finds station 104's name as {quoted!r}")
    count = subprocess.run([sqlite3, str(db), "SELECT count(*) FROM cells;"], check=True,
                           capture_output=True, text=True).stdout
    check(int(count) == len(records), f"sqlite3 imported {count.strip()} of {len(records)} records")

    # A second installation whose trunk 0201 sends night calls to station 100, exported with the
    # first into one table: one query answers for both.
    other = work / "beta.kds"
    text = Path(sample).read_text(encoding="utf-8")
    text = text.replace('str:"Acme Trading"', 'str:"Beta Works"').replace("record 116 0 - : u16:8",
                                                                        "record 116 0 - : u16:0")
    other.write_text(text, encoding="utf-8")
    both = export(kdsprint, sample, work / "both.csv", "--format", "csv", str(other))
    db.unlink()
    subprocess.run([sqlite3, str(db), f".import --csv {both} cells"], check=True)
    night = ("SELECT DISTINCT system FROM cells WHERE entity_kind = 'trunk' AND menu_path = '1617' "
             "AND value = '108' ORDER BY system;")
    found = subprocess.run([sqlite3, str(db), night], check=True, capture_output=True, text=True).stdout
    check(found == "Acme Trading\n", f"sqlite3 finds night calls to 108 at {found!r}")
    files = subprocess.run([sqlite3, str(db), "SELECT DISTINCT file, system FROM cells ORDER BY file;"], check=True,
                           capture_output=True, text=True).stdout
    check(files == f"{other}|Beta Works\n{sample}|Acme Trading\n" or
          files == f"{sample}|Acme Trading\n{other}|Beta Works\n", f"the files and systems: {files!r}")


if __name__ == "__main__":
    main(*sys.argv[1:])
