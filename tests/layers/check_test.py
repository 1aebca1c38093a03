#!/usr/bin/env python3
"""The layer check over a small tree: it must name every include that goes up or sideways, and
pass the real Quellcode/ of this checkout."""
import pathlib
import subprocess
import sys

HERE = pathlib.Path(__file__).resolve().parent
CHECK = HERE.parents[1] / "tools" / "check_layers.py"

WANTED = [
    "Creatures/Figur.h:3: includes Shell/Game.h (room Shell above room Creatures)",
    "Dialogs/Dialog.h:2: includes Screens/QuestLog.h (room Screens beside room Dialogs)",
    "Dialogs/Dialog.h:3: includes Dialog.h, which names no room",
    "Screens/QuestLog.h:3: includes Dialogs/Dialog.h (room Dialogs beside room Screens)",
    "Shell/main.cpp:2: includes Dialogs/Dialog.h (room Dialogs above room Shell)",
]


def run(root):
    done = subprocess.run([sys.executable, str(CHECK), str(root)], capture_output=True, text=True)
    return done.returncode, done.stdout.splitlines()


def main():
    code, lines = run(HERE / "fixture")
    if code != 1 or lines != WANTED:
        print("the check over the fixture gave", code, "and:", *lines, sep="\n  ")
        return 1
    code, lines = run(HERE.parents[1] / "Quellcode")
    print(*lines, sep="\n")
    return code


if __name__ == "__main__":
    sys.exit(main())
