#!/usr/bin/env python3
"""Checks the engine's folder layering from the #include lines of ENGINE_DIR (default: engine/).

A folder is engine/<name>; each folder under engine/platform/ counts on its own. Two rules:
  - core is the bottom: it includes no other engine folder;
  - no folder includes another that leads back to it, directly or round a circle.
Each fault is printed with the include that makes every link of it; the exit status is 1 on any fault.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"engine/([^"]+)"')
SOURCES = (".h", ".hpp", ".cpp", ".cc", ".inl")


def folder_of(relpath):
    """engine-relative path (core/Engine.h, platform/web/X.cpp) -> folder name."""
    parts = relpath.split("/")
    if len(parts) == 1:
        return "."
    if parts[0] == "platform" and len(parts) > 2:
        return "platform/" + parts[1]
    return parts[0]


def read_edges(root):
    """{from: {to: 'file:line'}} over every source file under root."""
    edges = {}
    for dirpath, _, files in os.walk(root):
        for name in sorted(files):
            if not name.endswith(SOURCES):
                continue
            path = os.path.join(dirpath, name)
            rel = os.path.relpath(path, root).replace(os.sep, "/")
            here = folder_of(rel)
            edges.setdefault(here, {})
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    there = folder_of(m.group(1))
                    if there != here:
                        edges[here].setdefault(there, f"engine/{rel}:{number}")
    return edges


def find_cycles(edges):
    """One cycle per strongly connected group, as a list of folders that starts and ends at the same one."""
    index, low, stack, on_stack, groups = {}, {}, [], set(), []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on_stack.add(v)
        for w in sorted(edges.get(v, {})):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                group.append(w)
                if w == v:
                    break
            if len(group) > 1:
                groups.append(set(group))

    for v in sorted(edges):
        if v not in index:
            visit(v)

    # Through each include inside a group, the shortest way back to where it starts, so every link that
    # closes a circle is shown; a circle found from several of its links is printed once.
    cycles, known = [], set()
    for group in groups:
        for u in sorted(group):
            for v in sorted(w for w in edges.get(u, {}) if w in group):
                paths, seen = [[u, v]], {v}
                while paths:
                    path = paths.pop(0)
                    if path[-1] == u:
                        key = frozenset(zip(path, path[1:]))
                        if key not in known:
                            known.add(key)
                            cycles.append(path)
                        break
                    for w in sorted(edges.get(path[-1], {})):
                        if w in group and w not in seen:
                            seen.add(w)
                            paths.append(path + [w])
    return cycles


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "engine")
    edges = read_edges(root)
    faults = []
    for there, where in sorted(edges.get("core", {}).items()):
        faults.append(f"core includes {there}: {where}")
    for cycle in find_cycles(edges):
        links = [f"  {a} -> {b}: {edges[a][b]}" for a, b in zip(cycle, cycle[1:])]
        faults.append("cycle " + " -> ".join(cycle) + "\n" + "\n".join(links))
    for f in faults:
        print(f)
    if faults:
        return 1
    print(f"engine layering holds: {len(edges)} folders, core includes no other, no cycles")
    return 0


if __name__ == "__main__":
    sys.exit(main())
