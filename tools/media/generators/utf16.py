"""UTF-16 text files of the game (the quest list, dialogs): every file under tools/media/utf16/
is UTF-8 text and goes to the same path under game/ as UTF-16LE with a byte-order mark."""
import pathlib

SOURCES = pathlib.Path(__file__).resolve().parent.parent / "utf16"


def generate(out):
    for source in sorted(SOURCES.rglob("*")):
        if source.is_file():
            text = source.read_bytes().decode("utf-8")
            out.write_bytes(source.relative_to(SOURCES).as_posix(),
                            b"\xff\xfe" + text.encode("utf-16-le"))
