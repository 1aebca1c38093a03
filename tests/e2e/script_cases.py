"""End-to-end cases of the Lua scripts in the demo world; `python3 script_cases.py NAME` runs one.
The village's sector file starts Scripts/Ankunft.lua on arrival (Arne walks to the foot of his
tower and stays there two minutes), Scripts/Brunnen_Morgen.lua every morning from 8:00 to 9:30 (Jost carries the
barrels to the well), and Fichtenburg's starts Scripts/Fichtenburg_Ankunft.lua (toll, teleports)."""
import math
import re
import sys
import time

from cases import check_clean_end, place_saved_player, save_now, saved_player, position, started
from kvgame import ARTEFACTS, GameSession, fail_unless, mirror_game_dir, run_cases, wait_until

STOP_LINE = "LuaInstance::hook script will be stopped!"
ARRIVAL = "Scripts\\Ankunft.lua started"
ARNE_THERE = re.compile(r"^Waechter_Arne steht am Turm \((-?[\d.]+), (-?[\d.]+)\)$")
ARNE_BACK = "Waechter_Arne ist wieder auf seinem Posten"


def line_matching(game, pattern, timeout, what):
    def found():
        for line in game.console_lines():
            match = pattern.match(line)
            if match:
                return match
        fail_unless(game.running(), "the game ended before %s" % what)
        return None
    return wait_until(found, timeout, what)


def arne_at_the_tower(game):
    """Waits for the arrival script's line; Arne stands within 0.1 of the waypoint at the tower."""
    game.wait_for_console(ARRIVAL, timeout=60)
    match = line_matching(game, ARNE_THERE, 60, "Arne at the tower")
    x, z = float(match.group(1)), float(match.group(2))
    fail_unless(math.dist((x, z), (46.5, -4)) < 0.15, "Arne stands at %.1f, %.1f" % (x, z))


def face(game, folder, heading):
    """Turns the player with the mouse until its heading lies within 20 degrees of `heading`."""
    for _ in range(24):
        now = float(save_now(game, folder)["Kurs"])
        off = (heading - now + 540) % 360 - 180
        if abs(off) < 20:
            return
        game.x("xdotool", "mousemove_relative", "--", "100" if off > 0 else "-100", "0")
        game.wait_for_frames()
    raise AssertionError("could not turn the player to %d degrees" % heading)


def scripts_village():
    """The arrival script runs and Arne walks to his tower; T past 8:00 starts the morning script
    (Jost carries the barrels); Esc while the arrival script sleeps in its wait ends the game at
    once, with exit code 0."""
    folder = mirror_game_dir(ARTEFACTS / "scripts_village-game", private=["Save"])
    with GameSession("scripts_village", game_dir=folder) as game:
        started(game)
        arne_at_the_tower(game)
        line_matching(game, re.compile(r"^05:\d\d Uhr am 20\.6\.: Du hast -?\d+ Gold, Ausdauer \d+, "
                                       r"Kraft 10, Gewandtheit 12, Konstitution 11, Konzentration 9, "
                                       r"Weisheit 10, Charisma 10, \d+ Trefferpunkte, RK -?\d+$"),
                      10, "the line of the player's values")
        game.wait_for_console('Quest "Der Bär im Wald": Status 0, Fortschritt 0', timeout=10)
        # A closer look: loaded west of the tower (the village comes anew, and so does Arne's walk).
        save_now(game, folder)
        place_saved_player(folder, 36, 20, 3)
        game.quick_load(timeout=30)
        loaded = len(game.console_lines())
        wait_until(lambda: any(ARNE_THERE.match(l) for l in game.console_lines()[loaded - 2:]), 60,
                   "Arne at the tower again")
        face(game, folder, 90)  # towards the tower
        game.screenshot("arne-at-the-tower")

        # 5:30 at the start: three hours on, the morning window is open.
        game.key("t", times=3, pause=0.5)
        morning = line_matching(game, re.compile(r"^Scripts\\Brunnen_Morgen\.lua started at  ([89]):\s?\d+$"),
                                30, "the morning script's start")
        fail_unless(morning, "no start of the morning script")
        line_matching(game, re.compile(r"^Holzfaeller_Jost hat die Faesser zum Brunnen gebracht "
                                       r"\((-?[\d.]+), (-?[\d.]+)\)$"), 90, "Jost at the well")
        face(game, folder, 0)  # towards the well, behind the start
        game.screenshot("jost-at-the-well")
        starts = [l for l in game.console_lines() if l.startswith("Scripts\\Brunnen_Morgen.lua started")]
        fail_unless(len(starts) == 1, "the morning script started %d times" % len(starts))
        fail_unless(ARNE_BACK not in game.console_lines(), "the arrival script no longer waits")

        pressed = time.monotonic()
        code = game.stop(timeout=20)
        took = time.monotonic() - pressed
        check_clean_end(game, code)
        fail_unless(took < 5, "the game took %.1f s to end with a script waiting" % took)


def script_stopped_by_crossing():
    """Walking over the sector's border while the arrival script waits stops it at once."""
    folder = mirror_game_dir(ARTEFACTS / "script_stopped_by_crossing-game", private=["Save"])
    with GameSession("script_stopped_by_crossing", game_dir=folder) as game:
        started(game)
        save_now(game, folder)
        # Ten units before the northern border; loading puts the player there and the village
        # in place again, whose arrival script then runs once more.
        place_saved_player(folder, -8, 20, 100)
        game.quick_load(timeout=30)
        loaded = game.console_lines().index("Spielstand wurde geladen!")
        wait_until(lambda: ARRIVAL in game.console_lines()[loaded - 2:], 30, "the arrival script again")
        wait_until(lambda: any(ARNE_THERE.match(l) for l in game.console_lines()[loaded:]), 60,
                   "Arne at the tower again")
        game.save_when_still()  # the player down on the ground
        stops_before = game.console_lines().count(STOP_LINE)

        game.hold_key("w", 5)
        crossing = "WorldManager: all thread have been called to stop!!!"
        game.wait_for_console(crossing, timeout=20)
        # The script's next step comes within a tick of 200 ms.
        wait_until(lambda: game.console_lines().count(STOP_LINE) > stops_before, 5, "the stop of the waiting script")
        lines = game.console_lines()
        # The woken script may say so before the grid has printed its line.
        fail_unless(lines.count(STOP_LINE) == stops_before + 1,
                    "not one stop of the waiting script at the crossing: %s" % lines[-8:])
        fail_unless(ARNE_BACK not in lines, "the stopped script went on")
        crossed = save_now(game, folder)
        fail_unless(crossed["SektorZ"] == "1001.000000", "the player did not cross: %s" % crossed["SektorZ"])
        check_clean_end(game, game.stop())


def fichtenburg_arrival():
    """F5 to Fichtenburg: its arrival script gives ten gold and takes three of toll, and puts the
    player first beside the well (two numbers: the height kept) and then onto the tower (three)."""
    folder = mirror_game_dir(ARTEFACTS / "fichtenburg_arrival-game", private=["Save"])
    with GameSession("fichtenburg_arrival", game_dir=folder) as game:
        started(game)
        before = save_now(game, folder)
        game.key("F5")
        game.wait_for_console("Nach Fichtenburg teleportiert!", timeout=60)
        game.wait_for_console("Scripts\\Fichtenburg_Ankunft.lua started", timeout=30)
        toll = line_matching(game, re.compile(r"^Burgwache_Kai: Zehn Gold Willkommensgeld, drei Gold "
                                              r"Brueckenzoll! \((-?\d+) Gold\)$"), 30, "the toll")
        fail_unless(int(toll.group(1)) == int(before["Geld"]) + 7,
                    "gold %s after the welcome and the toll, %s before" % (toll.group(1), before["Geld"]))
        hop = game.save_when_still()
        fail_unless(math.dist(position(hop)[::2], (0, 12)) < 1.0,
                    "the two-number teleport did not put the player at 0, 12: %s" % (position(hop),))
        line_matching(game, re.compile(r"^Burgwache_Kai: Von hier oben"), 30, "the tower")
        top = game.save_when_still()  # down on the platform
        fail_unless(math.dist(position(top)[::2], (0, -30)) < 1.0 and position(top)[1] > 15,
                    "not on the tower: %s" % (position(top),))
        game.screenshot("on-the-tower")
        fail_unless(int(top["Geld"]) == int(before["Geld"]) + 7, "the save's gold: %s" % top["Geld"])
        check_clean_end(game, game.stop())


CASES = {
    "scripts_village": scripts_village,
    "script_stopped_by_crossing": script_stopped_by_crossing,
    "fichtenburg_arrival": fichtenburg_arrival,
}

if __name__ == "__main__":
    sys.exit(run_cases(CASES, sys.argv))
