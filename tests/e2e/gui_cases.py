"""End-to-end cases of the GUI: the status bar and the message log on the real program.
`python3 gui_cases.py NAME` runs one; artefacts as in cases.py (see kvgame.py)."""
import difflib
import re
import sys
import time

from kvgame import ARTEFACTS, GameSession, Picture, fail_unless, mirror_game_dir, run_cases, wait_until

FIRST_MESSAGE = "F1 ruft eine hilfreiche Schriftrolle auf."
WAITED = "Eine Stunde gewartet!"


class BarLayout:
    """Where the status bar puts its texts on a view of this size: positions given for 1024 x 764
    and scaled, widths and heights as they are."""

    def __init__(self, width, height):
        self.sx = width / 1024.0
        self.sy = height / 764.0
        self.top = int(664 * self.sy)
        self.bottom = self.top + int(100 * self.sy)

    def box(self, x, y, width, height):
        """(x, y, width, height) in pixels of a text of the bar, with a pixel of margin."""
        return (int(x * self.sx) - 2, self.top + int(y * self.sy) - 1, width + 4, height + 2)

    def fractions(self, box):
        x, y, w, h = box
        return (x / (1024 * self.sx), y / (764 * self.sy), (x + w) / (1024 * self.sx),
                (y + h) / (764 * self.sy))

    # The texts the case reads: (x, y, width, height) of the bar's table.
    HIT_POINTS = (50, 27, 80, 15)
    WEAPON_DAMAGE = (130, 27, 80, 15)
    ARMOUR = (215, 27, 80, 15)
    STAMINA = (10, 60, 200, 15)
    WEAPON = (263, 27, 260, 15)
    SPELL = (530, 27, 150, 15)
    CLOCK_LABEL = (794, 25, 50, 15)
    CLOCK = (845, 25, 80, 15)
    HEADING = (794, 55, 100, 15)
    X = (955, 25, 80, 15)
    Y = (955, 40, 80, 15)
    Z = (955, 55, 80, 15)
    FPS_LABEL = (924, 70, 40, 15)
    FPS = (955, 70, 80, 15)
    MESSAGE_1 = (275, 55, 400, 15)
    MESSAGE_2 = (275, 70, 400, 15)


def similar(read, expected):
    return difflib.SequenceMatcher(None, read, expected).ratio()


SCALES = (300, 400, 200)


def reads(shot, layout, text, light=False):
    """What OCR reads there at each enlargement."""
    return [shot.read_text(*layout.box(*text), light_text=light, scale=s) for s in SCALES]


def expect_text(shot, layout, text, expected, light=False, at_least=0.85):
    got = max(reads(shot, layout, text, light), key=lambda r: similar(r, expected))
    fail_unless(similar(got, expected) >= at_least,
                "the status bar shows %r where %r belongs (%s)" % (got, expected, shot.path.name))


def expect_pattern(shot, layout, text, pattern):
    got = reads(shot, layout, text)
    for r in got:
        match = re.search(pattern, r)
        if match:
            return match
    fail_unless(False, "the status bar shows %r, not like %r (%s)" % (got, pattern, shot.path.name))


def white_pixels(shot, layout, text):
    """How many pixels of a text's box are near white (the messages' colour; the bar's leather
    has none)."""
    box = layout.fractions(layout.box(*text))
    return sum(1 for r, g, b in shot.samples(box, step=1) if min(r, g, b) > 200)


def clock_hour(shot, layout):
    return int(expect_pattern(shot, layout, BarLayout.CLOCK, r"(\d{1,2})\s*[:;.]\s*\d{1,2}").group(1))


def mygui_problems(game):
    text = game.game_file("MyGUI.log") or ""
    return [line for line in text.splitlines()
            if any("| %s |" % level in re.sub(r"\s+", " ", line)
                   for level in ("Warning", "Error", "Critical"))]


def status_bar():
    with GameSession("status_bar") as game:
        game.start()
        game.accept_dialog()
        game.wait_for_window("Kelvanor")
        game.wait_for_engine_log("Start main loop...")
        game.wait_for_picture()

        # The frame rate is known from the first rebuild on.
        def rate_shown():
            shot = game.screenshot("status-bar")
            rates = re.findall(r"\d+\.\d+", " ".join(reads(shot, BarLayout(shot.width, shot.height), BarLayout.FPS)))
            return shot if any(float(rate) > 0 for rate in rates) else None
        shot = wait_until(rate_shown, 30, "a frame rate in the status bar", interval=0.5)
        layout = BarLayout(shot.width, shot.height)

        # The bar's leather across the bottom of the view, under every text.
        ground = shot.mean((0.70, layout.top / shot.height + 0.01, 0.76, 0.99))
        fail_unless(ground[0] > 100 and ground[0] > ground[2] + 30,
                    "no status bar at the bottom of the view: colour %s" % (ground,))

        # Every value it shows.
        # (OCR may drop the blanks around "/".)
        expect_pattern(shot, layout, BarLayout.HIT_POINTS, r"^-?\d+ ?/ ?-?\d+$")
        expect_pattern(shot, layout, BarLayout.WEAPON_DAMAGE, r"^-?\d+$")
        # Text widths are not scaled: on a wider view the armour's box reaches the weapon text.
        expect_pattern(shot, layout, BarLayout.ARMOUR, r"^-?\d+\b")
        expect_pattern(shot, layout, BarLayout.STAMINA, r"^Ausdauer -?\d+ ?/ ?-?\d+$")
        expect_pattern(shot, layout, BarLayout.WEAPON, r"^Waffe:")
        expect_text(shot, layout, BarLayout.SPELL, "Zauber:")
        expect_text(shot, layout, BarLayout.CLOCK_LABEL, "Uhrzeit")
        expect_pattern(shot, layout, BarLayout.HEADING, r"^Kurs: -?\d+$")
        for coordinate in (BarLayout.X, BarLayout.Y, BarLayout.Z):
            expect_pattern(shot, layout, coordinate, r"^-?\d+\.\d+$")
        expect_text(shot, layout, BarLayout.FPS_LABEL, "FPS", at_least=0.66)
        fps = float(expect_pattern(shot, layout, BarLayout.FPS, r"(\d+\.\d+)").group(1))
        fail_unless(fps > 0, "the frame rate shows %.3f" % fps)
        hour_before = clock_hour(shot, layout)
        expect_text(shot, layout, BarLayout.MESSAGE_1, FIRST_MESSAGE, light=True)
        fail_unless(white_pixels(shot, layout, BarLayout.MESSAGE_1) > 50, "the message is not white")
        fail_unless(white_pixels(shot, layout, BarLayout.MESSAGE_2) == 0,
                    "a second message line with only one message")

        # T: the bar shows the new message above the first and the clock one hour on, within
        # one rebuild (a second). Pictures are taken as fast as they can be from the key on; the
        # first that shows the new message gives the time (until its capture had ended).
        line_box = layout.fractions(layout.box(*BarLayout.MESSAGE_1))
        game.key("t", pause=0)
        pressed = time.monotonic()
        series = game.screenshot_series("after-t", 2.5)
        first_changed = None
        for index, (taken, path) in enumerate(series):
            if Picture(path).difference(shot, line_box) > 3:
                first_changed = index
                break
        fail_unless(first_changed is not None, "the status bar did not change within 2.5 s of T")
        taken, path = series[first_changed]
        before = series[first_changed - 1][0] if first_changed > 0 else pressed
        for _, other in series[:max(0, first_changed - 1)] + series[first_changed + 1:]:
            other.unlink()  # only the pictures around the change stay
        after = Picture(path)
        expect_text(after, layout, BarLayout.MESSAGE_1, WAITED, light=True)
        expect_text(after, layout, BarLayout.MESSAGE_2, FIRST_MESSAGE, light=True)
        fail_unless(clock_hour(after, layout) == (hour_before + 1) % 24,
                    "the clock went from hour %d to %d" % (hour_before, clock_hour(after, layout)))
        # One rebuild period and one frame, and the capture's own time.
        capture = taken - before
        fail_unless(taken - pressed <= 1.0 + 0.1 + capture,
                    "the status bar changed between %.2f and %.2f s after T, not within a second"
                    % (before - pressed, taken - pressed))
        print("status bar: new message and clock between %.2f and %.2f s after T"
              % (before - pressed, taken - pressed))

        code = game.stop()
        fail_unless(code == 0, "exit code %r, not 0" % code)
        problems = mygui_problems(game)
        fail_unless(not problems, "MyGUI.log has warnings or errors:\n" + "\n".join(problems))


def gui_missing():
    """Without its shader pair the GUI does not start: the game says so and ends cleanly."""
    folder = mirror_game_dir(ARTEFACTS / "gui_missing-game",
                             missing=["Data/GUI/MyGUI_Ogre_VP.glsl", "Data/GUI/MyGUI_Ogre_FP.glsl"])
    with GameSession("gui_missing", game_dir=folder) as game:
        game.start()
        game.accept_dialog()
        code = game.wait_for_exit(60)
        lines = game.console_lines()
        fail_unless("Fehler beim Initialisieren der GUI!" in lines,
                    "no 'Fehler beim Initialisieren der GUI!' on the console")
        fail_unless("Auf Wiedersehen!" in lines, "no 'Auf Wiedersehen!' on the console")
        fail_unless(code == 0, "exit code %r, not 0" % code)
        fail_unless("Start main loop..." not in game.engine_log_lines(), "the main loop ran")


CASES = {
    "status_bar": status_bar,
    "gui_missing": gui_missing,
}

if __name__ == "__main__":
    sys.exit(run_cases(CASES, sys.argv))
