#!/usr/bin/env python3
"""Checks that no file of Quellcode/ includes a header of a higher layer or of a room beside it.

Usage: check_layers.py [SOURCE_ROOT]   (default: the Quellcode/ of this checkout)
Prints every offending include as "file:line: includes Room/Header.h (room X above room Y)" and
exits 1 when there is one, 0 otherwise. A quoted include must name its room ("World/Level.h").
"""
import pathlib
import re
import sys

# Lowest first. A room may include its own headers and those of every room of a lower line; the
# rooms of one line stay apart.
LAYERS = [
    ["Platform"],
    ["Physics", "Audio", "Sky", "Grass", "Xml"],
    ["Base"],
    ["OgreFramework"],
    ["objectcreator"],
    ["Serializer"],
    ["Sound"],
    ["Items"],
    ["Quests"],
    ["Creatures"],
    ["World"],
    ["Player"],
    ["Shell"],
    ["Screens", "ItemWindows", "Dialogs"],
    ["Scripting"],
    ["Program"],
]

RANK = {room: rank for rank, line in enumerate(LAYERS) for room in line}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SOURCES = {".h", ".hpp", ".cpp", ".inl"}


def check(root):
    faults = []
    for path in sorted(root.rglob("*")):
        if path.suffix not in SOURCES or not path.is_file():
            continue
        relative = path.relative_to(root).as_posix()
        room = relative.split("/", 1)[0]
        if "/" not in relative or room not in RANK:
            faults.append(f"{relative}:1: lies in no known room")
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            header = match.group(1)
            target = header.split("/", 1)[0]
            if "/" not in header or target not in RANK:
                faults.append(f"{relative}:{number}: includes {header}, which names no room")
            elif target != room and RANK[target] >= RANK[room]:
                where = "beside" if RANK[target] == RANK[room] else "above"
                faults.append(f"{relative}:{number}: includes {header} (room {target} {where} room {room})")
    return faults


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[1] / "Quellcode")
    faults = check(root)
    for fault in faults:
        print(fault)
    if not faults:
        print(f"layers: every include of {root} goes down")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
