#!/usr/bin/env python3
"""Lists the include edges between the floors of src/ and fails on an upward one.

The floors, from the ground up; each may include only the floors named in its
list (and itself). The CMake libraries follow the same lists, so an upward
include does not build either; this script names every such line at once.

    scripts/floors.py [--edges] [SRC_DIR]
"""
import os
import re
import sys
from collections import Counter

FLOORS = [
    # (floor, folder under src/, floors it stands on)
    ("ground", "ground", []),
    ("platform", "platform", ["ground"]),
    ("core", "core", ["platform", "ground"]),
    ("printing", "printing", ["core", "platform", "ground"]),
    ("registers", "registers", ["printing", "core", "platform", "ground"]),
    ("orders", "orders", ["registers", "printing", "core", "platform", "ground"]),
    ("admin", "admin", ["core", "platform", "ground"]),
    ("app", "app", ["admin", "orders", "registers", "printing", "core", "platform", "ground"]),
]
ALLOWED = {name: set(below) | {name} for name, _, below in FLOORS}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def floor_of(path):
    top = path.split("/", 1)[0]
    for name, folder, _ in FLOORS:
        if top == folder:
            return name
    return None


def main(argv):
    show_edges = "--edges" in argv
    args = [a for a in argv if not a.startswith("--")]
    src = args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src")
    src = os.path.normpath(src)
    edges = Counter()
    upward = []
    stray = []
    lines = Counter()
    for folder, _, files in os.walk(src):
        for f in sorted(files):
            if not f.endswith((".h", ".cpp")):
                continue
            full = os.path.join(folder, f)
            rel = os.path.relpath(full, src).replace(os.sep, "/")
            here = floor_of(rel)
            if here is None:
                stray.append(rel)
                continue
            with open(full, encoding="utf-8", errors="replace") as text:
                for number, line in enumerate(text, 1):
                    lines[here] += 1
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    there = floor_of(m.group(1))
                    if there is None or there == here:
                        continue
                    edges[(here, there)] += 1
                    if there not in ALLOWED[here]:
                        upward.append(f"{rel}:{number}: {here} -> {there}: {m.group(1)}")
    if show_edges:
        order = [name for name, _, _ in FLOORS]
        print("lines per floor:")
        for name in order:
            print(f"  {name:10} {lines[name]:7}")
        print("include edges between floors:")
        for (a, b), n in sorted(edges.items(), key=lambda e: (order.index(e[0][0]), order.index(e[0][1]))):
            mark = "" if b in ALLOWED[a] else "  UPWARD"
            print(f"  {a:10} -> {b:10} {n:5}{mark}")
    for s in stray:
        print(f"{s}: in no floor (src/ holds only the floors' folders)")
    for u in upward:
        print(u)
    print(f"{len(upward)} upward includes")
    return 1 if upward or stray else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
