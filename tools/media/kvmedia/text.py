"""Lines of text for pictures, rasterised by ImageMagick from Debian's DejaVu fonts."""
import pathlib
import re

FONT_DIR = pathlib.Path("/usr/share/fonts/truetype/dejavu")
SANS = FONT_DIR / "DejaVuSans.ttf"
SANS_BOLD = FONT_DIR / "DejaVuSans-Bold.ttf"
SERIF = FONT_DIR / "DejaVuSerif.ttf"
SERIF_BOLD = FONT_DIR / "DejaVuSerif-Bold.ttf"


class Mask:
    """Coverage of a rendered line: width, height and one byte (0..255) per pixel."""

    def __init__(self, width, height, alpha):
        self.width = width
        self.height = height
        self.alpha = alpha

    def at(self, x, y):
        return self.alpha[y * self.width + x] / 255.0


def _read_pgm(data):
    fields = re.match(rb"P5\s+(\d+)\s+(\d+)\s+(\d+)\s", data)
    if not fields:
        raise ValueError("convert gave no PGM picture")
    width, height = int(fields.group(1)), int(fields.group(2))
    return Mask(width, height, data[fields.end():fields.end() + width * height])


def render(out, text, font=SERIF, size=16):
    """The line as a mask, trimmed to the ink with no margin left and right (a few pixels of the
    font's line height stay above and below)."""
    if not font.is_file():
        raise FileNotFoundError(f"{font} is missing (Debian package fonts-dejavu-core)")
    # label: would read a file for a leading '@' and expand '%' escapes; our texts have neither.
    if text.startswith("@") or "%" in text or "\\" in text:
        raise ValueError(f"text not allowed in a picture label: {text!r}")
    data = out.run_output(out.convert, "-background", "black", "-fill", "white", "-font", font,
                          "-pointsize", str(size), "label:" + text, "-depth", "8", "pgm:-")
    return _read_pgm(data)
