#!/usr/bin/env python3
"""Checks the layering of the engine's and the game's folders from the #include lines of their sources.

usage: check_layers.py [--layers FILE] [ROOT]
  ROOT   the repository (default: the one this script is in)
  FILE   the declared order, bottom first (default: tools/layers/layers.txt beside this script)

Every include is resolved as the compiler finds it: a quoted one beside the including file first, then
from ROOT (the include path), an angle one from ROOT only; what resolves to no file under ROOT is a
system or library header and is left alone. A folder of the declaration is the deepest declared folder
holding a file. The rules, each fault printed with its file, line and include:
  - a folder includes only folders declared below it (an engine folder never includes the game);
  - a source under ROOT/engine/ lies in a declared folder;
  - an include from a declared folder resolves to a declared folder, not elsewhere in the repository.
The exit status is 1 on any fault.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)')
SOURCES = (".h", ".hpp", ".cpp", ".cc", ".inl")


def read_layers(path):
    """The declared folders, bottom first, as root-relative paths."""
    layers = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if line:
                layers.append(line.strip("/"))
    return layers


def folder_of(rel, layers):
    """The deepest declared folder holding root-relative path `rel`, or None."""
    best = None
    for layer in layers:
        if rel.startswith(layer + "/") and (best is None or len(layer) > len(best)):
            best = layer
    return best


def resolve(root, including, target, quoted):
    """The root-relative path an include names, or None for a header outside the repository."""
    candidates = []
    if quoted:
        candidates.append(os.path.join(root, os.path.dirname(including), target))
    candidates.append(os.path.join(root, target))
    for c in candidates:
        if os.path.isfile(c):
            rel = os.path.relpath(os.path.normpath(c), root).replace(os.sep, "/")
            if not rel.startswith("../"):
                return rel
    return None


def sources(root, top):
    for dirpath, dirs, files in os.walk(os.path.join(root, top)):
        dirs.sort()
        for name in sorted(files):
            if name.endswith(SOURCES):
                yield os.path.relpath(os.path.join(dirpath, name), root).replace(os.sep, "/")


def check(root, layers):
    rank = {layer: i for i, layer in enumerate(layers)}
    tops = sorted({layer.split("/", 1)[0] for layer in layers})
    faults = []
    for top in tops:
        for rel in sources(root, top):
            here = folder_of(rel, layers)
            if here is None:
                if rel.startswith("engine/"):
                    faults.append(f"{rel} is in no declared folder")
                continue
            with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    target = m.group(1) or m.group(2)
                    found = resolve(root, rel, target, m.group(1) is not None)
                    if found is None:
                        continue
                    shown = f'"{target}"' if m.group(1) is not None else f"<{target}>"
                    where = f"{rel}:{number} (#include {shown})"
                    there = folder_of(found, layers)
                    if there is None:
                        faults.append(f"{here} includes {found}, outside the declared folders: {where}")
                    elif there != here and rank[there] > rank[here]:
                        kind = "the game's " if here.startswith("engine/") and not there.startswith("engine/") else ""
                        faults.append(f"{here} includes {kind}{there}, which is not below it: {where}")
    return faults


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    layers_file = os.path.join(here, "layers.txt")
    args = argv[1:]
    if len(args) >= 2 and args[0] == "--layers":
        layers_file, args = args[1], args[2:]
    if len(args) > 1 or (args and args[0].startswith("-")):
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    root = os.path.abspath(args[0] if args else os.path.join(here, "..", ".."))
    layers = read_layers(layers_file)
    faults = check(root, layers)
    for f in faults:
        print(f)
    if faults:
        return 1
    print(f"layering holds: {len(layers)} folders, each including only those below it")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
