"""The end-to-end cases of the game's start, run and end; `python3 cases.py NAME` runs one.
Each case's console output, logs and screenshots stay in the artefacts folder (see kvgame.py)."""
import math
import re
import signal
import sys
import time

from kvgame import (ARTEFACTS, GAME_DIR, SOURCE, GameSession, fail_unless, mirror_game_dir,
                    run_cases, saved_player, wait_until)

# The upper part of the view: sky, whatever stands on the ground.
SKY = (0.0, 0.0, 1.0, 0.4)
# From the horizon down: the light of the time of day, without the drifting clouds.
BELOW_CLOUDS = (0.0, 0.45, 1.0, 1.0)


def check_engine_log_in_order(game, lines):
    log = game.engine_log_lines()
    position = -1
    for line in lines:
        fail_unless(line in log[position + 1:], "engine log lacks '%s' (after %s)" %
                    (line, lines[:lines.index(line)]))
        position = log.index(line, position + 1)


def check_clean_end(game, code):
    fail_unless(code == 0, "exit code %r, not 0" % code)
    fail_unless("Auf Wiedersehen!" in game.console_lines(), "no 'Auf Wiedersehen!' on the console")


def check_logbuch_made_anew(game):
    text = game.game_file("LOGBUCH.log")
    fail_unless(text is not None, "no LOGBUCH.log")
    fail_unless("left over from before the run" not in text, "LOGBUCH.log was not started anew")


def started(game, sound=True):
    game.start_playing(sound=sound)


def normal_run():
    with GameSession("normal_run") as game:
        started(game)
        fail_unless("Could not initialize Sound!" not in game.console_lines(),
                    "the dummy sound device was not opened")
        fail_unless("Spiel gestartet." in game.console_lines(), "no 'Spiel gestartet.'")
        first = game.screenshot("start")
        fail_unless(first.stddev() > 8 and first.colour_count() > 50,
                    "the picture is (nearly) one flat colour: spread %.1f, %d colours" %
                    (first.stddev(), first.colour_count()))
        fail_unless(max(first.mean(SKY)) > 40, "the sky is black: %s" % (first.mean(SKY),))

        # The sky's colours run on by themselves, slowly (the clouds drift faster, so the colour
        # below them is compared); T moves the clock on by whole hours. The drift of 2.5 s by
        # itself, about as long as the presses of T take, is the yardstick.
        time.sleep(2.5)
        drift = game.screenshot("later")
        game.key("t", times=8, pause=0.3)
        game.wait_for_frames()
        forward = game.screenshot("after-t")
        by_itself = first.colour_shift(drift, BELOW_CLOUDS)
        by_t = drift.colour_shift(forward, BELOW_CLOUDS)
        fail_unless(by_t > 10 and by_t > 4 * by_itself,
                    "T did not move the sky on: change %.2f after T, %.2f by itself" %
                    (by_t, by_itself))

        code = game.stop()
        check_clean_end(game, code)
        check_engine_log_in_order(game, ["OgreFramework initialized!", "Start main loop...",
                                         "Main loop quit", "Shutdown OGRE..."])
        check_logbuch_made_anew(game)


def cancelled_dialog():
    with GameSession("cancelled_dialog") as game:
        game.start()
        game.cancel_dialog()
        code = game.wait_for_exit(60)
        lines = game.console_lines()
        fail_unless("Fehler beim Initialisieren der Grafikengine!" in lines,
                    "no 'Fehler beim Initialisieren der Grafikengine!'")
        check_clean_end(game, code)
        fail_unless("Start main loop..." not in game.engine_log_lines(), "the loop ran")
        fail_unless("Spiel gestartet." not in lines, "the game went on after the failure")
        check_logbuch_made_anew(game)


def no_sound_device():
    with GameSession("no_sound_device") as game:
        started(game, sound=False)
        fail_unless("Could not initialize Sound!" in game.console_lines(),
                    "no 'Could not initialize Sound!'")
        shot = game.screenshot("running")
        fail_unless(shot.stddev() > 8, "nothing drawn without sound")
        code = game.stop()
        check_clean_end(game, code)


def interrupt():
    with GameSession("interrupt") as game:
        started(game)
        game.send_signal(signal.SIGINT)
        code = game.wait_for_exit(15)
        fail_unless(code == -signal.SIGINT, "Ctrl+C did not end the game (exit %r)" % code)


def window_closed():
    with GameSession("window_closed") as game:
        started(game)
        game.close_window("Kelvanor")
        code = game.wait_for_exit(30)
        check_clean_end(game, code)
        check_engine_log_in_order(game, ["Start main loop...", "Main loop quit", "Shutdown OGRE..."])


def broken_configuration():
    """A plug-in that is not there, a resource folder that is not there and no title music:
    each is reported, and the game runs all the same."""
    folder = mirror_game_dir(
        ARTEFACTS / "broken_configuration-game",
        edits={"plugins.cfg": lambda text: text + "Plugin=Codec_Missing\n",
               "resources.cfg": lambda text: text.replace(
                   "[General]\n", "[General]\nFileSystem=Data/NoSuchFolder\n")},
        missing=["Data/SFX/Musik/main_theme.mp3"])
    with GameSession("broken_configuration", game_dir=folder) as game:
        started(game)
        lines = game.console_lines()
        fail_unless(any(l.startswith("plugins.cfg: the plug-in 'Codec_Missing' could not be loaded")
                        for l in lines), "the missing plug-in was not reported")
        fail_unless("resources.cfg: the folder 'Data/NoSuchFolder' of group 'General' does not exist."
                    in lines, "the missing resource folder was not reported")
        logbuch = game.game_file("LOGBUCH.log") or ""
        fail_unless("Sound file could not be opened: Data/SFX/Musik/main_theme.mp3" in logbuch,
                    "the missing music was not logged")
        shot = game.screenshot("running")
        fail_unless(shot.stddev() > 8, "nothing drawn")
        check_clean_end(game, game.stop())


def save_and_load():
    """F2 writes the save game into Save/, F3 reads it back; without Save/ the save fails and
    says so."""
    import shutil
    folder = mirror_game_dir(ARTEFACTS / "save_and_load-game", private=["Save"])
    with GameSession("save_and_load", game_dir=folder) as game:
        started(game)
        game.quick_save()
        quests = (folder / "Save" / "Quests.XML").read_bytes()
        fail_unless(quests.startswith(b"<Quests>\r\n<Quests>\r\n<Element>\r\n<value ID=\"1\" "),
                    "Save/Quests.XML does not hold the quest list: %r" % quests[:80])
        listed = (SOURCE / "tools/media/utf16/XML/Quests/quests.xml").read_text().count("<quest ")
        fail_unless(quests.count(b"<Element>") == listed, "not the %d quests of the quest list" % listed)
        fail_unless("B\xe4r".encode("cp1252") in quests, "the umlaut is not one byte")
        game.quick_load(timeout=20)

        shutil.rmtree(folder / "Save")
        game.key("F2")
        game.wait_for_console("Spielstand konnte nicht gespeichert werden!", timeout=20)
        fail_unless(game.console_lines().count("Spielstand wurde gespeichert!") == 1,
                    "the failed save was reported as saved")
        check_clean_end(game, game.stop())
        logbuch = game.game_file("LOGBUCH.log") or ""
        fail_unless("Serializer - Die Datei Save/Quests.XML konnte nicht erstellt werden." in logbuch,
                    "the failed save is not in the log book")


def sectors_loaded(lines, centre):
    """The console's "Lade Level" lines for the given centre, in order (the first follows the
    world grid's " in constructor", which ends no line)."""
    tail = " mit Zentralindex %d, %d" % centre
    return [l[l.index("Lade Level "):] for l in lines if "Lade Level " in l and l.endswith(tail)]


def village():
    """The village from the start: ground, houses and sky; F4 and F5 move the world."""
    with GameSession("village") as game:
        started(game)
        lines = game.console_lines()
        cells = ["Lade Level %d, %d mit Zentralindex 1000, 1000" % (i, j)
                 for i in range(3) for j in range(3)]
        fail_unless(sectors_loaded(lines, (1000, 1000)) == cells,
                    "not the nine start sectors in grid order: %s" % sectors_loaded(lines, (1000, 1000)))
        fail_unless(not any("FAULT" in l for l in lines), "a sector reported a fault")

        shot = game.screenshot("village")
        # Above the status bar: ground below, sky above, houses about the horizon.
        ground, sky, band = (0.0, 0.6, 1.0, 0.85), (0.0, 0.0, 1.0, 0.3), (0.0, 0.3, 1.0, 0.6)
        r, g, b = shot.mean(ground)
        fail_unless(g > r + 10 and g > b + 10 and shot.colour_count(ground) > 100,
                    "no grassy ground below the horizon: mean %s, %d colours" %
                    ((r, g, b), shot.colour_count(ground)))
        r, g, b = shot.mean(sky)
        fail_unless(b > r + 20 and b > 100, "no sky above: mean %s" % ((r, g, b),))
        if (GAME_DIR / "Data" / "Models" / "Haus1.mesh").exists():
            # About the horizon the houses are what is neither grass nor sky.
            samples = list(shot.samples(band))
            built = [p for p in samples if not (p[1] > p[0] + 5 and p[1] > p[2] + 5)
                     and not (p[2] >= p[1] and p[2] >= p[0])]
            fail_unless(len(built) > 0.03 * len(samples), "no houses in view: %d of %d samples" %
                        (len(built), len(samples)))

        game.key("F4")
        game.wait_for_console("Ins Holzfällerdorf teleportiert!", timeout=30)
        again = sectors_loaded(game.console_lines(), (1000, 1000))
        fail_unless(again == cells + cells, "F4 did not load the nine sectors again: %s" % again)

        game.key("F5")
        game.wait_for_console("Nach Fichtenburg teleportiert!", timeout=30)
        lines = game.console_lines()
        castle = ["Lade Level %d, %d mit Zentralindex 995, 1010" % (i, j)
                  for i in range(3) for j in range(3)]
        fail_unless(sectors_loaded(lines, (995, 1010)) == castle,
                    "F5 did not load the nine sectors of Fichtenburg: %s" % sectors_loaded(lines, (995, 1010)))
        fail_unless(lines.index("Nach Fichtenburg teleportiert!") > lines.index(castle[-1]),
                    "the teleport was reported before the sectors were loaded")
        fail_unless(not any("FAULT" in l for l in lines), "a sector reported a fault")
        game.wait_for_frames()
        castle_shot = game.screenshot("fichtenburg")
        fail_unless(castle_shot.difference(shot) > 5, "F5 did not change the view")
        check_clean_end(game, game.stop())


# The middle of the view, where the player stands in front of the camera, and a band of the
# same height beside it.
PLAYER_AT = (0.46, 0.4, 0.54, 0.6)
BESIDE_PLAYER = (0.26, 0.4, 0.34, 0.6)


def check_player_in_view(shot):
    fail_unless(sum(abs(a - b) for a, b in zip(shot.mean(PLAYER_AT), shot.mean(BESIDE_PLAYER))) > 20,
                "no player model in the middle of the view: %s there, %s beside it" %
                (shot.mean(PLAYER_AT), shot.mean(BESIDE_PLAYER)))


def save_now(game, folder):
    """F2, and the saved player once the game said so."""
    game.quick_save()
    return saved_player(folder)

def position(saved):
    return tuple(float(saved["Position" + axis]) for axis in "XYZ")


def distance(a, b):
    return math.dist(position(a), position(b))


def player_walks():
    """W for two seconds, then Shift+W as long, then the mouse turns the player; each time F2
    saves where it stands. F3 brings it back to the last save."""
    folder = mirror_game_dir(ARTEFACTS / "player_walks-game", private=["Save"])
    with GameSession("player_walks", game_dir=folder) as game:
        started(game)
        check_player_in_view(game.screenshot("start"))
        start = save_now(game, folder)
        fail_unless(start["SektorX"] == "1000.000000" and start["SektorZ"] == "1000.000000",
                    "not in the start sector: %s, %s" % (start["SektorX"], start["SektorZ"]))

        game.hold_key("w", 2)
        walked = game.save_when_still()
        game.hold_key("shift+w", 2)
        ran = game.save_when_still()
        check_player_in_view(game.screenshot("after-running"))
        step, run = distance(start, walked), distance(walked, ran)
        fail_unless(step > 4, "W for two seconds went only %.2f" % step)
        fail_unless(run > 1.2 * step, "running went %.2f, walking %.2f" % (run, step))
        fail_unless(abs(position(walked)[0] - position(start)[0]) < 0.5,
                    "the player did not walk straight ahead: %s to %s" %
                    (position(start), position(walked)))

        game.x("xdotool", "mousemove_relative", "--", "150", "0")
        game.wait_for_frames()
        turned = save_now(game, folder)
        fail_unless(abs(float(turned["Kurs"]) - float(ran["Kurs"])) > 20,
                    "the mouse did not turn the player: heading %s, then %s" %
                    (ran["Kurs"], turned["Kurs"]))
        shot = game.screenshot("turned")
        check_player_in_view(shot)

        # Away and back: F3 puts the player where it was saved.
        kept = (folder / "Save" / "Spieler.XML").read_bytes()
        game.hold_key("s", 1.5)
        away = game.save_when_still()
        fail_unless(distance(away, turned) > 2, "S did not walk the player back")
        (folder / "Save" / "Spieler.XML").write_bytes(kept)
        game.quick_load(timeout=20)
        back = game.save_when_still()  # down on the ground
        fail_unless(math.dist(position(back)[::2], position(turned)[::2]) < 0.2,
                    "F3 did not bring the player back: %s, saved %s" %
                    (position(back), position(turned)))
        fail_unless(abs(position(back)[1] - position(turned)[1]) < 0.5,
                    "after F3 the player is not on the ground: %s" % (position(back),))
        check_clean_end(game, game.stop())


def place_saved_player(folder, x, y, z):
    """Puts the position into the saved player, for F3 to load."""
    path = folder / "Save" / "Spieler.XML"
    text = path.read_bytes()
    for axis, value in zip("XYZ", (x, y, z)):
        text = re.sub(rb'Position%s="[^"]*"' % axis.encode(),
                      b'Position%s="%f"' % (axis.encode(), value), text, count=1)
    path.write_bytes(text)


def player_crosses():
    """The player walks north over the border of the start sector: the grid loads the new row
    and the save names the new sector; F3 of an earlier save brings back sector and place."""
    folder = mirror_game_dir(ARTEFACTS / "player_crosses-game", private=["Save"])
    with GameSession("player_crosses", game_dir=folder) as game:
        started(game)
        save_now(game, folder)
        # Ten units before the northern border, a little west of a rock beyond it.
        place_saved_player(folder, -8, 20, 100)
        game.quick_load(timeout=30)
        before = game.save_when_still()  # down on the ground
        fail_unless(before["SektorZ"] == "1000.000000" and 95 < position(before)[2] < 105,
                    "not before the border: sector %s, %s" % (before["SektorZ"], position(before)))
        kept = (folder / "Save" / "Spieler.XML").read_bytes()

        game.hold_key("w", 4)
        after = game.save_when_still()
        new_row = ["Lade Level %d, 2 mit Zentralindex 1000, 1001" % i for i in range(3)]
        fail_unless(sectors_loaded(game.console_lines(), (1000, 1001)) == new_row,
                    "not the new row after the crossing: %s" %
                    sectors_loaded(game.console_lines(), (1000, 1001)))
        fail_unless(after["SektorX"] == "1000.000000" and after["SektorZ"] == "1001.000000",
                    "the save is not in the new sector: %s, %s" % (after["SektorX"], after["SektorZ"]))
        fail_unless(-95 < position(after)[2] < -70,
                    "not just over the border in the new sector's coordinates: %s" % (position(after),))
        check_player_in_view(game.screenshot("over-the-border"))

        (folder / "Save" / "Spieler.XML").write_bytes(kept)
        loads = len(sectors_loaded(game.console_lines(), (1000, 1000)))
        game.quick_load(timeout=30)
        fail_unless(len(sectors_loaded(game.console_lines(), (1000, 1000))) == loads + 9,
                    "F3 did not load the nine sectors around the saved one")
        back = game.save_when_still()
        fail_unless(back["SektorZ"] == "1000.000000", "F3 did not bring back the sector")
        fail_unless(distance(back, before) < 0.3, "F3 did not bring back the place: %s, saved %s" %
                    (position(back), position(before)))
        check_clean_end(game, game.stop())


def player_file_broken():
    """Without its player file, or with a value out of range, the game cannot start and says
    so; it ends cleanly."""
    cases = [
        ("missing", {}, ["XML/Figuren/Spieler.xml"],
         "Die Spielerdatei XML/Figuren/Spieler.xml fehlt oder ist nicht lesbar!"),
        ("faulty", {"XML/Figuren/Spieler.xml": lambda t: t.replace('Str="10"', 'Str="21"')}, [],
         "Die Spielerdatei XML/Figuren/Spieler.xml enthält ungültige Startwerte!"),
    ]
    for name, edits, missing, line in cases:
        folder = mirror_game_dir(ARTEFACTS / ("player_file_%s-game" % name), edits=edits,
                                 missing=missing)
        with GameSession("player_file_" + name, game_dir=folder) as game:
            game.start()
            game.accept_dialog()
            code = game.wait_for_exit(60)
            lines = game.console_lines()
            # The world grid's " in constructor" ends no line.
            fail_unless(any(l.endswith(line) for l in lines), "%s: no '%s'" % (name, line))
            fail_unless("Spiel gestartet." not in lines, "%s: the game went on" % name)
            fail_unless("Start main loop..." not in game.engine_log_lines(), "%s: the loop ran" % name)
            check_clean_end(game, code)



# A forest spider close before the start (the player stands at z 4 and faces +Z), with the loot
# of its creature file; its wander area is a point, so it only moves to fight.
SPIDER_BEFORE_THE_START = "\n".join([
    "SPINNE", "e2e_Spinne", "0 0.5 9", "0 9 0 9", "0", ""])


def struck(game, folder, timeout=30):
    """Saves until the player has fewer hit points than a fresh player (its whole weight): a
    creature has come and struck. The save then."""
    def hurt():
        saved = save_now(game, folder)
        return saved if float(saved["Trefferpunkte"]) < int(float(saved["Gewicht"])) else None
    return wait_until(hurt, timeout, "a creature's first blow")


def creature_fight():
    """Near a hostile creature, waiting lets it attack: the player's hit points in the save fall.
    Striking it until it dies raises the player's experience in the save."""
    sector = "Level/Holzfaellerdorf/L_1000_1000.txt"
    folder = mirror_game_dir(ARTEFACTS / "creature_fight-game", private=["Save"],
                             edits={sector: lambda text: text + SPIDER_BEFORE_THE_START})
    with GameSession("creature_fight", game_dir=folder) as game:
        started(game)
        fail_unless("Create figur SPINNE" in game.console_lines(), "the spider was not made")
        saved = struck(game, folder)  # it notices the player, comes and strikes
        full = int(float(saved["Gewicht"]))
        hurt = float(saved["Trefferpunkte"])
        fail_unless(0 < hurt < full, "the player's hit points did not fall: %g of %d" % (hurt, full))
        fail_unless(float(saved["EP"]) == 0, "experience before any kill")

        # One swing a second at most; the player faces the spider from the start.
        deadline = time.monotonic() + 40
        while "Gegner Tod..." not in game.console_lines():
            fail_unless(time.monotonic() < deadline, "the spider did not die")
            game.click(1)
            time.sleep(1.2)  # a person's pace: a click within a swing is lost
        experience = float(save_now(game, folder)["EP"])
        fail_unless(experience == 20 * 0.125, "experience %g, not 20 hit points x 0.125" % experience)
        check_clean_end(game, game.stop())


CASES = {
    "normal_run": normal_run,
    "cancelled_dialog": cancelled_dialog,
    "no_sound_device": no_sound_device,
    "interrupt": interrupt,
    "window_closed": window_closed,
    "broken_configuration": broken_configuration,
    "save_and_load": save_and_load,
    "village": village,
    "player_walks": player_walks,
    "player_crosses": player_crosses,
    "player_file_broken": player_file_broken,
    "creature_fight": creature_fight,
}

if __name__ == "__main__":
    sys.exit(run_cases(CASES, sys.argv))
