"""End-to-end cases of the dialogs: the village's letter quest, talked through with Return and
the digit keys on the real program. `python3 dialog_cases.py NAME` runs one; artefacts as in
cases.py (see kvgame.py)."""
import math
import re
import sys
import time

from kvgame import ARTEFACTS, GameSession, fail_unless, mirror_game_dir, run_cases, wait_until

# Sector-local places of the village's people (their FIGUR records in sector 1000,1000).
JOST = (-20.0, -8.0)
LENE = (5.0, -12.0)
BRUNO = (14.0, 19.0)

# The dialog window on a view of 1280 x 1024: 800 x 600 at x (1280 - 900) / 2, y 1024 / 764 x
# (1024 - 700) / 2, as fractions of the view.
WINDOW = (190, 217, 800, 600)
WINDOW_BOX = (190 / 1280, 217 / 1024, 990 / 1280, 817 / 1024)

# Without the music, what the sound device plays is only what the dialogs start.
QUIET = ["Data/SFX/Musik/main_theme.mp3", "Data/SFX/Musik/Holzfaellerdorf.ogg"]


def started(game, folder, sound_file):
    game.start_playing(env={"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": str(sound_file)})


def attributes(text):
    return dict(re.findall(r'(\w+)="([^"]*)"', text))


def saved(game, folder):
    """F2; then the saved player's values, its backpack and the saved quests by id."""
    game.quick_save()
    player_text = (folder / "Save" / "Spieler.XML").read_bytes().decode("cp1252")
    player = attributes(player_text[:player_text.index(">")])
    listed = re.search(r"<Itemliste>(.*?)</Itemliste>", player_text, re.S)
    backpack = re.findall(r'<Element value="([^"]*)"', listed.group(1)) if listed else []
    quests_text = (folder / "Save" / "Quests.XML").read_bytes().decode("cp1252")
    quests = {}
    for element in re.findall(r"<value ([^>]*)>", quests_text):
        values = attributes(element)
        if "ID" in values:
            quests[int(float(values["ID"]))] = values
    return player, backpack, quests


def place(game, folder, x, z, heading):
    """The player loaded at (x, z) facing `heading` degrees, from the last save."""
    path = folder / "Save" / "Spieler.XML"
    text = path.read_bytes()
    for key, value in (("PositionX", x), ("PositionY", 20.0), ("PositionZ", z), ("Kurs", heading)):
        text = re.sub(rb'%s="[^"]*"' % key.encode(), b'%s="%f"' % (key.encode(), value), text, count=1)
    path.write_bytes(text)
    game.quick_load()
    game.save_when_still()  # down on the ground


def walk_up_to(game, folder, who):
    """Loaded a few steps north of the character (towards -z), facing it (heading 180, towards
    +z), and walked up to it."""
    place(game, folder, who[0], who[1] - 3.2, 180)
    game.hold_key("w", 0.4)
    game.save_when_still()


def parchment_shown(shot):
    """The dialog's parchment covers its window's place (the view there is sky and grass)."""
    r, g, b = shot.mean(WINDOW_BOX)
    return r > 170 and r > b + 40 and g > b + 20


def talk(game, label):
    """Return near the character; the first page."""
    game.hold_key("Return", 0.3)
    shot = game.screenshot_when(label, parchment_shown)
    fail_unless(parchment_shown(shot), "%s: Return opened no dialog: %s" % (label, (shot.mean(WINDOW_BOX),)))
    return shot


def answer(game, digit, label, stays_open=True, before=None, tap=False):
    """The digit held longer than a page takes: one answer all the same. A tap presses and lets
    go at once, within a frame: it answers too."""
    if tap:
        game.x("xdotool", "key", str(digit))
    else:
        game.hold_key(str(digit), 0.7)

    def answered(shot):
        if not stays_open or before is None:
            return parchment_shown(shot) == stays_open
        return parchment_shown(shot) and shot.difference(before, WINDOW_BOX) > 1.0
    shot = game.screenshot_when(label, answered)
    fail_unless(parchment_shown(shot) == stays_open,
                "%s: after answer %d the dialog is %s" % (label, digit, "closed" if stays_open else "still open"))
    if stays_open and before is not None:
        fail_unless(shot.difference(before, WINDOW_BOX) > 1.0, "%s: answer %d did not change the page" % (label, digit))
    return shot


def sound_bytes(path):
    """How many bytes of what the sound device played so far are not silence."""
    data = path.read_bytes() if path.exists() else b""
    return len(data), len(data) - data.count(0)


def dialog_quest():
    """Jost gives the letter (the quest accepted, the letter in the backpack), Lene takes it by
    its name (the quest finished: the reward sound, experience and gold), Bruno sells bread for
    gold (his last two answers are taps shorter than a frame), and Jost greets the player as the
    letter's bearer; each dialog ends with its end answer."""
    folder = mirror_game_dir(ARTEFACTS / "dialog_quest-game", private=["Save"], missing=QUIET)
    sound = ARTEFACTS / "dialog_quest-sound.raw"
    sound.unlink(missing_ok=True)
    with GameSession("dialog_quest", game_dir=folder) as game:
        started(game, folder, sound)
        player, backpack, quests = saved(game, folder)
        fail_unless(quests[13]["Status"] == "0", "the letter quest is not new: %s" % quests[13])
        fail_unless(int(float(player["Geld"])) == 0, "gold at the start: %s" % player["Geld"])

        # Jost: the greeting (an unconditional opener), the task, the letter.
        walk_up_to(game, folder, JOST)
        page = talk(game, "jost-greeting")
        page = answer(game, 1, "jost-task", before=page)
        # One answer per press: the key held on would have ended the dialog on this page.
        page = answer(game, 1, "jost-letter-given", before=page)
        answer(game, 1, "jost-closed", stays_open=False)
        player, backpack, quests = saved(game, folder)
        fail_unless(quests[13]["Status"] == "3" and quests[13]["Fortschritt"] == "0",
                    "the quest was not accepted: %s" % quests[13])
        fail_unless(any("BriefAnLene" in item for item in backpack), "no letter in the backpack: %s" % backpack)
        _, loud_before = sound_bytes(sound)

        # Lene: opens on the quest's condition, takes the letter, finishes the quest.
        walk_up_to(game, folder, LENE)
        page = talk(game, "lene-asks")
        played_from, _ = sound_bytes(sound)
        page = answer(game, 2, "lene-rewards", before=page)

        def rewarded():
            data = sound.read_bytes()[played_from:]
            return data if data.count(0) < len(data) * 0.9 else None
        data = wait_until(rewarded, 10, "the reward sound")
        fail_unless(loud_before == 0, "the device played %d loud bytes before the reward" % loud_before)
        fail_unless(len(data) > 0 and data.count(0) < len(data) * 0.9,
                    "no reward sound: %d of %d bytes after the answer are silence" % (data.count(0), len(data)))
        answer(game, 1, "lene-closed", stays_open=False)
        player, backpack, quests = saved(game, folder)
        fail_unless(quests[13]["Status"] == "4", "the quest is not finished: %s" % quests[13])
        fail_unless(int(float(player["Geld"])) == 30, "the reward gold: %s" % player["Geld"])
        fail_unless(float(player["EP"]) == 50, "the reward experience: %s" % player["EP"])
        fail_unless(not any("BriefAnLene" in item for item in backpack), "the letter stayed: %s" % backpack)

        # Bruno: bread for 5 gold, handed over, then goodbye.
        walk_up_to(game, folder, BRUNO)
        page = talk(game, "bruno-shop")
        page = answer(game, 2, "bruno-bread", before=page)
        page = answer(game, 1, "bruno-shop-again", before=page, tap=True)
        answer(game, 1, "bruno-closed", stays_open=False, tap=True)
        player, backpack, quests = saved(game, folder)
        fail_unless(int(float(player["Geld"])) == 25, "the bread did not cost 5 gold: %s" % player["Geld"])
        fail_unless(any(item.endswith("Brot.txt") for item in backpack), "no bread: %s" % backpack)

        # Jost again: the opener of the finished quest.
        walk_up_to(game, folder, JOST)
        talk(game, "jost-thanks")
        answer(game, 1, "jost-thanks-closed", stays_open=False)
        code = game.stop()
        fail_unless(code == 0, "exit code %r" % code)
        fail_unless("Auf Wiedersehen!" in game.console_lines(), "no 'Auf Wiedersehen!'")
        fail_unless(not any(line.startswith("ERROR") for line in game.console_lines()),
                    "console errors: %s" % [l for l in game.console_lines() if l.startswith("ERROR")])


CASES = {"dialog_quest": dialog_quest}

if __name__ == "__main__":
    sys.exit(run_cases(CASES, sys.argv))
