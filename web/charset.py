"""Prints every character the game may write: the text in data/'s JSON files, ASCII and Turkish letters."""
import json
import pathlib
import sys

chars = set(chr(c) for c in range(0x20, 0x7F))
chars.update("çğıİöşüÇĞÖŞÜº…–—’“”•")


def walk(value):
    if isinstance(value, str):
        chars.update(value)
    elif isinstance(value, list):
        for v in value:
            walk(v)
    elif isinstance(value, dict):
        for k, v in value.items():
            walk(k)
            walk(v)


for path in sorted(pathlib.Path(sys.argv[1]).rglob("*.json")):
    try:
        walk(json.loads(path.read_text(encoding="utf-8")))
    except (ValueError, UnicodeDecodeError):
        pass  # a broken file is the content checks' business
sys.stdout.write("".join(sorted(c for c in chars if c.isprintable())))
