#!/usr/bin/env python3
"""Times the compile of one source file against a file holding only a few standard headers, with the same
command from compile_commands.json, and prints the ratio. Headers that pull heavy libraries into every
component show up here first.

usage: bench/compile_ratio.py [BUILD_DIR] [SOURCE] [REPEATS]
"""
import json
import os
import shlex
import subprocess
import sys
import tempfile
import time

build = sys.argv[1] if len(sys.argv) > 1 else "build/release"
source = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else "levels/LevelScript_8.cpp")
repeats = int(sys.argv[3]) if len(sys.argv) > 3 else 3

with open(os.path.join(build, "compile_commands.json")) as f:
    entries = json.load(f)
entry = next((e for e in entries if os.path.abspath(os.path.join(e["directory"], e["file"])) == source), None)
if entry is None:
    sys.exit(f"{source} is not in {build}/compile_commands.json")
args = entry.get("arguments") or shlex.split(entry["command"])


def command_for(path, out):
    cmd, skip = [], False
    for a in args:
        if skip:
            skip = False
            continue
        if a == "-o":
            skip = True
            continue
        if a in ("-MD", "-MMD") or a.startswith("-MF") or a.startswith("-MT") or a.startswith("-MQ"):
            if a in ("-MF", "-MT", "-MQ"):
                skip = True
            continue
        if a == entry["file"] or os.path.abspath(os.path.join(entry["directory"], a)) == source:
            a = path
        cmd.append(a)
    return cmd + ["-o", out]


def best_of(path, out):
    times = []
    for _ in range(repeats):
        start = time.perf_counter()
        subprocess.run(command_for(path, out), cwd=entry["directory"], check=True)
        times.append(time.perf_counter() - start)
    return min(times)


with tempfile.TemporaryDirectory() as tmp:
    bare = os.path.join(tmp, "bare.cpp")
    with open(bare, "w") as f:
        f.write("#include <functional>\n#include <memory>\n#include <string>\n#include <vector>\n")
    out = os.path.join(tmp, "out.o")
    # Interleaved so a busy machine slows both alike.
    floor = best_of(bare, out)
    file_time = best_of(source, out)
    floor = min(floor, best_of(bare, out))
print(f"{os.path.relpath(source)}: {file_time:.2f} s, bare headers: {floor:.2f} s, ratio {file_time / floor:.2f}")
