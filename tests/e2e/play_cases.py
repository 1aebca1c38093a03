"""The demo world played through on the real program, with keys and the mouse only: the hunter
by the start gives the bear quest and his sword, the sword is put on, the quest log shows the
quest, the player walks over the meadow into the forest, kills the bear and loots its pelt,
walks back, saves, quits, starts again and loads, and hands the pelt over for the reward.
`python3 play_cases.py NAME` runs one; artefacts as in cases.py (see kvgame.py).

The player finds its way as a person would who looks at the status bar's place and heading:
it reads them from the quick save (F2), turns with the mouse and walks with W."""
import math
import re
import sys
import time

from cases import check_clean_end
from dialog_cases import answer, parchment_shown
from gui_cases import mygui_problems
from item_cases import BACKPACK, CORPSE, MOUSE_HOME, WEAPON_SLOT, cell, drag, open_window, press, window_shown
from kvgame import ARTEFACTS, CaseFailure, GameSession, fail_unless, mirror_game_dir, run_cases, wait_until
from screen_cases import View, expect_quest_rows, toggle
from script_cases import arne_at_the_tower

# The hunter's FIGUR record in sector 1000,1000, and the bear's patch in sector 1001,1001, in
# world coordinates (the start sector's centre is 0, 0; a sector is 200 on a side).
HUNTER = (-5.0, 13.0)
BEAR = (135.0, 135.0)
# South past the long house, east of the rock at the border, then along the forest's edge to
# a place some way before the bear's patch, within sight of it; and the same way back.
WAY_OUT = [(6.0, 60.0), (20.0, 100.0), (40.0, 125.0), (125.0, 134.0)]
WAY_BACK = [(40.0, 125.0), (20.0, 100.0), (6.0, 60.0), (-4.9, 13.9)]

# The mouse turns the view by 0.3 degrees a count; the heading grows with moves to the right.
DEGREES_PER_COUNT = 0.3
QUEST = 1  # "Der Bär im Wald"
PELT = "Baerenfell.txt"
SWORD = "Kurzschwert.txt"


def attributes(text):
    return dict(re.findall(r'(\w+)="([^"]*)"', text))


class Save:
    """What one quick save holds: the player's values, its backpack and the quests by id."""

    def __init__(self, folder):
        text = (folder / "Save" / "Spieler.XML").read_bytes().decode("cp1252")
        self.player = attributes(text[:text.index(">")])
        listed = re.search(r"<Itemliste>(.*?)</Itemliste>", text, re.S)
        self.backpack = [re.split(r"[\\/]", v)[-1]
                         for v in re.findall(r'<Element value="([^"]*)"', listed.group(1))] if listed else []
        self.quests = {}
        for element in re.findall(r"<value ([^>]*)>",
                                  (folder / "Save" / "Quests.XML").read_bytes().decode("cp1252")):
            values = attributes(element)
            if "ID" in values:
                self.quests[int(float(values["ID"]))] = values
        self.files = {name: (folder / "Save" / name).read_bytes() for name in ("Spieler.XML", "Quests.XML")}

    def number(self, key):
        return float(self.player[key])

    def at(self):
        """The place in world coordinates (x, z) and the heading."""
        x = (self.number("SektorX") - 1000) * 200 + self.number("PositionX")
        z = (self.number("SektorZ") - 1000) * 200 + self.number("PositionZ")
        return x, z, self.number("Kurs")

    def quest(self, ident):
        values = self.quests[ident]
        return int(float(values["Status"])), int(float(values["Fortschritt"]))

    def worn(self, slot):
        return re.split(r"[\\/]", self.player.get(slot, ""))[-1]


class Player:
    """The player on the screen: saves to see where it is, turns with the mouse, walks with W."""

    def __init__(self, game, folder):
        self.game, self.folder = game, folder
        self.speed = {"w": 4.0, "shift+w": 7.0}  # metres a second held, refined as it goes

    def save(self):
        self.game.quick_save(timeout=30)
        return Save(self.folder)

    def turn_to(self, heading):
        for _ in range(8):
            x, z, now = self.save().at()
            delta = (heading - now + 540) % 360 - 180
            if abs(delta) < 4:
                return x, z
            relative_mouse(self.game, int(round(delta / DEGREES_PER_COUNT)), 0)
            self.game.wait_for_frames()
        raise CaseFailure("the mouse did not turn the player to %.0f degrees" % heading)

    def walk_to(self, target, tolerance=1.5, what="the way"):
        """Straight to the target (world x, z): turn towards it, walk part of the way, and look
        again where the save after the walk says the player stands."""
        save = self.save()
        for _ in range(40):
            x, z, heading = save.at()
            distance = math.hypot(target[0] - x, target[1] - z)
            if distance < tolerance:
                return
            delta = (bearing(x, z, target) - heading + 540) % 360 - 180
            if abs(delta) > 3:
                relative_mouse(self.game, int(round(delta / DEGREES_PER_COUNT)), 0)
                self.game.wait_for_frames()
            key = "shift+w" if distance > 12 else "w"
            held = min(5.0, max(0.15, 0.85 * distance / self.speed[key]))
            self.game.hold_key(key, held)
            self.game.save_when_still()
            save = Save(self.folder)
            nx, nz, _ = save.at()
            walked = math.hypot(nx - x, nz - z)
            if held >= 1.0 and walked > 1:
                self.speed[key] = walked / held
        raise CaseFailure("the player did not get to %s (%s)" % (target, what))

    def run_along(self, way, what, reach=4.0):
        """Runs (W with Left Shift held all the way) through the points, steering with the mouse
        from where each save says the player is; it ends running at the last point."""
        self.game.x("xdotool", "keydown", "shift+w")
        try:
            for point in way:
                closest, unchanged = float("inf"), 0
                while True:
                    x, z, heading = self.save().at()
                    distance = math.hypot(point[0] - x, point[1] - z)
                    if distance < reach:
                        break
                    # Stuck against something, or circling round the point.
                    unchanged = unchanged + 1 if distance > closest - 0.5 else 0
                    closest = min(closest, distance)
                    fail_unless(unchanged < 8, "the player got no nearer to %s than %.1f (%s)" % (point, closest, what))
                    delta = (bearing(x, z, point) - heading + 540) % 360 - 180
                    if abs(delta) > 3:
                        relative_mouse(self.game, int(round(delta / DEGREES_PER_COUNT)), 0)
        finally:
            self.game.x("xdotool", "keyup", "shift+w")
        self.game.save_when_still()


def relative_mouse(game, dx, dy, chunk=40):
    """Moves the mouse by (dx, dy) counts in small steps, as a hand does."""
    steps = max(1, int(math.ceil(max(abs(dx), abs(dy)) / chunk)))
    done_x = done_y = 0
    for i in range(1, steps + 1):
        x, y = round(dx * i / steps) - done_x, round(dy * i / steps) - done_y
        game.x("xdotool", "mousemove_relative", "--", str(x), str(y))
        done_x, done_y = done_x + x, done_y + y
        time.sleep(0.03)  # the pace of a hand's move, which is the input


# The view starts level; the mouse tilts it 0.3 degrees a count, at most to 5 degrees short of
# straight up or down.
LEVEL_FROM_THE_TOP = int(round(85 / DEGREES_PER_COUNT))


def level_view(game):
    """The view level again after the mouse went to a window's place: tilted as far as it goes,
    then back by as much as that is."""
    relative_mouse(game, 0, 3 * LEVEL_FROM_THE_TOP)
    relative_mouse(game, 0, -LEVEL_FROM_THE_TOP)
    game.wait_for_frames()


def start_game(game):
    game.start_playing()
    game.wait_for_console("Spiel gestartet.")


def talk(game, label):
    game.hold_key("Return", 0.3)
    shot = wait_until(lambda: (lambda s: s if parchment_shown(s) else None)(game.screenshot(label)), 10,
                      "the dialog after Return (%s)" % label, interval=0.5)
    return shot


def bearing(x, z, target):
    """The heading from (x, z) towards the target: heading 180 walks towards +z, 90 towards +x."""
    return math.degrees(math.atan2(target[0] - x, -(target[1] - z))) % 360


def fight(game, player):
    """Strikes until the bear dies. It comes at the player from its patch; a blow counts only
    while the player faces it, so when three swings find nothing the player turns a little
    either way, and after a whole sweep steps closer to the patch."""
    sweep = [20, -20, 0, 40, -40, 0]
    deadline = time.monotonic() + 90
    x, z, aim = player.save().at()
    misses, turns = 0, 0
    while "Gegner Tod..." not in game.console_lines():
        fail_unless(time.monotonic() < deadline, "the bear did not die")
        fail_unless(game.running(), "the game ended in the fight")
        hits = game.console_lines().count("Gegner getroffen...")
        game.click(1)
        time.sleep(1.15)  # a person's pace: a click within a swing is lost
        if game.console_lines().count("Gegner getroffen...") > hits:
            misses = 0
            continue
        misses += 1
        if misses < 3:
            continue
        misses = 0
        fail_unless(player.save().number("Trefferpunkte") > 0, "the player fell")
        offset = sweep[turns % len(sweep)]
        turns += 1
        if offset == 0:
            x, z, _ = player.save().at()
            aim = bearing(x, z, BEAR)
            player.turn_to(aim)
            game.hold_key("w", 0.5)
            game.save_when_still()
        else:
            player.turn_to((aim + offset) % 360)


def loot(game, player, label):
    """The corpse lies where the bear fell, in front of the player: a step towards it, Return
    (a step more while it lies beyond reach); its first item goes into the backpack."""
    _, _, towards = player.save().at()
    for attempt in range(5):
        player.turn_to(towards)
        game.hold_key("w", 0.2)
        game.save_when_still()
        game.move_mouse(*MOUSE_HOME)
        game.wait_for_frames()
        press(game, "Return")
        shot = game.screenshot("%s-%d" % (label, attempt))
        if window_shown(shot):
            break
    fail_unless(window_shown(shot), "Return did not open the bear's corpse")
    drag(game, cell(CORPSE, 0, 0), cell(BACKPACK, 0, 0))
    game.screenshot(label + "-looted")
    press(game, "Return")
    level_view(game)
    fail_unless(not window_shown(game.screenshot(label + "-closed")), "Return did not close the corpse")


def playthrough():
    def phase(name):
        print("%6.1f s  %s" % (time.monotonic() - began, name), flush=True)

    folder = mirror_game_dir(ARTEFACTS / "playthrough-game", private=["Save"])
    began = time.monotonic()
    with GameSession("playthrough", game_dir=folder) as game:
        player = Player(game, folder)
        start_game(game)
        game.screenshot("start")
        phase("started")
        first = player.save()
        fail_unless(first.quest(QUEST) == (0, 0), "the bear quest is not new: %s" % (first.quest(QUEST),))
        fail_unless(first.number("Geld") == 0 and first.number("EP") == 0 and not first.backpack,
                    "not a new player: %s" % first.player)
        # The village's arrival scene: the guard walks over to his tower.
        arne_at_the_tower(game)

        # The hunter in view of the start: his quest and his sword.
        player.walk_to((HUNTER[0] + 0.4, HUNTER[1] - 1.0), tolerance=0.8, what="the hunter")
        page = talk(game, "hunter-calls")
        page = answer(game, 1, "hunter-asks", before=page)
        page = answer(game, 1, "hunter-sends", before=page)
        answer(game, 1, "hunter-closed", stays_open=False)
        save = player.save()
        fail_unless(save.quest(QUEST) == (3, 0), "the quest was not taken: %s" % (save.quest(QUEST),))
        fail_unless(save.backpack == [SWORD], "the hunter's sword is not in the backpack: %s" % save.backpack)

        phase("quest taken")
        # The quest log while it is open.
        shown = toggle(game, "q", "quest log doesn't exist!", "quest-log")
        view = View(shown.width, shown.height)
        # The new quest first, in list order; the others (their own case reads them) below it.
        expect_quest_rows(shown, view, [("Der Bär im Wald", 40, 150, QUEST)], more_below=True)
        toggle(game, "q", "quest log exist!", "quest-log-closed")

        # The sword from the backpack into the weapon's slot.
        open_window(game, "i", "inventory")
        drag(game, cell(BACKPACK, 0, 0), cell(WEAPON_SLOT, 1, 1))
        game.screenshot("sword-worn")
        press(game, "i")
        level_view(game)
        fail_unless(not window_shown(game.screenshot("inventory-closed")), "I did not close the equipment")
        save = player.save()
        fail_unless(save.worn("Waffe") == SWORD and not save.backpack,
                    "the sword is not worn: %r, backpack %s" % (save.worn("Waffe"), save.backpack))

        phase("sword worn")
        # Over the meadow into the forest, where the bear is.
        player.run_along(WAY_OUT[:2], "the meadow south of the village")
        game.screenshot("meadow")
        player.run_along(WAY_OUT[2:], "the forest's edge")
        phase("in the forest")
        x, z, _ = player.save().at()
        player.turn_to(bearing(x, z, BEAR))
        game.screenshot("forest")
        save = player.save()
        fail_unless((save.number("SektorX"), save.number("SektorZ")) == (1001, 1001),
                    "not in the forest sector: %s, %s" % (save.player["SektorX"], save.player["SektorZ"]))
        hit_points = save.number("Trefferpunkte")
        fight(game, player)
        phase("bear fought")
        game.screenshot("bear-down")
        save = player.save()
        fail_unless(save.number("EP") == 200 * 0.125, "experience after the bear: %s" % save.player["EP"])
        fail_unless(0 < save.number("Trefferpunkte") <= hit_points, "hit points %s" % save.player["Trefferpunkte"])

        # The pelt from the corpse.
        loot(game, player, "corpse")
        save = player.save()
        fail_unless(save.backpack == [PELT], "the pelt is not in the backpack: %s" % save.backpack)

        phase("pelt looted")
        # Back to the hunter; saved there, the game ended and started again, and loaded.
        player.run_along(WAY_BACK[:-1], "the way back to the hunter")
        # Within talking reach of him: 1.65 either way.
        player.walk_to(WAY_BACK[-1], tolerance=0.6, what="the hunter")
        kept = player.save()
        game.screenshot("back-in-the-village")
        check_clean_end(game, game.stop())
        first_console = game.console_path.with_name("console-first-run.txt")
        game.console_path.replace(first_console)
        start_game(game)
        game.quick_load()
        game.save_when_still()  # down on the ground
        game.screenshot("loaded")
        loaded = player.save()
        (kx, kz, kh), (lx, lz, lh) = kept.at(), loaded.at()
        fail_unless(math.hypot(lx - kx, lz - kz) < 0.3 and abs((lh - kh + 540) % 360 - 180) < 1,
                    "not where it was saved: %s, saved %s" % (loaded.at(), kept.at()))
        for key in ("Geld", "EP", "Trefferpunkte", "Waffe", "SektorX", "SektorZ"):
            fail_unless(loaded.player[key] == kept.player[key],
                        "%s is %s after loading, %s when saved" % (key, loaded.player[key], kept.player[key]))
        fail_unless(loaded.backpack == kept.backpack and loaded.quests == kept.quests,
                    "backpack or quests differ after loading: %s, %s" % (loaded.backpack, loaded.quest(QUEST)))

        phase("loaded again")
        # The pelt for the reward.
        page = talk(game, "hunter-waits")
        page = answer(game, 2, "hunter-pays", before=page)
        answer(game, 1, "hunter-paid-closed", stays_open=False)
        save = player.save()
        fail_unless(save.quest(QUEST) == (4, 0), "the quest is not finished: %s" % (save.quest(QUEST),))
        fail_unless(save.number("Geld") == 40 and save.number("EP") == 25 + 150,
                    "the reward: gold %s, experience %s" % (save.player["Geld"], save.player["EP"]))
        fail_unless(PELT not in save.backpack, "the pelt stayed: %s" % save.backpack)
        page = talk(game, "hunter-thanks")
        answer(game, 1, "hunter-thanks-closed", stays_open=False)
        phase("rewarded")
        check_clean_end(game, game.stop())
        for console in (first_console, game.console_path):
            errors = [l for l in console.read_text(errors="replace").splitlines() if l.startswith("ERROR")]
            fail_unless(not errors, "console errors in %s: %s" % (console.name, errors))
        problems = mygui_problems(game)
        fail_unless(not problems, "MyGUI.log has warnings or errors:\n" + "\n".join(problems))
        print("played through in %.0f s" % (time.monotonic() - began))


CASES = {"playthrough": playthrough}

if __name__ == "__main__":
    sys.exit(run_cases(CASES, sys.argv))
