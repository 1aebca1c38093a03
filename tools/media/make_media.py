#!/usr/bin/env python3
"""Makes the demo world's binary media into a game directory (--game-dir, the build's).

Every module in generators/ has a function generate(out) that writes its files through `out`
(see kvmedia/output.py). They run in name order; one failing fails the whole run.
"""
import argparse
import importlib
import pathlib
import sys
import time

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

from kvmedia.output import Output  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--game-dir", required=True)
    parser.add_argument("--work-dir", required=True)
    parser.add_argument("--xml-converter", default="OgreXMLConverter")
    parser.add_argument("--lame", default="lame")
    parser.add_argument("--oggenc", default="oggenc")
    parser.add_argument("--convert", default="convert", help="ImageMagick's convert")
    parser.add_argument("--only", action="append", help="run just these generators")
    args = parser.parse_args()

    out = Output(args.game_dir, args.work_dir, args.xml_converter, args.lame, args.oggenc, args.convert)
    names = sorted(p.stem for p in (HERE / "generators").glob("*.py") if p.stem != "__init__")
    if args.only:
        names = [n for n in names if n in args.only]
    for name in names:
        start = time.monotonic()
        module = importlib.import_module("generators." + name)
        module.generate(out)
        print(f"media: {name} ({time.monotonic() - start:.1f} s)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
