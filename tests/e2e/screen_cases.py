"""End-to-end cases of the information screens and the quest log: the keys C, F1, F12, M and Q
open and close their windows, the quest log lists the open quests (also after loading a save),
and the death picture shows when the player dies. `python3 screen_cases.py NAME` runs one;
artefacts as in cases.py (see kvgame.py)."""
import difflib
import re
import subprocess
import sys
import time

from kvgame import (ARTEFACTS, GAME_DIR, GameSession, Picture, fail_unless, mirror_game_dir,
                    run_cases, wait_until)


class View:
    """Where the screens stand on a view of this size (positions for 1024 x 764, scaled)."""

    def __init__(self, width, height):
        self.width, self.height = width, height
        self.sx, self.sy = width / 1024.0, height / 764.0
        # The 800 x 600 windows.
        self.left = int((width - 900) / 2)
        self.top = int((height - 700) * self.sy / 2)

    def centred_box(self):
        return (self.left, self.top, 800, 600)

    def panel_box(self):
        return (int(904 * self.sx), 0, int(120 * self.sx), int(664 * self.sy))

    def below_horizon(self, box):
        x, y, w, h = box
        top = max(y, int(0.45 * self.height))
        return (x, top, w, max(1, y + h - top))

    def fractions(self, box):
        x, y, w, h = box
        return (max(0, x) / self.width, max(0, y) / self.height, min(self.width, x + w) / self.width,
                min(self.height, y + h) / self.height)

    def text_box(self, window, x, y, width, height=15):
        """A text of a window (design position inside it, scaled), with a pixel of margin."""
        wx, wy = window[0], window[1]
        return (wx + int(x * self.sx) - 2, wy + int(y * self.sy) - 1, width + 4, height + 2)


def similar(read, expected):
    return difflib.SequenceMatcher(None, read.lower(), expected.lower()).ratio()


def read_best(shot, box, expected, scales=(300, 400, 200)):
    reads = [shot.read_text(*box, scale=s) for s in scales]
    return max(reads, key=lambda r: similar(r, expected))


def expect_text(shot, box, expected, what, at_least=0.8):
    got = read_best(shot, box, expected)
    fail_unless(similar(got, expected) >= at_least,
                "%s shows %r where %r belongs (%s)" % (what, got, expected, shot.path.name))


def mygui_problems(game):
    text = game.game_file("MyGUI.log") or ""
    return [line for line in text.splitlines()
            if any("| %s |" % level in re.sub(r"\s+", " ", line)
                   for level in ("Warning", "Error", "Critical"))]


def started(game):
    game.start_playing()


def toggle(game, key, line, label):
    """Holds the key until the game prints its line, as a person lets go once the window shows:
    the window keys act once a press, however long held. Waits until the window shows; gives a
    screenshot."""
    before = game.console_lines().count(line)
    game.x("xdotool", "keydown", key)
    try:
        wait_until(lambda: game.console_lines().count(line) > before, 20, "console line '%s'" % line,
                   interval=0.02)
    finally:
        game.x("xdotool", "keyup", key)
    game.wait_for_frames()  # the window is made with the toggle
    fail_unless(game.console_lines().count(line) == before + 1, "'%s' printed more than once" % line)
    return game.screenshot(label)


def expect_changed(shot, previous, box, view, what):
    change = shot.difference(previous, view.fractions(box))
    fail_unless(change > 6, "%s: the picture hardly changed (%.1f) from %s to %s"
                % (what, change, previous.path.name, shot.path.name))
    return change


# What each screen shows where (design positions inside its window) and its console lines.
SCREENS = [
    # The engine's frame statistics cover the panel's first rows at the top right.
    ("c", "attribute leiste", "attributes",
     [((15, 140, 70), "Charisma"), ((85, 140, 30), "10"), ((15, 180, 70), "ResFeuer"),
      ((85, 180, 30), "0"), ((15, 260, 70), "ResMagie")]),
    ("F1", "help screen", "help",
     [((20, 30, 120), "Maus bewegen"), ((180, 30, 300), "Spieler drehen, umschauen und zielen"),
      ((100, 200, 220), "Ansprechen, Öffnen, Einkaufen"), ((320, 300, 50), "F12"),
      ((380, 260, 180), "Questlogbuch")]),
    ("F12", "credits", "credits",
     [((20, 90, 120), "Kelvanor"), ((20, 170, 120), "Ogre 3D"), ((20, 190, 120), "MyGUI")]),
    ("m", "world map", "map", []),
    ("q", "quest log", "quests",
     [((50, 30, 350), "Quest"), ((450, 30, 90), "Gold")]),
]

# A new game opens no quest (the characters give them); these cases open three of the demo
# quest list in a copy of their own, and the quest log lists them in list order: name, gold,
# experience, id.
DEMO_OPEN_QUESTS = [("Holz für den Köhler", 5, 20, 2), ("Ein Brief nach Süden", 10, 45, 5),
                    ("Goblins an der Brücke", 75, 200, 8)]
QUEST_LIST = "XML/Quests/quests.xml"


def with_open_quests(name, edits=None):
    """A game folder for the case whose quest list opens the quests of DEMO_OPEN_QUESTS."""
    folder = mirror_game_dir(ARTEFACTS / (name + "-game"), private=["Save", QUEST_LIST], edits=edits)
    path = folder / QUEST_LIST
    text = path.read_bytes()[2:].decode("utf-16-le")
    for _, _, _, ident in DEMO_OPEN_QUESTS:
        text, n = re.subn(r'(<quest id="%d" [^>]*status=)"\d+"' % ident, r'\1"3"', text)
        fail_unless(n == 1, "no quest %d in the quest list" % ident)
    path.write_bytes(b"\xff\xfe" + text.encode("utf-16-le"))
    return folder


def expect_quest_rows(shot, view, quests, more_below=False):
    """The rows of the quests, in order; unless `more_below`, nothing after them."""
    window = view.centred_box()
    for row, (name, gold, experience, ident) in enumerate(quests):
        y = 30 * (row + 1) + 50
        expect_text(shot, view.text_box(window, 50, y, 350, 25), name, "quest row %d" % (row + 1), 0.75)
        for x, value in ((465, gold), (565, experience)):
            box = view.text_box(window, x, y, 60, 25)
            got = read_best(shot, box, str(value))
            fail_unless(re.sub(r"\D", "", got) == str(value),
                        "quest row %d shows %r where %d belongs (%s)" % (row + 1, got, value, shot.path.name))
    if more_below:
        return
    # Nothing below the last row: no black ink on the parchment there.
    below = view.fractions(view.text_box(window, 50, 30 * (len(quests) + 1) + 50, 350, 25))
    ink = sum(1 for r, g, b in shot.samples(below, step=1) if max(r, g, b) < 60)
    fail_unless(ink == 0, "a quest row too many: %d black pixels below row %d" % (ink, len(quests)))


def screens():
    with GameSession("screens", game_dir=with_open_quests("screens")) as game:
        started(game)
        start = game.screenshot("start")
        view = View(start.width, start.height)
        for key, words, label, texts in SCREENS:
            box = view.panel_box() if key == "c" else view.centred_box()
            # The view just before the key: the light changes with the clock, so the reading of
            # the texts (slow on a busy machine) comes after the window is closed again.
            previous = game.screenshot(label + "-before")
            opened = toggle(game, key, words + " doesn't exist!", label + "-open")
            closed = toggle(game, key, words + " exist!", label + "-closed")
            expect_changed(opened, previous, box, view, "%s opened by %s" % (words, key))
            for (x, y, width), expected in texts:
                expect_text(opened, view.text_box(box, x, y, width), expected, words)
            if key == "m":
                # The map is the window's skin, with its own title.
                expect_text(opened, (box[0] + 548, box[1] + 30, 190, 36), "Landkarte", words, 0.7)
            if key == "q":
                expect_quest_rows(opened, view, DEMO_OPEN_QUESTS)
            expect_changed(closed, opened, box, view, "%s closed by %s" % (words, key))
            # Closed, the view looks as it did before the key again; the sky is left out, since
            # its clouds drift with the clock.
            back = closed.difference(previous, view.fractions(view.below_horizon(box)))
            fail_unless(back < 6, "%s closed: the view did not come back (%.1f)" % (words, back))
        lines = game.console_lines()
        expected = []
        for _, words, _, _ in SCREENS:
            expected += [words + " doesn't exist!", words + " exist!"]
        shown = [l for l in lines if l.endswith(" exist!")]
        fail_unless(shown == expected, "console lines of the toggles: %s" % shown)
        code = game.stop()
        fail_unless(code == 0, "exit code %r, not 0" % code)
        problems = mygui_problems(game)
        fail_unless(not problems, "MyGUI.log has warnings or errors:\n" + "\n".join(problems))


def set_quest_statuses(path, statuses):
    """Changes the statuses (and steps) of quests in a saved quest list: {id: (status, step)}."""
    text = path.read_bytes().decode("cp1252")

    def change(match):
        ident = int(match.group(1))
        if ident not in statuses:
            return match.group(0)
        status, step = statuses[ident]
        element = re.sub(r'Status="[^"]*"', 'Status="%d"' % status, match.group(0))
        return re.sub(r'Fortschritt="[^"]*"', 'Fortschritt="%d"' % step, element)

    changed = re.sub(r'<value ID="(\d+)"[^>]*>', change, text)
    fail_unless(changed != text, "no quest of %s in the save" % sorted(statuses))
    path.write_bytes(changed.encode("cp1252"))


SMALL_VIEW_CONFIGURATION = """Render System=OpenGL Rendering Subsystem

[OpenGL Rendering Subsystem]
Display Frequency=N/A
FSAA=0
Fixed Pipeline Enabled=Yes
Full Screen=No
RTT Preferred Mode=FBO
VSync=Yes
Video Mode=1024 x 768
sRGB Gamma Conversion=No
"""

# The save's open quests after the edit, in list order.
LOADED_OPEN_QUESTS = [("Der Bär im Wald", 40, 150, 1), ("Unruhe auf dem Friedhof", 90, 250, 11)]


def quest_log_after_load():
    """F3 of a save whose open quests are others, with the quest log open: within a second it
    lists those."""
    # On a view of 1024 x 768, where the id and step columns stand inside the window (on wider
    # views their scaled places lie beyond its 800 pixels): the mode a player chose before,
    # which the configuration dialog offers again.
    folder = with_open_quests("quest_log_after_load", edits={"ogre.cfg": lambda text: SMALL_VIEW_CONFIGURATION})
    with GameSession("quest_log_after_load", width=1024, height=768, game_dir=folder) as game:
        started(game)
        game.quick_save()
        set_quest_statuses(folder / "Save" / "Quests.XML",
                           {1: (3, 0), 2: (0, 0), 5: (4, 0), 8: (1, 0), 11: (3, 2)})
        shown = toggle(game, "q", "quest log doesn't exist!", "quests-demo")
        view = View(shown.width, shown.height)
        expect_quest_rows(shown, view, DEMO_OPEN_QUESTS)
        game.quick_load(timeout=20)
        window = view.centred_box()
        rows = (window[0] + int(50 * view.sx), window[1] + int(80 * view.sy), 600, int(100 * view.sy))
        # The log shows the loaded quests from its next rebuild on.
        loaded = game.screenshot_when("quests-loaded", lambda shot: shot.difference(shown, view.fractions(rows)) > 6)
        expect_changed(loaded, shown, rows, view, "the quest log's rows after F3")
        expect_quest_rows(loaded, view, LOADED_OPEN_QUESTS)
        # The step of quest 11 stands beside its id (they overlap a little, as they always have).
        got = read_best(loaded, view.text_box(view.centred_box(), 650, 110, 120, 25), "11 2")
        fail_unless(re.sub(r"\D", "", got) == "112", "the id and step of quest 11 read %r" % got)
        code = game.stop()
        fail_unless(code == 0, "exit code %r, not 0" % code)
        problems = mygui_problems(game)
        fail_unless(not problems, "MyGUI.log has warnings or errors:\n" + "\n".join(problems))


# A spider a few steps from the start, for a player of a single hit point: it takes some
# seconds to notice the player and come.
SPIDER_BEFORE_THE_START = "\n".join(["SPINNE", "e2e_Spinne", "0 0.5 -5", "0 -1 0 -1", "0", ""])


def top_left_difference(shot, reference, step=8):
    """Mean difference per channel between the reference and the shot's top left corner of the
    same size."""
    total, n = 0, 0
    for y in range(0, reference.height, step):
        row_a, row_b = y * shot.width * 3, y * reference.width * 3
        for x in range(0, reference.width, step):
            a, b = row_a + x * 3, row_b + x * 3
            total += sum(abs(shot.pixels[a + c] - reference.pixels[b + c]) for c in range(3))
            n += 3
    return total / max(n, 1)


def quick_screenshot(game, label):
    """A screenshot as PPM, which needs no encoding: a few a second."""
    path = game.folder / ("%s.ppm" % label)
    game.x("import", "-window", "root", "-depth", "8", str(path))
    return Picture(path)


def death_picture():
    """A creature kills the player: "RIP.jpg" covers the top left 1024 x 768 of the view, and the
    game ends 5 s after the death."""
    sector = "Level/Holzfaellerdorf/L_1000_1000.txt"
    player = "XML/Figuren/Spieler.xml"
    folder = mirror_game_dir(
        ARTEFACTS / "death_picture-game",
        edits={sector: lambda text: text + SPIDER_BEFORE_THE_START,
               player: lambda text: text.replace('Weight="80"', 'Weight="1"')})
    fail_unless('Weight="1"' in (folder / player).read_text(), "the player file has no weight of 80")
    reference = Picture(GAME_DIR / "Data" / "GUI" / "RIP.jpg")
    with GameSession("death_picture", game_dir=folder) as game:
        # Watched from the first picture on, without waiting for a still view: on a busy machine
        # that wait lasts as long as the spider takes.
        game.start_playing(still=False)
        fail_unless("Create figur SPINNE" in game.console_lines(), "the spider was not made")
        shots = 0
        seen = None
        deadline = time.monotonic() + 60
        # The death falls between the start of the last picture without it and the end of the
        # first with it.
        while seen is None:
            fail_unless(game.running(), "the game ended before the death picture was seen")
            fail_unless(time.monotonic() < deadline, "no death picture within 60 s")
            shots += 1
            before = time.monotonic()
            shot = quick_screenshot(game, "waiting-%02d" % shots)
            taken = time.monotonic()
            if top_left_difference(shot, reference) < 12:
                seen = taken
                picture = shot
            else:
                not_yet = before
                shot.path.unlink()
        fail_unless(shots > 1, "the death picture was there from the first picture on")
        print("death picture seen; difference %.1f to RIP.jpg" % top_left_difference(picture, reference, 1))
        subprocess.run(["convert", str(picture.path), str(picture.path.with_suffix(".png"))], check=True)
        picture.path.unlink()
        # Outside the picture the game goes on showing the world.
        right = picture.mean((1024 / picture.width, 0, 1, 768 / picture.height))
        fail_unless(picture.stddev((1024 / picture.width, 0, 1, 1)) > 3,
                    "nothing of the world beside the picture: %s" % (right,))
        code = game.wait_for_exit(15)
        ended = time.monotonic()
        fail_unless(code == 0, "exit code %r, not 0" % code)
        fail_unless("Auf Wiedersehen!" in game.console_lines(), "no 'Auf Wiedersehen!'")
        # The picture opens with the death; the loop ends 5 s later, and shutdown takes a moment.
        earliest, latest = ended - seen, ended - not_yet
        fail_unless(latest >= 5.0 and earliest <= 8.0,
                    "the game ended between %.1f and %.1f s after the death" % (earliest, latest))
        print("the game ended between %.1f and %.1f s after the death" % (earliest, latest))
        problems = mygui_problems(game)
        fail_unless(not problems, "MyGUI.log has warnings or errors:\n" + "\n".join(problems))


CASES = {
    "screens": screens,
    "quest_log_after_load": quest_log_after_load,
    "death_picture": death_picture,
}

if __name__ == "__main__":
    sys.exit(run_cases(CASES, sys.argv))
