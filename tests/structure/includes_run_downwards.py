#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks that the includes of src/ run downwards.

Each folder of src/ is one library; its CMakeLists.txt names the libraries it links. A file may
include its own folder's headers and those of the libraries its folder reaches through the
links, never one above or beside it; the links form no circle, and each library a folder links
directly is one whose headers it includes. Inside a folder, the files form no circle either (a
header and its .cpp count as one). record/ includes nothing but its own headers and the standard
library. Prints each violation and exits 1 when there is one.

Usage: includes_run_downwards.py SRC-DIR
"""
import re
import sys
from pathlib import Path

# The headers of the C++ standard library, the C ones in their <cname> form included.
STANDARD = set("""
algorithm any array atomic barrier bit bitset charconv chrono codecvt compare complex concepts
condition_variable coroutine deque exception execution expected filesystem format forward_list
fstream functional future initializer_list iomanip ios iosfwd iostream istream iterator latch
limits list locale map memory memory_resource mutex new numbers numeric optional ostream queue
random ranges ratio regex scoped_allocator semaphore set shared_mutex source_location span
sstream stack stdexcept stop_token streambuf string string_view syncstream system_error thread
tuple type_traits typeindex typeinfo unordered_map unordered_set utility valarray variant
vector version
cassert cctype cerrno cfenv cfloat cinttypes climits clocale cmath csetjmp csignal cstdarg
cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar cwctype
""".split())

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)
LINKS = re.compile(r"target_link_libraries\s*\(\s*pelidor_(\w+)([^)]*)\)", re.S)


def folder_links(src: Path, folders: set[str]) -> dict[str, set[str]]:
    links = {f: set() for f in folders}
    for folder in folders:
        text = (src / folder / "CMakeLists.txt").read_text()
        text = re.sub(r"#.*", "", text)
        for target, rest in LINKS.findall(text):
            if target != folder:
                continue
            links[folder] |= {n for n in re.findall(r"\bpelidor_(\w+)", rest) if n in folders}
    return links


def reach(links: dict[str, set[str]], start: str) -> set[str]:
    seen, todo = set(), list(links[start])
    while todo:
        f = todo.pop()
        if f not in seen:
            seen.add(f)
            todo.extend(links[f])
    return seen


def find_circle(graph: dict[str, set[str]]) -> list[str] | None:
    """A circle of the graph as the list of its nodes, first one repeated at the end."""
    state: dict[str, int] = {}  # 1 on the path being walked, 2 done
    path: list[str] = []

    def walk(node: str) -> list[str] | None:
        state[node] = 1
        path.append(node)
        for nxt in sorted(graph.get(node, ())):
            if state.get(nxt) == 1:
                return path[path.index(nxt):] + [nxt]
            if nxt not in state:
                found = walk(nxt)
                if found:
                    return found
        path.pop()
        state[node] = 2
        return None

    for node in sorted(graph):
        if node not in state:
            found = walk(node)
            if found:
                return found
    return None


def main() -> int:
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    src = Path(sys.argv[1])
    folders = {p.parent.name for p in src.glob("*/CMakeLists.txt")}
    links = folder_links(src, folders)
    faults: list[str] = []

    circle = find_circle(links)
    if circle:
        faults.append("the libraries link in a circle: " + " -> ".join(circle))

    for folder in sorted(folders):
        below = reach(links, folder) if not circle else set(folders)
        included: set[str] = set()
        units: dict[str, set[str]] = {}
        for path in sorted((src / folder).iterdir()):
            if path.suffix not in (".h", ".cpp"):
                continue
            name = f"{folder}/{path.name}"
            unit = units.setdefault(path.stem, set())
            for kind, target in INCLUDE.findall(path.read_text()):
                if kind == "<":
                    if folder == "record" and target not in STANDARD:
                        faults.append(f"{name} includes <{target}>: record/ takes only the "
                                      "standard library")
                    continue
                other = target.split("/")[0] if "/" in target else folder
                if other == folder:
                    stem = Path(target).stem
                    if stem != path.stem:
                        unit.add(stem)
                elif other not in folders:
                    faults.append(f'{name} includes "{target}", which is in no library of src/')
                elif other not in below:
                    faults.append(f'{name} includes "{target}", but {folder} does not link '
                                  f"{other}: the include runs up or sideways")
                else:
                    included.add(other)
        for linked in sorted(links[folder] - included):
            faults.append(f"{folder} links {linked} but includes nothing of it")
        circle_in = find_circle(units)
        if circle_in:
            faults.append(f"the files of {folder}/ include each other in a circle: " +
                          " -> ".join(circle_in))

    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
