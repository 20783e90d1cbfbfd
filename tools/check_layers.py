#!/usr/bin/env python3
"""Checks that the game's folders read from the top down: no file includes a header of a folder
above its own, and no files include each other in a loop.

    check_layers.py SRC_DIR

The layers, from the top: main starts, runs and shuts down; flow holds the program loop, the
title, the run, the pause and the focus wait; frame is one step of play; presentation draws;
player moves the pondrel; world is the tile map; audio and shell are the platform below all.
"""
import os
import re
import sys

LAYERS = ["main", "flow", "frame", "presentation", "player", "world", "audio", "shell"]
INCLUDE = re.compile(r'^#include "([a-z_]+)/([a-z_]+\.h)"', re.M)


def includes(src):
    found = {}
    for folder in sorted(os.listdir(src)):
        for name in sorted(os.listdir(os.path.join(src, folder))):
            if name.endswith((".h", ".cpp")):
                with open(os.path.join(src, folder, name), encoding="utf-8") as source:
                    found[f"{folder}/{name}"] = [f"{d}/{h}"
                                                 for d, h in INCLUDE.findall(source.read())]
    return found


def unknown(found):
    folders = {path.split("/")[0] for path in found}
    folders |= {header.split("/")[0] for headers in found.values() for header in headers}
    return [f"{folder}/ is in no layer: give it its place in LAYERS"
            for folder in sorted(folders - set(LAYERS))]


def upward(found):
    rank = {folder: i for i, folder in enumerate(LAYERS)}
    # audio and shell are one floor: neither includes the other's headers today, and both may
    # be used by everything above.
    rank["shell"] = rank["audio"]
    return [f"{path} includes {header}, a folder above its own"
            for path, headers in found.items() for header in headers
            if rank.get(header.split("/")[0], 0) < rank.get(path.split("/")[0], 0)]


def loops(found):
    """Loops between units (a header and its source count as one unit)."""
    unit = lambda path: path.rsplit(".", 1)[0]
    graph = {}
    for path, headers in found.items():
        graph.setdefault(unit(path), set()).update(unit(h) for h in headers if unit(h) != unit(path))
    seen, on_path, cycles = set(), [], []

    def visit(node):
        if node in on_path:
            cycles.append(" -> ".join(on_path[on_path.index(node):] + [node]))
            return
        if node in seen:
            return
        seen.add(node)
        on_path.append(node)
        for nxt in sorted(graph.get(node, ())):
            visit(nxt)
        on_path.pop()

    for node in sorted(graph):
        visit(node)
    return [f"units include each other in a loop: {c}" for c in cycles]


def main(argv):
    found = includes(argv[1])
    faults = unknown(found) + upward(found) + loops(found)
    for fault in faults:
        print(fault)
    verdict = f"{len(faults)} faults" if faults else "no faults"
    print(f"{len(found)} files, layers {' > '.join(LAYERS)}: {verdict}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
