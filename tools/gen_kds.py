#!/usr/bin/env python3
"""Generates KDS text files of made-up installations, deterministic by seed.

Usage:
  tools/gen_kds.py --seed N [--size sparse|normal|full] [--language 0..26]
                   [--line-end crlf|lf] [--change-of FILE_OR_SEED] [--bulk-records N] -o FILE

--size       how much of the installation is filled: 'sparse' a few entries of a few tables,
             'normal' about half of every list, 'full' every station 0..375 and 436..585 with a
             call number and a name, every slot 2..13 with a module and its ports, every list as
             full as its print item repeats, a value in every table the printout reads.
--language   the printout's language (table 10, entry 0); default: chosen by the seed.
--line-end   the printout's line ends (table 714); the file itself is written with the same ones.
--change-of  a realistic change of the installation in FILE (a KDS text file), or of the one
             that this command makes with --seed FILE_OR_SEED and the same other options:
             stations added, removed and renamed, settings changed, entries added and dropped.
             --seed then chooses the change.
--bulk-records N
             appends N small records of tables the printout does not read (for loader benchmarks:
             2200000 make a file of about 55 MB).

Values go at and beyond the documented ranges on purpose: no-value marks 0xFFFF, numbers above
99 for two-digit forms, strings without an end cell, read counts smaller and larger than the
stored bytes, control characters in names, unknown module types and choice values.
"""

import argparse
import random
import sys

NO_VALUE = 0xFFFF
STATIONS = range(0, 376)
HIGH_STATIONS = range(436, 586)
TRUNKS = range(0, 60)
LOGICAL_TRUNKS = range(376, 436)
MAX_RECORD = 104
MAX_KEYED = 24
DIGITS = "0123456789" * 3 + "ABCDE"  # codes 10..14; * and # are B and C
NAME_CHARS = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 .-/&"
NAME_BYTES = [0xC4, 0xD6, 0xDC, 0xE4, 0xF6, 0xFC, 0xDF, 0xE9, 0xE8, 0xF1, 0xA7, 0x80]
CONTROL_BYTES = [0x01, 0x07, 0x09, 0x0A, 0x0D, 0x1B, 0x7F]

# Module types: those with port layouts, names, trunk lines and module ports, and a few unknown.
PORT_SPLITS = {1: 8, 2: 4, 144: 16, 3: 30, 146: 30, 9: 8, 169: 8, 14: 2, 15: 4, 161: 4, 177: 4, 235: 1}
SPLIT_KIND = {1: "pair", 2: "pair", 144: "pair", 3: "second", 146: "second"}  # others: first
NAMED_MODULES = [1, 2, 3, 4, 5, 6, 8, 9, 12, 13, 14, 15, 16, 23, 24, 127, 134, 136, 138, 140,
                 144, 146, 152, 161, 162, 169, 173, 177, 187, 226, 230, 235]
MODULE_PORTS = {1: 4, 2: 2, 144: 8, 3: 1, 146: 1}
TRUNK_LINE_MODULES = [9, 14, 15, 161, 169, 177]  # listed by the trunk line rows, with port layouts
UNKNOWN_MODULES = [0, 7, 100, 250, 0xFFFE]

# Choice values per table (first 16-bit field); a value or two outside each list is added.
YES_NO = [0, 1]  # other values come from odd()
CHOICES = {}
for _tables, _values in [
    ((25, 27, 28, 29, 50, 98, 99, 127, 202, 208, 226, 227, 261, 406, 569, 572, 575), YES_NO),
    ((92, 101, 175, 176, 177, 198, 199, 200, 215, 218, 233, 264, 270, 308, 383, 391, 400, 454,
      459, 495, 536), YES_NO),
    ((105, 162, 221, 258, 266, 279, 313, 384, 388, 390, 403, 415), [0, 1]),
    ((21,), [2, 4, 0]), ((80,), [0, 16, 32, 48, 1]), ((91,), [0, 1, 2]), ((128,), [0, 1, 2, 3]),
    ((131,), [0, 1, 2]), ((196,), [0, 1, 2]), ((214,), [0, 1, 2, 3]), ((217,), [0, 1, 2]),
    ((222,), [0, 1, 2, 3]), ((223, 224, 225, 228, 236, 245, 249, 341), [0, 1, 2]),
    ((240,), list(range(16))), ((271, 272, 273, 307), [0, 1, 2, 3]), ((312,), [4, 8, 12, 16, 0]),
    ((374,), [1, 2, 3, 0]), ((375,), [1, 2, 0]), ((385,), [115, 116, 0]), ((412, 458), [1, 2, 0]),
    ((416,), [0, 1, 2, 3, 4]), ((452, 662, 663, 664), [1, 2, NO_VALUE, 0]),
    ((476,), [0, 2, 3, 4, 11, 12, 1]), ((477,), [17, 20, 21, 43, 0]), ((494,), [0, 1, 2]),
    ((548,), [0, 1]), ((668,), [1, 0]), ((10,), list(range(28))), ((45, 134), [0, 1, 2]),
    ((141,), list(range(1, 11))), ((171,), list(range(9))), ((265,), [0, 1, NO_VALUE, 2]),
    ((351,), list(range(1, 9))), ((451,), [1, 2, 3, 0]), ((24,), [0, 1, 2]),
    ((660,), [0, 1, 2]), ((512,), [1, 2, 3, 0]),
]:
    for _t in _tables:
        CHOICES[_t] = _values

NUMBER_TABLES = (94, 117, 118, 119, 342, 405, 344, 345, 346, 418, 376, 394, 347, 348, 353, 229, 230,
                 231, 232, 244, 461, 144, 152, 153, 154, 155, 305, 306, 513, 124, 266, 250, 72)
STATION_TABLES = (18, 19, 30, 31, 32, 115, 116, 143, 147, 262, 398, 399, 426, 453, 460, 488, 661,
                  665, 666, 667, 659)
CHAR_TABLES = (55, 73, 103, 108, 110, 145, 167, 309, 310, 311, 349, 355, 350)
DIGIT_TABLES = (5, 6, 44, 60, 106, 107, 125, 129, 148, 161, 246, 247, 257, 268, 269, 389, 392, 404,
                409, 417, 514, 556, 557, 96)

# Where the printout reads each table: lists of (index1 values, index2 values); None is '-'.
ONE = [None]
SINGLE_TABLES = (196, 101, 200, 198, 495, 73, 199, 374, 376, 240, 249, 659, 32, 31, 92, 175, 176,
                 177, 264, 25, 302, 304, 306, 305, 394, 208, 222, 223, 224, 29, 214, 202, 229, 453,
                 661, 230, 665, 231, 666, 232, 244, 461, 667, 225, 383, 398, 399, 308, 400, 80, 488,
                 403, 459, 261, 548, 569, 668, 161, 404, 406, 28, 268, 269, 270, 556, 557, 411, 412,
                 516, 517, 413, 414, 415, 313, 417, 458, 27, 341, 217, 236, 226, 227, 245, 385,
                 512, 442, 443, 444, 445)
STATION_ROW_TABLES = (460, 171, 162, 105, 388, 50, 99, 215, 218, 279, 221, 233, 10, 390, 391, 91,
                      78, 4, 119, 117, 118, 307, 451, 393, 450, 258, 513, 418, 124, 55, 60)
PLACES = {t: [(ONE, ONE)] for t in SINGLE_TABLES}


def place(tables, first, second=ONE):
    for t in tables:
        PLACES.setdefault(t, []).append((list(first), list(second)))


place(STATION_ROW_TABLES, STATIONS)
place((55, 60), HIGH_STATIONS)
place((121,), HIGH_STATIONS, range(21))
place((660,), range(70))
place((669,), range(6))
place((658, 656), range(10))
place((21, 452, 662, 663, 664), [0])
place((44,), [0, 1])
place((212,), [0, 1])
place((212,), [2, 3], range(4))
place((72, 250, 375, 45, 103, 134, 265, 266, 98, 309, 310, 311, 312, 129), range(16))
place((169,), range(16), range(3))
place((96,), range(16), range(10))
place((5,), range(100))
place((6,), range(50))
place((246, 247), range(5), range(10))
place((373,), range(1000))
place((120,), range(70), range(7))
place((19,), range(10), range(4))
place((392, 409, 536), range(6))
place((454,), range(6), range(6))
place((110, 108), range(10))
place((395, 30, 18, 24, 228, 260, 141, 144, 143, 145, 494, 149, 147, 148, 152, 153, 154, 155, 167),
      range(4))
place((396,), range(16))
place((262,), range(5))
place((514,), range(100))
place((349, 350, 351), range(254))
place((352, 353), range(7), range(8))
place((344, 345, 346, 347, 348), range(254), range(16))
place((355, 342), range(514))
place((539, 389, 426), range(64))
place((515,), range(3))
place((115, 116, 384, 94, 125, 405, 416, 128), TRUNKS)
place((450, 49, 131, 127, 572, 575), LOGICAL_TRUNKS)
place((132,), range(4))
place((378,), range(8))
place((8, 74), range(4))

# Tables read only where another table points to them: wherever they can be read.
ALWAYS = {260}

DENSITY = {"sparse": 0.06, "normal": 0.5, "full": 1.0}


def u16(v):
    return [v & 0xFF, v >> 8 & 0xFF]


def u32(v):
    return u16(v & 0xFFFF) + u16(v >> 16 & 0xFFFF)


def digit_code(c):
    return int(c, 16)


class Installation:
    """The statements of one KDS, one per key, in the order they were first set."""

    def __init__(self):
        self.lines = {}

    def set(self, key, text):
        self.lines[key] = text

    def record(self, table, i1, i2, payload, count=None):
        assert len(payload) <= MAX_RECORD
        self.set(("record", table, i1, i2), (table, i1, i2, payload, count))

    def keyed(self, table, key, payload, count=None):
        assert len(payload) <= MAX_KEYED
        self.set(("keyed", table, key), (table, key, payload, count))

    def text(self, line_end):
        out = ["kds 1"]
        for key, value in self.lines.items():
            out.append(statement(key, value))
        return line_end.join(out) + line_end


def index_text(i):
    return "-" if i is None else str(i)


def payload_text(payload):
    return " ".join("%02X" % b for b in payload)


def statement(key, value):
    kind = key[0]
    if kind == "record":
        table, i1, i2, payload, count = value
        counted = "" if count is None else " count=%d" % count
        return "record %d %s %s%s : %s" % (table, index_text(i1), index_text(i2), counted,
                                          payload_text(payload))
    if kind == "keyed":
        table, position, payload, count = value
        counted = "" if count is None else " count=%d" % count
        return "keyed %d %d%s : %s" % (table, position, counted, payload_text(payload))
    return value  # country, device, port and phyport statements are kept as their text


class Generator:
    def __init__(self, seed, size, language, line_end):
        self.rng = random.Random(seed)
        self.seed = seed
        self.size = size
        self.density = DENSITY[size]
        self.language = language
        self.line_end = line_end
        self.kds = Installation()
        self.turns = {}

    # --- values ---------------------------------------------------------------------------

    def chance(self, p):
        return self.rng.random() < p

    def odd(self):
        """Whether to put a value beyond the documented range here."""
        return self.chance(0.08)

    def number(self):
        r = self.rng.random()
        if r < 0.05:
            return NO_VALUE
        if r < 0.15:
            return self.rng.randrange(100, 256)
        if r < 0.2:
            return self.rng.randrange(256, 65535)
        return self.rng.randrange(0, 100)

    def choice_value(self, table):
        if self.odd():
            return self.rng.choice([NO_VALUE, self.rng.randrange(0, 300)])
        # The values of a list in turn, from a start that moves on with the seed: a list read at
        # many places shows every value, and installations of consecutive seeds show each one.
        values = CHOICES[table]
        turn = self.turns.get(table, self.seed + table)
        self.turns[table] = turn + 1
        return values[turn % len(values)]

    def station_ref(self):
        r = self.rng.random()
        if r < 0.06:
            return NO_VALUE
        if r < 0.1:
            return self.rng.randrange(586, 700)
        if r < 0.3:
            return self.rng.choice(HIGH_STATIONS)
        return self.rng.choice(STATIONS)

    def name(self, longest=20):
        n = self.rng.randrange(0, longest + 1)
        chars = []
        for _ in range(n):
            r = self.rng.random()
            if r < 0.03:
                chars.append(self.rng.choice(CONTROL_BYTES))
            elif r < 0.1:
                chars.append(self.rng.choice(NAME_BYTES))
            else:
                chars.append(ord(self.rng.choice(NAME_CHARS)))
        return chars

    def digits(self, longest=20):
        return "".join(self.rng.choice(DIGITS) for _ in range(self.rng.randrange(0, longest + 1)))

    def cells_text(self, chars, end=True):
        """Character cells, each byte in the low half, ended by the cell 0xFFFF unless told not."""
        out = []
        for c in chars:
            out += [c, 0]
        if end:
            out += [0xFF, 0xFF]
        return out[:MAX_RECORD]

    def digit_cells(self, digits, packed=False):
        """Two digits a byte (packed) or a 16-bit cell, ended by the code 15 or 0xFF."""
        out = []
        for i in range(0, len(digits), 2):
            high = digit_code(digits[i])
            low = digit_code(digits[i + 1]) if i + 1 < len(digits) else 15
            out += [high << 4 | low] + ([] if packed else [0])
        if len(digits) % 2 == 0:
            out += [0xFF] + ([] if packed else [0])
        return out[:MAX_RECORD]

    def string_payload(self, table):
        r = self.rng.random()
        if table == 350 and r < 0.3:  # characters and digits as values below 10
            chars = [self.rng.randrange(0, 10) for _ in range(self.rng.randrange(1, 12))]
            return self.cells_text(chars)
        if r < 0.05:  # no end cell: the read count bounds it
            return self.cells_text(self.name(52), end=False)
        if r < 0.08:
            return self.cells_text([]) + [0x41, 0]
        return self.cells_text(self.name())

    def digit_payload(self):
        r = self.rng.random()
        if r < 0.04:
            return [0xFF, 0xFF]
        if r < 0.08:  # no end code: the read count bounds it
            d = self.digits(60)
            return self.digit_cells(d + "0" if len(d) % 2 else d)[:-2] or [0x12, 0]
        return self.digit_cells(self.digits())

    def count_of(self, payload):
        """The read count: usually the payload's size, sometimes smaller, larger or 0."""
        r = self.rng.random()
        if r < 0.03 and len(payload) > 1:
            return self.rng.randrange(1, len(payload))
        if r < 0.05:
            return self.rng.randrange(len(payload) + 1, 256)
        if r < 0.06:
            return 0
        return None

    def padded(self, payload):
        """Now and then some bytes after the value, as real records carry more fields."""
        if self.chance(0.2):
            payload = payload + [self.rng.randrange(256) for _ in range(self.rng.randrange(1, 9))]
        return payload[:MAX_RECORD]

    def value_payload(self, table, i1, i2):
        if table in CHOICES:
            return self.padded(u16(self.choice_value(table)))
        if table in STATION_TABLES:
            return self.padded(u16(self.station_ref()))
        if table in CHAR_TABLES:
            return self.string_payload(table)
        if table in DIGIT_TABLES:
            return self.digit_payload()
        if table in NUMBER_TABLES:
            return self.padded(u16(self.number()))
        own = OWN_PAYLOADS.get(table)
        if own is not None:
            return own(self, i1, i2)
        return self.padded(u16(self.number()))

    # --- the installation -----------------------------------------------------------------

    def present(self, index_count):
        """Whether an entry of a list of index_count entries is there at this size."""
        if self.size == "full":
            return True
        if index_count == 1:  # settings: every installation has nearly all of them
            return self.chance(0.9)
        if index_count <= 16:
            return self.chance(max(self.density, 0.3))
        return self.chance(self.density)

    def fill_tables(self):
        for table in sorted(PLACES):
            places = sum(len(first) * len(second) for first, second in PLACES[table])
            if self.size == "sparse" and places > 16 and self.chance(0.5):
                continue
            for first, second in PLACES[table]:
                for i1 in first:
                    for i2 in second:
                        if table not in ALWAYS and not self.present(len(first) * len(second)):
                            continue
                        payload = self.value_payload(table, i1, i2)
                        count = None if self.size == "full" and not self.chance(0.2) else self.count_of(payload)
                        self.kds.record(table, i1, i2, payload, count)

    def settings(self):
        language = self.language if self.language is not None else self.rng.randrange(27)
        self.kds.record(10, 0, None, u16(language))
        self.kds.record(714, None, None, u16(0 if self.line_end == "\r\n" else self.rng.randrange(1, 3)))
        self.kds.record(9, None, None, u16(self.rng.choice([41, 41, 40, 0])))
        date = u16(self.rng.randrange(1, 32)) + u16(self.rng.randrange(1, 13)) + u16(self.rng.randrange(0, 100))
        if self.odd():
            date = u16(self.rng.randrange(100, 256)) + date[2:]
        self.kds.record(11, None, None, date)
        self.kds.record(15, None, None, [0, 0] + u16(self.rng.randrange(24)) + u16(self.rng.randrange(60))
                        + u16(self.rng.randrange(60)))
        for flag in (2, 3):
            if self.size == "full" or self.chance(0.6):
                self.kds.record(577, flag, None, u16(1))
            elif self.chance(0.5):
                self.kds.record(577, flag, None, u16(0))
        self.kds.record(72, 0, None, u16(self.number()) + u32(self.rng.choice([0, 0, 1, 2])))
        country = self.rng.randrange(256) if self.chance(0.5) else self.rng.choice([0, 1, 44, 49])
        self.kds.set(("country",), "country %d" % country)
        for table in (106, 107):
            self.kds.record(table, country, None, self.digit_payload())

    def stations(self):
        """Call numbers: unique, every station when full."""
        used = set()
        for station in list(STATIONS) + list(HIGH_STATIONS):
            if not self.present(526):
                continue
            while True:
                number = "".join(self.rng.choice("0123456789") for _ in range(self.rng.randrange(1, 7)))
                if number not in used:
                    break
            used.add(number)
            payload = self.digit_cells(number)
            self.kds.record(56, station, None, payload, self.count_of(payload) if self.odd() else None)
        if self.chance(0.5):  # an undecodable call number: a read count of 255
            self.kds.record(56, self.rng.choice(STATIONS), None, self.digit_cells("1234"), 255)

    def groups(self):
        """Sub-entries of table 57 that tables 4 and 78 name, and 96 prefixes for 302 and 304."""
        for group in range(0, 12):
            for k in range(16):
                if self.present(200):
                    self.kds.record(57, group, k, [self.rng.randrange(0, 120)])

    def modules(self):
        trunk = 376
        full_slots = list(PORT_SPLITS)  # slots 2..13 of a full installation: each type once
        self.rng.shuffle(full_slots)
        for slot in range(0, 14):
            if slot >= 2 and self.size == "full":
                kind = full_slots[slot - 2]
            elif slot < 2 and (self.size == "full" or self.chance(0.6)):
                kind = self.rng.choice(TRUNK_LINE_MODULES)
            elif self.chance(0.15):
                kind = self.rng.choice(UNKNOWN_MODULES + [NO_VALUE])
            elif self.present(14) or slot < 2:
                kind = self.rng.choice(list(PORT_SPLITS) * 2 + list(MODULE_PORTS) * 3 + NAMED_MODULES
                                      + [4, 23, 24, 152, 187])
            else:
                continue
            self.kds.record(424, slot, None, u16(kind))
            ports = PORT_SPLITS.get(kind, 4)
            for p in range(ports):
                split = SPLIT_KIND.get(kind, "first")
                first, second = {"pair": (p // 2, p % 2), "second": (0, p), "first": (p, 0)}[split]
                r = self.rng.random()
                if self.size != "full" and r < 0.1:
                    continue
                if r < 0.6 and trunk <= 435:
                    logical = trunk
                    trunk += 1
                elif r < 0.8:
                    logical = self.rng.choice(STATIONS)
                else:
                    logical = self.rng.choice([436, 500, 0xFFFF, self.rng.randrange(376, 436)])
                invalid = " invalid" if self.chance(0.07) else ""
                self.kds.set(("port", slot, first, second),
                             "port %d %d %d %d%s" % (slot, first, second, logical, invalid))
            # every port of a module has its physical port; now and then one more is listed
            for p in range(MODULE_PORTS.get(kind, 0) + (1 if self.chance(0.3) else 0)):
                self.kds.set(("phyport", slot, p), "phyport %d %d %d" % (slot, p, self.rng.randrange(0, 600)))
                # the port setting of the module's own kind: 477 for S2M modules, else 476
                table = 477 if kind in (3, 146) else 476
                self.kds.record(table, slot, p, self.padded(u16(self.choice_value(table))))
        for port in range(0, 600):  # port locations: slot, position, sub-position
            if self.present(600):
                if self.odd():
                    payload = u16(NO_VALUE)
                else:
                    payload = [self.rng.randrange(14), 0] + u16(self.rng.randrange(32)) + u16(self.rng.randrange(3))
                self.kds.record(425, port, None, payload)

    def devices(self):
        for d in range(0, 376):
            if not self.present(376):
                continue
            self.kds.set(("device", d), "device %d %d" % (d, self.rng.choice([0, 1, 2, 7, 254])))
            for k in range(16):
                for table in (156, 157):
                    if self.chance(0.1 if self.size == "full" else 0.05):
                        self.kds.record(table, d, k, u16(self.rng.choice([0, 0, 1, 5])))

    def keyed_records(self):
        for position in range(1000):
            if not self.present(1000 if self.size == "full" else 4000):
                continue
            head = u16(position) + u16(0) + u16(0)
            number = self.digit_cells(self.digits(24), packed=True)[:16]
            if self.odd():
                number = [0xFF]
            self.kds.keyed(83, position, head + number, self.count_of(head + number) if self.odd() else None)
            if self.chance(0.9):
                name = self.name(16)[:16]
                payload = head + (name + [0xFF] if len(name) < 16 else name)
                if self.odd():
                    payload = head + [0xFF]
                self.kds.keyed(238, position, payload[:MAX_KEYED],
                               self.count_of(payload) if self.odd() else None)

    def generate(self):
        self.fill_tables()
        self.settings()
        self.stations()
        self.groups()
        self.modules()
        self.devices()
        self.keyed_records()
        return self.kds


# --- renderings of their own: the payload fields they read -------------------------------------

def destination_payload(g, i1, i2):
    if i2 == 4:
        return u16(g.number())
    if i2 == 5:
        return u16(g.rng.choice([g.station_ref(), g.rng.randrange(589, 600), NO_VALUE]))
    if i2 == 6:
        return u16(g.rng.choice([1, 2, 255, 3]))
    return u16(g.rng.choice([g.station_ref(), g.rng.randrange(589, 670), 60000, 0xFFFE, NO_VALUE]))


def call_or_kind_payload(g, i1, i2):
    if i2 == 20:
        return u16(g.rng.choice([0, 1, 2, 3, 4]))
    return u16(g.station_ref())


def kind_destination_payload(g, i1, i2):
    head = [g.rng.randrange(256) for _ in range(34)]
    kind = g.rng.choice([0, 1, 2])
    tail = u16(g.station_ref()) if kind == 0 else g.digit_cells(g.digits(14))
    return (head + u16(kind) + ([0, 0] if kind == 1 else []) + tail)[:MAX_RECORD]


def form169_payload(g, i1, i2):
    if i2 == 1:
        return u16(g.rng.choice([0, 1, 3, 6, 9, 2]))
    if i2 == 2:
        return u16(g.rng.choice([6, 13, 0]))
    return u16(g.number())


def form212_payload(g, i1, i2):
    if i1 == 0:
        return [g.rng.randrange(0, 130), 0]
    chars = g.cells_text(g.name(12), end=False) + [0, 0]
    return chars[:MAX_RECORD]


def prefix_number_payload(g, i1, i2):
    if g.chance(0.1):
        return [0xFF, 0xFF]
    return (u16(g.rng.randrange(0, 18)) + g.digit_cells(g.digits(12)))[:MAX_RECORD]


def form512_payload(g, i1, i2):
    return [b for _ in range(3) for b in u16(g.rng.choice([0, 1, 2, 3]))]


def hex515_payload(g, i1, i2):
    return u16(g.rng.randrange(65536)) + u16(g.rng.randrange(65536))


def digit_kind_char_payload(g, i1, i2):
    return [g.rng.randrange(256), 0] + u16(g.rng.choice([1, 2, 255, 3])) + u16(
        g.rng.choice([255, ord("A"), ord("z"), ord("7")]))


def port_line_payload(g, i1, i2):
    return u16(g.rng.choice([NO_VALUE, g.rng.randrange(600), g.rng.randrange(600, 700)]))


def digits_line_payload(g, i1, i2):
    return [255, 0] if g.chance(0.1) else g.digit_payload()


def numbers_line_payload(g, i1, i2):
    return u16(g.rng.choice([NO_VALUE, g.rng.randrange(65535)])) + u16(
        g.rng.choice([NO_VALUE, g.rng.randrange(2000)]))


def two_bytes_payload(g, i1, i2):
    return u16(NO_VALUE) if g.odd() else [g.rng.randrange(256), g.rng.randrange(256), g.rng.randrange(256), 0]


def choice_260_payload(g, i1, i2):
    # read where table 24 holds 1 at the same entry: drawn, not in turn with table 24's values
    return u16(g.rng.choice([0, 1, 2]))


def group_payload(g, i1, i2):
    return u16(g.rng.randrange(0, 14))


def date_payload(g, i1, i2):
    return [g.rng.randrange(256) for _ in range(8)]


def amount_payload(g, i1, i2):
    return u32(g.rng.choice([0, g.rng.randrange(1 << 32)]))


def hundreds_payload(g, i1, i2):
    return u16(g.rng.choice([NO_VALUE, g.rng.randrange(10000), g.rng.randrange(10000, 65535)]))


def port_location_payload(g, i1, i2):
    return u16(g.rng.choice([NO_VALUE, g.rng.randrange(600), g.rng.randrange(600, 700)]))


def station_entry_payload(g, i1, i2):
    return u16(g.rng.choice([NO_VALUE - 1, g.rng.randrange(0, 120)]))


def number_list_payload(g, i1, i2):
    return [0xFF] if g.chance(0.1) else g.digit_cells(g.digits(24), packed=True)


OWN_PAYLOADS = {
    4: group_payload, 78: group_payload, 8: amount_payload, 74: amount_payload,
    11: date_payload, 15: date_payload, 120: destination_payload, 121: call_or_kind_payload,
    149: kind_destination_payload, 169: form169_payload, 212: form212_payload,
    302: prefix_number_payload, 304: prefix_number_payload, 512: form512_payload,
    515: hex515_payload, 516: digit_kind_char_payload, 517: digit_kind_char_payload,
    656: port_line_payload, 669: numbers_line_payload, 658: digits_line_payload,
    352: two_bytes_payload, 395: hundreds_payload, 396: hundreds_payload, 411: port_location_payload,
    124: station_entry_payload, 373: number_list_payload, 260: choice_260_payload,
}
for _t in (4, 78, 124):  # looked up here before the number tables
    NUMBER_TABLES = tuple(t for t in NUMBER_TABLES if t != _t)


# --- changed copies -------------------------------------------------------------------------

def without_comment(line):
    """The line up to a '#' outside quotes; a backslash hides the character after it."""
    quoted = False
    i = 0
    while i < len(line):
        c = line[i]
        if c == "\\" and quoted:
            i += 1
        elif c == '"':
            quoted = not quoted
        elif c == "#" and not quoted:
            return line[:i]
        i += 1
    return line


def parse_kds(text):
    """The statements of a KDS text file by key, as an Installation of verbatim lines."""
    kds = Installation()
    for raw in text.splitlines():
        line = without_comment(raw).strip()
        if not line or line.startswith("kds "):
            continue
        tokens = line.split()
        kind = tokens[0]
        keys = {"record": 4, "keyed": 3, "device": 2, "port": 4, "phyport": 3, "country": 1, "charset": 1}
        kds.set(tuple([kind] + tokens[1:keys[kind]]), line)
    return kds


def change(base, fresh, rng):
    """base with some statements dropped, some replaced by fresh's and some of fresh's added."""
    changed = Installation()
    fresh_keys = [k for k in fresh.lines if k[0] != "country" and k != ("record", 10, 0, None)]
    fresh_lines = {normal_key(k): (k, v) for k, v in fresh.lines.items()}
    for key, value in base.lines.items():
        r = rng.random()
        nkey = normal_key(key)
        protected = nkey[0] in ("country", "charset") or nkey in (("record", "10", "0", "-"),
                                                              ("record", "714", "-", "-"))
        if protected or r > 0.07:
            changed.lines[key] = value
        elif r < 0.02:
            continue  # dropped
        elif nkey in fresh_lines:
            changed.lines[key] = fresh_lines[nkey][1]
        else:
            changed.lines[key] = value
    base_keys = {normal_key(k) for k in base.lines}
    new_keys = [k for k in fresh_keys if normal_key(k) not in base_keys]
    for key in rng.sample(new_keys, min(len(new_keys), len(base.lines) // 30)):
        changed.lines[key] = fresh.lines[key]
    return changed


def normal_key(key):
    return tuple("-" if k is None else str(k) for k in key)


def render(kds, line_end):
    out = ["kds 1"]
    for key, value in kds.lines.items():
        out.append(value if isinstance(value, str) else statement(key, value))
    return line_end.join(out) + line_end


def bulk_lines(count, rng):
    """count small records of tables 720 and up, which the printout never reads."""
    for n in range(count):
        where = "record %d %d %d :" % (720 + n // 100000, n // 100 % 1000, n % 100)
        r = rng.random()
        if r < 0.6:
            yield "%s %02X" % (where, rng.randrange(256))
        elif r < 0.9:
            yield "%s u16:%d" % (where, rng.randrange(65536))
        else:
            yield '%s str:"N%d"' % (where, rng.randrange(1000))


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0],
                                 formatter_class=argparse.RawDescriptionHelpFormatter,
                                 epilog="\n".join(__doc__.split("\n")[2:]))
    ap.add_argument("--seed", type=int, required=True)
    ap.add_argument("--size", choices=sorted(DENSITY), default="normal")
    ap.add_argument("--language", type=int, choices=range(27), metavar="0..26")
    ap.add_argument("--line-end", choices=["crlf", "lf"], default="crlf")
    ap.add_argument("--change-of", metavar="FILE_OR_SEED")
    ap.add_argument("--bulk-records", type=int, default=0, metavar="N")
    ap.add_argument("-o", "--output", required=True, metavar="FILE")
    args = ap.parse_args()
    line_end = "\r\n" if args.line_end == "crlf" else "\n"

    def installation(seed, size):
        return Generator(seed, size, args.language, line_end).generate()

    if args.change_of is None:
        kds = installation(args.seed, args.size)
    else:
        if args.change_of.isdigit():
            base = installation(int(args.change_of), args.size)
        else:
            try:
                with open(args.change_of, encoding="latin-1", newline="") as f:
                    base = parse_kds(f.read())
            except OSError as e:
                sys.exit("gen_kds.py: %s: %s" % (args.change_of, e.strerror))
        fresh = installation(args.seed, "full")
        kds = change(base, fresh, random.Random(args.seed))
    try:
        with open(args.output, "w", encoding="latin-1", newline="") as f:
            f.write(render(kds, line_end))
            if args.bulk_records:
                rng = random.Random(args.seed)
                for line in bulk_lines(args.bulk_records, rng):
                    f.write(line + line_end)
    except OSError as e:
        sys.exit("gen_kds.py: %s: %s" % (args.output, e.strerror))


if __name__ == "__main__":
    main()
