"""End-to-end cases of the demo world as a new player meets it: the land's edge stops a runner,
Fichtenburg welcomes once per game, the village's lift is ridden up and down, the quest log
starts empty, Jost's letter cannot be had twice, and a purchase into a full backpack is carried.
`python3 world_cases.py NAME` runs one; artefacts as in cases.py (see kvgame.py)."""
import math
import re
import sys

from cases import check_clean_end
from dialog_cases import BRUNO, JOST, answer, parchment_shown, talk as talk_to, walk_up_to
from item_cases import BACKPACK, cell, drag, edit_save, open_window, press, window_shown
from kvgame import ARTEFACTS, CaseFailure, GameSession, fail_unless, mirror_game_dir, run_cases, wait_until
from play_cases import HUNTER, Player, Save, start_game, talk
from screen_cases import View, expect_quest_rows, toggle

WELCOME = re.compile(r"^Burgwache_Kai: Zehn Gold Willkommensgeld, drei Gold Brueckenzoll! \((-?\d+) Gold\)$")
WELCOME_BACK = "Burgwache_Kai: Willkommen zurueck in Fichtenburg!"
ON_THE_TOWER = re.compile(r"^Burgwache_Kai: Von hier oben")
TO_FICHTENBURG = "Nach Fichtenburg teleportiert!"
TO_THE_VILLAGE = "Ins Holzfällerdorf teleportiert!"
ARRIVAL = "Scripts\\Fichtenburg_Ankunft.lua started"
WELCOME_QUEST = 14


def count(game, pattern):
    return sum(1 for line in game.console_lines()
               if (pattern.match(line) if hasattr(pattern, "match") else line == pattern))


def wait_for_more(game, pattern, before, timeout=30, what=None):
    return wait_until(lambda: count(game, pattern) > before, timeout, what or str(pattern))


def key_and_line(game, key, line, timeout=60):
    before = count(game, line)
    game.key(key)
    wait_for_more(game, line, before, timeout)


def settled(player, what):
    """Saves until two saves in a row put the player at the same place: it stands. That save."""
    try:
        player.game.save_when_still()
    except CaseFailure as failure:
        raise CaseFailure("%s: %s" % (what, failure))
    return Save(player.folder)


def edit_player(folder, **values):
    """Sets attributes of the saved player (SektorX="1000.000000" …) for F3 to load."""
    path = folder / "Save" / "Spieler.XML"
    text = path.read_bytes()
    for key, value in values.items():
        text, n = re.subn(rb' %s="[^"]*"' % key.encode(), b' %s="%f"' % (key.encode(), value), text, count=1)
        fail_unless(n == 1, "no %s in the save" % key)
    path.write_bytes(text)


def south_edge():
    """Loaded in the south of the village's land (sector 1000,1002, where no sector lies beyond),
    the player runs south with Left Shift and W held: a cliff stops it inside the land, and the
    grid never centres on the sector beyond."""
    folder = mirror_game_dir(ARTEFACTS / "south_edge-game", private=["Save"])
    with GameSession("south_edge", game_dir=folder) as game:
        player = Player(game, folder)
        start_game(game)
        player.save()
        edit_player(folder, SektorX=1000, SektorZ=1002, PositionX=0, PositionY=30, PositionZ=40, Kurs=180)
        game.quick_load()
        before = settled(player, "after loading")
        fail_unless(before.at()[1] > 400 - 70, "not loaded in the south: %s" % (before.at(),))
        game.screenshot("towards-the-edge")
        game.hold_key("shift+w", 12)
        after = settled(player, "after the run")
        game.screenshot("at-the-edge")
        x, z, _ = after.at()
        fail_unless((after.number("SektorX"), after.number("SektorZ")) == (1000, 1002),
                    "the run left the sector: %s, %s" % (after.player["SektorX"], after.player["SektorZ"]))
        local = after.number("PositionZ")
        fail_unless(local > 70, "the run stopped early, at %.1f" % local)
        fail_unless(local < 95, "the run got to the edge: %.1f of 100" % local)
        beyond = [l for l in game.console_lines() if "Zentralindex 1000, 1003" in l]
        fail_unless(not beyond, "the grid went beyond the land: %s" % beyond[:1])
        check_clean_end(game, game.stop())


def red_middle(shot):
    """The share of strongly red pixels (the player's tunic) in the middle of the view."""
    samples = list(shot.samples((0.4, 0.45, 0.6, 0.8), step=4))
    return sum(1 for r, g, b in samples if r > 90 and r > 2 * g and r > 2 * b) / max(1, len(samples))


def welcome_once():
    """F5, F4, F5, F4, F5 from a new game: Fichtenburg's welcome money (ten gold less three of toll)
    comes once, with the tower's view, where the player is seen on the platform; later arrivals
    only greet. A save made in Fichtenburg loads where it was made with its gold, and no arrival
    scene moves the player; after Esc and a new start, F3 and F5 still give nothing."""
    folder = mirror_game_dir(ARTEFACTS / "welcome_once-game", private=["Save"])
    with GameSession("welcome_once", game_dir=folder) as game:
        player = Player(game, folder)
        start_game(game)
        new = player.save()
        fail_unless(new.number("Geld") == 0 and new.quest(WELCOME_QUEST) == (0, 0),
                    "not a new game: %s, %s" % (new.player["Geld"], new.quests.get(WELCOME_QUEST)))

        key_and_line(game, "F5", TO_FICHTENBURG)
        welcome = wait_until(lambda: next((WELCOME.match(l) for l in game.console_lines() if WELCOME.match(l)), None),
                             30, "the welcome")
        fail_unless(int(welcome.group(1)) == 7, "the welcome leaves %s gold" % welcome.group(1))
        wait_for_more(game, ON_THE_TOWER, 0, what="the tower")
        shot = game.screenshot_when("on-the-tower", lambda shot: red_middle(shot) > 0.2)
        fail_unless(red_middle(shot) > 0.2, "the player is not seen on the platform (%s)" % shot.path.name)
        print("on the tower: %.0f%% of the middle is the player's tunic" % (100 * red_middle(shot)))
        top = player.save()
        fail_unless(top.number("PositionY") > 15 and math.dist(top.at()[:2], (-1000, 1970)) < 1.0,
                    "not on the tower: %s" % (top.at(),))
        for trip in (2, 3):
            key_and_line(game, "F4", TO_THE_VILLAGE)
            back = count(game, WELCOME_BACK)
            key_and_line(game, "F5", TO_FICHTENBURG)
            wait_for_more(game, WELCOME_BACK, back, what="the greeting of trip %d" % trip)
        fail_unless(count(game, WELCOME) == 1, "welcomed %d times" % count(game, WELCOME))
        trips = player.save()
        fail_unless(trips.number("Geld") == 7, "gold after three trips: %s" % trips.player["Geld"])
        fail_unless(trips.quest(WELCOME_QUEST) == (4, 0), "the welcome is not kept: %s" % (trips.quest(WELCOME_QUEST),))

        # Saved in Fichtenburg, away from where the welcome put the player; walked on; loaded.
        game.hold_key("w", 1.0)
        kept = settled(player, "before the save in Fichtenburg")
        game.hold_key("s", 1.0)
        settled(player, "walked away")
        for name, data in kept.files.items():
            (folder / "Save" / name).write_bytes(data)
        back = count(game, WELCOME_BACK)
        game.quick_load()
        wait_for_more(game, WELCOME_BACK, back, what="the greeting after the load")
        loaded = settled(player, "after the load")
        fail_unless(math.dist(loaded.at()[:2], kept.at()[:2]) < 0.3, "loaded at %s, saved at %s" % (loaded.at(), kept.at()))
        fail_unless(loaded.number("Geld") == 7, "gold after the load: %s" % loaded.player["Geld"])
        check_clean_end(game, game.stop())

        # Quit, a new start, the save of Fichtenburg, and F5 once more.
        (folder / "Save" / "Spieler.XML").write_bytes(kept.files["Spieler.XML"])
        (folder / "Save" / "Quests.XML").write_bytes(kept.files["Quests.XML"])
        game.console_path.replace(game.console_path.with_name("console-first-run.txt"))
        start_game(game)
        game.quick_load()
        wait_for_more(game, WELCOME_BACK, 0, what="the greeting after the new start's load")
        restarted = settled(player, "after the new start's load")
        fail_unless(math.dist(restarted.at()[:2], kept.at()[:2]) < 0.3,
                    "loaded at %s, saved at %s" % (restarted.at(), kept.at()))
        key_and_line(game, "F5", TO_FICHTENBURG)
        wait_for_more(game, WELCOME_BACK, 1, what="the greeting of F5 after the new start")
        final = player.save()
        fail_unless(final.number("Geld") == 7 and count(game, WELCOME) == 0,
                    "after the new start: %s gold, %d welcomes" % (final.player["Geld"], count(game, WELCOME)))
        check_clean_end(game, game.stop())


# The village's lift: its cage west of the watch tower, open towards the village; the top of the
# ride is on the platform, 14 above the tower's foot.
CAGE = (43.0, -10.0)
IN_FRONT_OF_THE_CAGE = (36.0, -10.0)


def lift_ride():
    """From the start place to the cage with W and the mouse, Return: up on the platform; Return
    there: down in the cage. Each Return rides once, however long it is held, and opens no
    dialog; Arne, at the foot of his tower, is not in the way."""
    folder = mirror_game_dir(ARTEFACTS / "lift_ride-game", private=["Save"])
    with GameSession("lift_ride", game_dir=folder) as game:
        player = Player(game, folder)
        start_game(game)
        for point in [(15.0, -6.0), IN_FRONT_OF_THE_CAGE]:
            player.walk_to(point, tolerance=1.5, what="the way to the lift")
        game.screenshot("before-the-cage")
        player.walk_to(CAGE, tolerance=0.7, what="into the cage")
        below = settled(player, "in the cage")
        fail_unless(below.number("PositionY") < 2, "not in the cage: %s" % (below.player["PositionY"],))
        for label, up in (("top", True), ("bottom", False)):
            game.hold_key("Return", 0.6)  # longer than the pause after a ride: once all the same
            ridden = settled(player, "after Return (%s)" % label)
            shot = game.screenshot(label)
            fail_unless(not parchment_shown(shot), "Return opened a dialog (%s)" % shot.path.name)
            y = ridden.number("PositionY")
            if up:
                fail_unless(14.5 < y < 15.5 and math.dist(ridden.at()[:2], (49.0, -10.0)) < 0.5,
                            "not on the platform: %s, height %.2f" % (ridden.at(), y))
            else:
                fail_unless(y < 2 and math.dist(ridden.at()[:2], CAGE) < 0.5,
                            "not back in the cage: %s, height %.2f" % (ridden.at(), y))
        check_clean_end(game, game.stop())


def quest_log_new_game():
    """Q in a new game shows the quest log's headers and no quest; once the hunter has given his
    quest, it shows that one."""
    folder = mirror_game_dir(ARTEFACTS / "quest_log_new_game-game", private=["Save"])
    with GameSession("quest_log_new_game", game_dir=folder) as game:
        player = Player(game, folder)
        start_game(game)
        shown = toggle(game, "q", "quest log doesn't exist!", "quests-at-the-start")
        view = View(shown.width, shown.height)
        expect_quest_rows(shown, view, [])
        toggle(game, "q", "quest log exist!", "quests-closed")
        player.walk_to((HUNTER[0] + 0.4, HUNTER[1] - 1.0), tolerance=0.8, what="the hunter")
        page = talk(game, "hunter-calls")
        page = answer(game, 1, "hunter-asks", before=page)
        page = answer(game, 1, "hunter-sends", before=page)
        answer(game, 1, "hunter-closed", stays_open=False)
        shown = toggle(game, "q", "quest log doesn't exist!", "quests-given")
        expect_quest_rows(shown, view, [("Der Bär im Wald", 40, 150, 1)])
        check_clean_end(game, game.stop())


def letters(backpack):
    return sum(1 for item in backpack if item.endswith("BriefAnLene.txt"))


def letter_once():
    """Jost gives his letter to Lene; "Ich habe den Brief verloren" while it is in the backpack
    finds it there and gives no second one; once it is really gone (left behind), he writes it
    anew, one letter again."""
    folder = mirror_game_dir(ARTEFACTS / "letter_once-game", private=["Save"])
    with GameSession("letter_once", game_dir=folder) as game:
        player = Player(game, folder)
        start_game(game)
        player.save()

        def at_jost(label):
            walk_up_to(game, folder, JOST)
            return talk_to(game, label)

        page = at_jost("jost-greets")
        page = answer(game, 1, "jost-task", before=page)
        page = answer(game, 1, "jost-letter", before=page)
        answer(game, 1, "jost-closed", stays_open=False)
        fail_unless(letters(player.save().backpack) == 1, "no letter from Jost")

        page = at_jost("jost-asks")
        page = answer(game, 2, "jost-finds-it", before=page)
        answer(game, 1, "jost-found-closed", stays_open=False)
        kept = player.save()
        fail_unless(letters(kept.backpack) == 1, "letters after 'lost' with one at hand: %s" % kept.backpack)
        fail_unless(kept.quest(13) == (3, 0), "the letter's quest: %s" % (kept.quest(13),))

        # Left behind (the save without it), then lost for Jost: he writes it anew.
        edit_save(folder, backpack=[])
        page = at_jost("jost-asks-again")
        page = answer(game, 2, "jost-writes-anew", before=page)
        page = answer(game, 1, "jost-thanks", before=page)
        answer(game, 1, "jost-anew-closed", stays_open=False)
        fail_unless(letters(player.save().backpack) == 1, "not one letter after it was lost")
        check_clean_end(game, game.stop())


def full_backpack_purchase():
    """With all 64 cells of the backpack full, Bruno's bread costs its 5 gold and is carried: the
    save holds it beside the 64 others. Once a cell is free (a ring put on), the equipment window
    shows it there."""
    folder = mirror_game_dir(ARTEFACTS / "full_backpack_purchase-game", private=["Save"])
    with GameSession("full_backpack_purchase", game_dir=folder) as game:
        player = Player(game, folder)
        start_game(game)
        player.save()
        edit_save(folder, gold=10, backpack=["Kupferring"] * 64)
        walk_up_to(game, folder, BRUNO)
        full = player.save()
        fail_unless(len(full.backpack) == 64, "the backpack holds %d items" % len(full.backpack))
        page = talk_to(game, "bruno")
        page = answer(game, 2, "bruno-bread", before=page)
        page = answer(game, 1, "bruno-again", before=page)
        answer(game, 1, "bruno-closed", stays_open=False)
        bought = player.save()
        fail_unless(bought.number("Geld") == 5, "the bread cost %s gold" % (10 - bought.number("Geld")))
        fail_unless(len(bought.backpack) == 65 and bought.backpack[-1] == "Brot.txt",
                    "the bread is not carried: %d items, last %s" % (len(bought.backpack), bought.backpack[-1:]))

        # A ring from the first cell onto the first ring slot; closed and opened again, the
        # window lays the backpack out anew, in its order, and the bread comes last.
        opened = open_window(game, "i", "inventory-full")
        ring_slot = (391, 145)
        drag(game, cell(BACKPACK, 0, 0), cell(ring_slot, 0, 0))
        press(game, "i")
        fail_unless(not window_shown(game.screenshot("inventory-closed")), "I did not close the equipment")
        again = open_window(game, "i", "inventory-with-the-bread")
        x, y = cell(BACKPACK, 7, 7)
        box = ((x - 18) / again.width, (y - 18) / again.height, (x + 18) / again.width, (y + 18) / again.height)
        fail_unless(again.difference(opened, box) > 8, "the last cell still shows a ring (%s)" % again.path.name)
        press(game, "i")
        worn = player.save()
        fail_unless(worn.worn("Ring11") == "Kupferring.txt" and "Brot.txt" in worn.backpack and len(worn.backpack) == 64,
                    "ring %r, backpack of %d" % (worn.worn("Ring11"), len(worn.backpack)))
        check_clean_end(game, game.stop())


CASES = {
    "south_edge": south_edge,
    "welcome_once": welcome_once,
    "lift_ride": lift_ride,
    "quest_log_new_game": quest_log_new_game,
    "letter_once": letter_once,
    "full_backpack_purchase": full_backpack_purchase,
}

if __name__ == "__main__":
    sys.exit(run_cases(CASES, sys.argv))
