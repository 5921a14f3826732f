#!/usr/bin/env python3
"""kdsprint export read back by real readers: Python's json and csv modules, and sqlite3's
.import --csv, where a query finds station 102's name.

    export_readers.py KDSPRINT SAMPLE WORK_DIR SQLITE3
"""
import csv
import json
import subprocess
import sys
from pathlib import Path

FIELDS = ["section", "item", "index", "entity_kind", "entity", "title", "menu_path", "menu_names", "value"]


def export(kdsprint, sample, out, *options):
    subprocess.run([kdsprint, "export", *options, sample, "-o", str(out)], check=True)
    return out


def check(condition, message):
    if not condition:
        sys.exit("export_readers: " + message)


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
    check(s102["Name"]["menu_path"] == "1412" and s102["Name"]["menu_names"] == "Stations › Name",
          f"station 102's name has no menu path and names: {s102['Name']}")
    check(station_cells(records, "101")["Name"]["value"] == "Müller", "station 101's name is not Müller in UTF-8")
    check(station_cells(records, "104")["Name"]["value"] == 'Conf. "Blue"', "station 104's quoted name")

    csv_out = export(kdsprint, sample, work / "sample.csv", "--format", "csv")
    with open(csv_out, encoding="utf-8", newline="") as f:
        rows = list(csv.DictReader(f))
    check(list(rows[0]) == FIELDS, f"CSV header: {list(rows[0])}")
    as_text = [{k: str(v) for k, v in r.items()} for r in records]
    check(rows == as_text, "the CSV records differ from the JSON records")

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


if __name__ == "__main__":
    main(*sys.argv[1:])
