#!/usr/bin/env python3
"""Keeps the folders of src/ in floors that only look down.

Fails when a file includes a header of a higher floor (in quotes or angle brackets), when a
header is named without its folder and is not beside the file, when folders include each other
in a circle, or when two files include each other. Usage: check_layers.py SRC_DIR
"""
import os
import re
import sys

# From the ground up; a folder may include its own floor and the floors below it.
FLOORS = ["platform", "state", "data", "world", "actors", "stage", "render", "screens", "core"]
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)


def includes_of(src):
    """Each file's project includes, as paths from SRC_DIR, and the faults found on the way.

    A header of ours is named from SRC_DIR whatever the brackets: `<screens/title.h>` points to
    the screens floor as surely as `"screens/title.h"` does. A name without a folder must be a
    header beside the file; any other finds its way in through an include path and hides
    which floor it comes from.
    """
    edges = {}
    faults = []
    for folder, _, names in os.walk(src):
        for name in names:
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, src).replace(os.sep, "/")
            here = os.path.dirname(rel)
            with open(path, encoding="utf-8") as f:
                found = INCLUDE.findall(f.read())
            targets = []
            for bracket, target in found:
                if "/" in target:
                    if bracket == '"' or target.split("/")[0] in FLOORS:
                        targets.append(target)
                elif bracket == '"':
                    if os.path.isfile(os.path.join(folder, target)):
                        targets.append(f"{here}/{target}" if here else target)
                    else:
                        faults.append(f"{rel}: includes {target}, which is not beside it; "
                                      "name it with its folder")
            edges[rel] = targets
    return edges, faults


def find_cycle(graph):
    """A folder cycle as a list of folders, or None."""
    state = {}

    def visit(node, path):
        state[node] = 1
        for nxt in sorted(graph.get(node, ())):
            if state.get(nxt) == 1:
                return path[path.index(nxt):] + [nxt]
            if nxt not in state:
                found = visit(nxt, path + [nxt])
                if found:
                    return found
        state[node] = 2
        return None

    for node in sorted(graph):
        if node not in state:
            found = visit(node, [node])
            if found:
                return found
    return None


def check(src):
    edges, faults = includes_of(src)
    folder_graph = {}
    for rel, targets in sorted(edges.items()):
        here = rel.split("/")[0]
        for target in targets:
            there = target.split("/")[0]
            if here not in FLOORS:
                faults.append(f"{rel}: folder '{here}' is on no floor")
                continue
            if there not in FLOORS:
                faults.append(f"{rel}: includes {target}, which is on no floor")
                continue
            if there != here:
                folder_graph.setdefault(here, set()).add(there)
            if FLOORS.index(there) > FLOORS.index(here):
                faults.append(f"{rel}: includes {target} from the higher floor '{there}'")
            if rel in edges.get(target, []):
                if rel < target:
                    faults.append(f"{rel} and {target} include each other")
    cycle = find_cycle(folder_graph)
    if cycle:
        faults.append("folders include each other in a circle: " + " -> ".join(cycle))
    return faults


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    faults = check(sys.argv[1])
    for fault in faults:
        print(fault)
    if not faults:
        print("layers: every include looks down")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
