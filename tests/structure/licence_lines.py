#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Fails when a source file of the tree lacks its licence line.

Usage: licence_lines.py TOP. Reads the files git tracks below TOP: every C++ file, shell and
Python script, CMake file and the scripts must name the licence in their first lines."""
import os
import subprocess
import sys

TAG = "SPDX-License-Identifier: GPL-3.0-or-later"


def wants_line(path):
    base = os.path.basename(path)
    ext = os.path.splitext(path)[1]
    if ext in (".cpp", ".h", ".sh", ".py", ".pl", ".cmake") or base == "CMakeLists.txt":
        return True
    return path.startswith(("scripts/", ".ci/")) and ext in ("", ".txt")


def main():
    top = sys.argv[1]
    files = subprocess.run(["git", "-C", top, "ls-files"], capture_output=True, text=True,
                           check=True).stdout.split("\n")
    missing = []
    for path in filter(None, files):
        if not wants_line(path):
            continue
        try:
            with open(os.path.join(top, path), encoding="utf-8") as f:
                head = f.read(400)
        except (OSError, UnicodeDecodeError):
            continue
        if TAG not in head:
            missing.append(path)
    for path in missing:
        print(f"{path}: no line '{TAG}' near its top")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
