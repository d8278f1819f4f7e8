#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the hand-made seed files of the fuzz target into tests/fuzz/corpus/.

Each file is a data file (or a damaged one) built byte by byte from the record layout: a
128-byte header, then 128-byte entry records. The target reads its answers from the last
three bytes of its input (the last the search mode and options, the one before it the length
of the search key, the third from the end the print options); in a data file those are the
last bytes of the last entry's filler, so the seeds set them there to start the fuzzer in
every search mode and print layout. The fixtures of tests/fixtures are copied beside them.
"""

import os
import shutil

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, "corpus")
FIXTURES = os.path.join(HERE, "..", "fixtures")


def left(text, width):
    return text.encode("cp437")[:width].ljust(width, b" ")


def right(text, width):
    return text.encode("cp437")[:width].rjust(width, b" ")


def header(last_record, sort_state="", date="03-05-1990", description=None,
           tag="PELIDOR 3.21"):
    count = last_record & 0xFFFF
    out = bytes([count & 0xFF, count >> 8]) + b" "
    out += b"\0" + b" " * 15 if not sort_state else left(sort_state, 16)
    out += left(date, 10)
    out += b"\0" * 55 if description is None else left(description, 55)
    out += b" " * 32 + left(tag, 12)
    return out


def entry(mode, name, org="", street="", city="", state="", postal="", phone="", ident="",
          tail=b"     "):
    """One entry; `tail` is the last three bytes of the filler (print, key, search)."""
    out = mode.encode() + left(name, 28) + left(org, 25) + left(street, 20) + left(city, 18)
    out += left(state, 2) + left(postal, 9) + right(phone, 10) + left(ident, 7)
    filler = b"     " + tail[-3:]
    return out + filler


DELETED = b"\xf9" * 128


def tail(print_options, key_length, search_byte):
    return bytes([print_options, key_length, search_byte])


PEOPLE = [
    ("P", "SMITH!JOHN!A.!JR.!DR.", "", "12 MAIN ST.", "ST. LOUIS", "MO", "63101", "3145550101",
     "A1"),
    ("B", "ACME TOOLS", "ACME TOOLS INC.", "PO BOX 9", "AUSTIN", "TX", "787011234", "5125550101",
     "T1"),
    ("P", "TREMBLAY!Élise!!!", "Université Laval", "2325 rue de l'U.", "Québec", "QC", "G1V0A6",
     "4185550199", "Q7"),
    ("P", "O'NEIL!PAT!!!MS.", "", "1ST AVE.", "Ft. Worth", "tx", "76102", "5551212", ""),
    ("B", "1st Avenue Bank", "", "E. 5TH ST.", "E. ORANGE", "NJ", "07017", "", "B99"),
]


def people_file(search_byte, key_length, print_options, sort_state="", description=None):
    records = [entry(*p) for p in PEOPLE[:-1]]
    records.append(entry(*PEOPLE[-1], tail=tail(print_options, key_length, search_byte)))
    return header(len(records) + 1, sort_state, description=description) + b"".join(records)


def seeds():
    out = {}
    # One file per search mode, with a key that finds the first entry; the options vary.
    sort_states = ["NAME", "NAME: BUS.,PERS.", "ORGANIZATION", "CITY", "STATE/PROVINCE",
                   "POSTAL CODE", "TELEPHONE NUMBER", "ID CODE"]
    for mode in range(8):
        search_byte = mode | ((mode & 1) << 3) | ((mode & 2) << 3) | ((mode & 4) << 3)
        out[f"MODE{mode + 1}.PLD"] = people_file(search_byte, 3 + mode, mode * 37 % 256,
                                                 sort_states[mode], f"LIST FOR MODE {mode + 1}")
    # Thirty matches of one key: full pages in both display forms.
    many = [entry("P", f"SMITH!ANN{i}!!!", city="SPRINGFIELD", state="IL", postal="62701")
            for i in range(29)]
    many.append(entry("P", "SMITH!ZOE!!!", city="SPRINGFIELD", tail=tail(0, 5, 0x03)))
    out["PAGES.PLD"] = header(31) + b"".join(many)
    many[-1] = entry("P", "SMITH!ZOE!!!", city="SPRINGFIELD", tail=tail(0, 5, 0x33))
    out["LINES.PLD"] = header(31) + b"".join(many)
    # Deleted entries in both forms, among entries.
    old_form = entry("P", "~" * 25 + "ABC", city="GONE")
    out["DELETES.PLD"] = (header(5) + entry(*PEOPLE[0]) + DELETED + old_form +
                          entry("P", "~" * 25, city="GONE", tail=tail(1, 3, 0)))
    # Damaged headers: counts below 1, past the end, a cut record, foreign or empty tags.
    body = b"".join(entry(*p) for p in PEOPLE[:3])
    out["NEGATIVE.PLD"] = header(-1) + body
    out["PASTEND.PLD"] = header(40) + body
    out["CUT.PLD"] = header(4) + body[:300]
    out["FOREIGN.PLD"] = header(4, tag="OTHER 1.00") + body
    out["NULTAG.PLD"] = header(4, tag="\0" * 12) + body
    out["HEADER.PLD"] = header(1, "CITY", "12-31-1999", "NOTHING YET")
    out["UNWRITTEN.PLD"] = b"\0" * 128
    out["BADDATE.PLD"] = header(2, "NO SUCH ORDER", "13-45-19X9") + entry(*PEOPLE[1])
    return out


def main():
    os.makedirs(CORPUS, exist_ok=True)
    for name, data in seeds().items():
        with open(os.path.join(CORPUS, name), "wb") as f:
            f.write(data)
    for fixture in ["datafile/CLIENTS.PLD", "datafile/DELETED.PLD", "datafile/DAMAGED.PLD",
                    "print/FRIENDS.PLD"]:
        shutil.copy(os.path.join(FIXTURES, fixture), CORPUS)


if __name__ == "__main__":
    main()
