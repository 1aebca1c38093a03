#!/usr/bin/env python3
"""The real game, built with AddressSanitizer and UndefinedBehaviorSanitizer, under seeded
random input: every key the game binds (bindings.py), held keys and chords, mouse moves, clicks
and drags. It must not crash, report nothing, draw a frame at least every second, and load its
last save.

    tests/e2e/soak.py --seconds 60 [--seed N] [--round-seconds 120]

The input is played in rounds; each round ends with Esc (a clean exit), and the next round, or
a last short session, starts the game again and loads the last save with F3. tools/soak.sh
builds the game for it (build-asan/bin/Kelvanor) and runs it. Everything a round leaves (console,
logs, sanitizer reports, screenshots) is kept in build-asan/e2e/soak/."""
import argparse
import os
import pathlib
import random
import re
import shutil
import subprocess
import sys
import time

HERE = pathlib.Path(__file__).resolve().parent
SOURCE = HERE.parent.parent
os.environ.setdefault("KELVANOR_BINARY", str(SOURCE / "build-asan" / "bin" / "Kelvanor"))
os.environ.setdefault("KELVANOR_ARTEFACTS", str(SOURCE / "build-asan" / "e2e"))
os.environ.setdefault("KELVANOR_GAME_DIR", str(SOURCE / "build-asan" / "game"))

import bindings  # noqa: E402
from framewatch import FrameWatch  # noqa: E402
from kvgame import (ARTEFACTS, BINARY, CaseFailure, GameSession, fail_unless,  # noqa: E402
                    mirror_game_dir, wait_until)

# Longest time allowed without a frame.
HANG_SECONDS = 1.0
SAVED = "Spielstand wurde gespeichert!"
LOADED = "Spielstand wurde geladen!"


def sanitizer_env(folder):
    """Every check on, but the mismatch that Debian's engine makes itself: its image codec
    allocates with malloc what Ogre::Image frees with delete[]. Leaks of the libraries in
    soak-leaks.supp are not the game's. Mesa's software GL driver is loaded before the game
    starts, so that its unloading at the end does not leave its own allocations (still held by
    the driver) to be reported as leaks of unknown code."""
    log = str(folder / "sanitizer")
    env = {
        "ASAN_OPTIONS": ":".join([
            "alloc_dealloc_mismatch=0", "detect_leaks=1", "detect_stack_use_after_return=1",
            "check_initialization_order=1", "strict_init_order=1", "halt_on_error=1",
            "log_path=" + log]),
        "UBSAN_OPTIONS": "halt_on_error=1:print_stacktrace=1:log_path=" + log,
        "LSAN_OPTIONS": "suppressions=%s:print_suppressions=0" % (HERE / "soak-leaks.supp"),
    }
    drivers = sorted(pathlib.Path("/usr/lib").glob("*/dri/swrast_dri.so"))
    if drivers:
        # The sanitizers' runtime must come first.
        env["LD_PRELOAD"] = " ".join([sanitizer_runtime(), str(drivers[0])])
    return env


def sanitizer_runtime():
    linked = subprocess.run(["ldd", str(BINARY)], stdout=subprocess.PIPE, check=False).stdout.decode()
    found = re.search(r"libasan\.so\S* => (\S+)", linked)
    fail_unless(found and "libubsan" in linked,
                "%s is not built with the sanitizers (-DKELVANOR_SANITIZE=ON)" % BINARY)
    return found.group(1)


def sanitizer_reports(game):
    """The sanitizers' reports of this session (their own files, or on stderr)."""
    reports = [p.read_text(errors="replace") for p in sorted(game.folder.glob("sanitizer.*"))]
    errors = game.errors_path.read_text(errors="replace") if game.errors_path.exists() else ""
    if re.search(r"Sanitizer|runtime error:", errors):
        reports.append(errors)
    return reports


def check_no_report(game):
    reports = sanitizer_reports(game)
    fail_unless(not reports, "a sanitizer reported (in %s):\n%s" % (game.folder, reports[0][:4000]
                                                                      if reports else ""))


def saved_values(folder):
    """The attributes of the saved player's root element."""
    text = (folder / "Save" / "Spieler.XML").read_bytes().decode("cp1252")
    return dict(re.findall(r'(\w+)="([^"]*)"', text[:text.index(">")]))


class Soak:
    def __init__(self, seed, seconds, round_seconds, shot_every):
        self.random = random.Random(seed)
        self.seed = seed
        self.seconds = seconds
        self.round_seconds = round_seconds
        self.shot_every = shot_every
        self.folder = ARTEFACTS / "soak"
        shutil.rmtree(self.folder, ignore_errors=True)
        self.game_dir = mirror_game_dir(self.folder / "game", private=["Save"])
        self.save_dir = self.game_dir / "Save"
        for stale in self.save_dir.iterdir():
            stale.unlink()
        self.sessions = 0
        self.pressed = {}
        self.frames = 0
        self.longest_gap = 0.0
        self.played = 0.0
        self.ends_by_death = 0

    # --- the game

    def start(self, label):
        self.sessions += 1
        game = GameSession("soak/%02d-%s" % (self.sessions, label), game_dir=self.game_dir)
        game.start_display()
        game.start(env=sanitizer_env(game.folder))
        try:
            game.accept_dialog(timeout=120)
            window = game.wait_for_window("Kelvanor", timeout=120)
            game.wait_for_engine_log("Start main loop...", timeout=120)
            game.wait_for_picture(timeout=120)
        except CaseFailure:
            game.close()
            check_no_report(game)
            raise
        return game, window

    def quit(self, game):
        """Esc until the game ends (a window may take the first Esc for itself)."""
        for _ in range(5):
            if not game.running():
                break
            game.x("xdotool", "key", bindings.QUIT_KEY, check=False)
            try:
                wait_until(lambda: not game.running(), 20, "the end after Esc", interval=0.2)
            except CaseFailure:
                continue
        fail_unless(not game.running(), "Esc did not end the game")
        return game.wait_for_exit(5)

    def check_clean_exit(self, game, code):
        check_no_report(game)
        fail_unless(code == 0, "exit code %r (see %s)" % (code, game.folder))
        fail_unless("Auf Wiedersehen!" in game.console_lines(), "no 'Auf Wiedersehen!' at the end")

    def wait_line(self, game, line, count, timeout=60):
        wait_until(lambda: game.console_lines().count(line) > count or not game.running(),
                   timeout, "'%s'" % line)
        fail_unless(game.running(), "the game ended while waiting for '%s'" % line)

    def load_last_save(self, game):
        """F3 loads what the last round saved; a save right after it holds the same game."""
        if not (self.save_dir / "Spieler.XML").exists():
            return False
        kept = {p.name: p.read_bytes() for p in self.save_dir.iterdir() if p.suffix == ".XML"}
        before = saved_values(self.game_dir)
        game.x("xdotool", "key", "F3")
        self.wait_line(game, LOADED, 0)
        fail_unless("Spielstand konnte nicht geladen werden!" not in game.console_lines(),
                    "the last save did not load")
        game.x("xdotool", "key", "F2")
        self.wait_line(game, SAVED, 0)
        after = saved_values(self.game_dir)
        for key in ("SektorX", "SektorZ", "Name", "Geld", "EP", "Level"):
            if key in before:
                fail_unless(after.get(key) == before[key],
                            "after F3 the player's %s is %r, saved was %r" % (key, after.get(key),
                                                                               before[key]))
        moved = max(abs(float(after["Position" + a]) - float(before["Position" + a])) for a in "XZ")
        fail_unless(moved < 2.0, "after F3 the player stands %.1f away from the save" % moved)
        for name, text in kept.items():
            if name != "Spieler.XML":
                fail_unless((self.save_dir / name).read_bytes() == text,
                            "after F3 and F2, Save/%s differs from the last save" % name)
        return True

    # --- the input

    def xdo(self, game, *args):
        game.x("xdotool", *[str(a) for a in args], check=False)

    def release_due(self, game, everything=False):
        now = time.monotonic()
        for name, until in list(self.pressed.items()):
            if everything or now >= until:
                if isinstance(name, int):
                    self.xdo(game, "mouseup", name)
                else:
                    self.xdo(game, "keyup", name)
                del self.pressed[name]

    def step(self, game, width, height):
        r = self.random
        roll = r.random()
        keys = bindings.random_keys()
        digits = [k for k in keys if k.isdigit()]
        weights = [1.0 / len(digits) * 2 if k in digits else 1.0 for k in keys]
        if roll < 0.45:
            key = r.choices(keys, weights)[0]
            if key in bindings.HELD_KEYS and key not in self.pressed:
                self.xdo(game, "keydown", key)
                self.pressed[key] = time.monotonic() + r.uniform(0.1, 2.5)
            elif key not in self.pressed:
                self.xdo(game, "key", key)
            what = "key " + key
        elif roll < 0.70:
            if r.random() < 0.5:
                self.xdo(game, "mousemove_relative", "--", r.randint(-200, 200), r.randint(-120, 120))
                what = "mouse turn"
            else:
                self.xdo(game, "mousemove", r.randrange(width), r.randrange(height))
                what = "mouse move"
        elif roll < 0.90:
            button = r.choices(bindings.BUTTONS, [6, 1, 3, 1, 1])[0]
            self.xdo(game, "click", button)
            what = "click %d" % button
        else:
            # A drag, as an item is moved in a window.
            if 1 not in self.pressed:
                self.xdo(game, "mousedown", 1)
                self.pressed[1] = time.monotonic() + r.uniform(0.1, 1.0)
            self.xdo(game, "mousemove", r.randrange(width), r.randrange(height))
            what = "drag"
        time.sleep(r.uniform(0.0, 0.25))  # the pause between two inputs is random input too
        self.release_due(game)
        return what

    def play(self, game, window, seconds):
        """Random input for `seconds`; False when the game ended by itself (the player died)."""
        width, height = game.size
        actions = {}
        timeline = []  # (time, action), to say what came before a long wait for a frame
        with FrameWatch(game.display, window) as frames:
            wait_until(lambda: frames.count() > 0, 30, "a frame in the window")
            start = time.monotonic()
            end = start + seconds
            next_shot = start
            ended = False
            while time.monotonic() < end:
                if not game.running():
                    ended = True
                    break
                # One input a frame at most, as a player's keys come at 60 frames a second: the
                # game's key commands pause the frame on purpose (a teleport, a toggle), and
                # many of them in one frame would add up.
                if timeline:
                    wait_until(lambda: frames.count(timeline[-1][0]) > 0 or not game.running()
                               or time.monotonic() - timeline[-1][0] > HANG_SECONDS + 0.5,
                               HANG_SECONDS + 1, "a frame", interval=0.01)
                # Up to half a second ago: later frames may not have been reported yet.
                gap, began = max(frames.gaps(start, max(start, time.monotonic() - 0.5)))
                if gap > HANG_SECONDS:
                    self.write_timeline(game, timeline, frames, start)
                    game.screenshot("no-frame")
                    fail_unless(False, "no frame for %.1f s (%.0f s into the input, %s; see %s)" %
                                (gap, began - start, self.before(timeline, began), game.folder))
                if time.monotonic() >= next_shot:
                    game.screenshot("input")
                    next_shot += self.shot_every
                moment = time.monotonic()
                what = self.step(game, width, height)
                timeline.append((moment, what))
                actions[what] = actions.get(what, 0) + 1
            stop = time.monotonic()
            self.release_due(game, everything=True)
            if ended:
                # The main loop's last frames before the end are not watched.
                stop = max(stop - 1.0, start)
            self.write_timeline(game, timeline, frames, start)
            gaps = sorted(frames.gaps(start, stop), reverse=True)
            gap = gaps[0][0]
            fail_unless(gap <= HANG_SECONDS, "no frame for %.1f s (%s)" %
                        (gap, self.before(timeline, gaps[0][1])))
            self.frames += frames.count(start, stop)
            self.longest_gap = max(self.longest_gap, gap)
        self.played += stop - start
        lines = game.console_lines()
        print("  %.0f s, %d frames (longest gap %.2f s); saves %d (%d refused), loads %d (%d "
              "refused), teleports %d" % (
                  stop - start, frames.count(start, stop), gap, lines.count(SAVED),
                  sum("kann nicht gespeichert" in l for l in lines), lines.count(LOADED),
                  sum("kann nicht geladen" in l for l in lines),
                  sum(l.endswith("teleportiert!") for l in lines)))
        print("  longest waits for a frame: " + ", ".join(
            "%.2f s (%s)" % (g, self.before(timeline, at)) for g, at in gaps[:3]))
        print("  " + ", ".join("%s %d" % item for item in sorted(actions.items())))
        return not ended

    @staticmethod
    def write_timeline(game, timeline, frames, start):
        """input.txt: every input and every frame, in seconds from the start of the input."""
        events = [(at, what) for at, what in timeline]
        events += [(at, "frame") for at in frames.times if at >= start]
        with open(game.folder / "input.txt", "w") as out:
            for at, what in sorted(events):
                out.write("%8.3f %s\n" % (at - start, what))

    @staticmethod
    def before(timeline, moment):
        """The inputs of the second before a moment."""
        recent = [what for at, what in timeline if moment - 1.0 <= at <= moment]
        return "after " + ", ".join(recent) if recent else "no input just before"

    # --- rounds

    def run(self):
        sanitizer_runtime()
        unlisted = bindings.unlisted_keys()
        fail_unless(not unlisted, "bindings.py lacks keys the game binds: %s" % unlisted)
        left = self.seconds
        while left > 0:
            length = min(left, self.round_seconds)
            game, window = self.start("round")
            try:
                loaded = self.load_last_save(game)
                if not loaded:
                    # A first save, so that there is always one to load.
                    game.x("xdotool", "key", "F2")
                    self.wait_line(game, SAVED, 0)
                print("round %d, seed %d, %.0f s%s" % (self.sessions, self.seed, length,
                                                        ", the last save loaded" if loaded else ""))
                before = time.monotonic()
                alive = self.play(game, window, length)
                left -= time.monotonic() - before
                if alive:
                    code = self.quit(game)
                else:
                    code = game.wait_for_exit(30)
                    self.ends_by_death += 1
                    print("  the game ended by itself (the player died?)")
                self.check_clean_exit(game, code)
            finally:
                game.close()
                check_no_report(game)
        # The last round's save, loaded in a game of its own.
        game, _ = self.start("last-save")
        try:
            fail_unless(self.load_last_save(game), "no save to load")
            game.wait_for_frames()  # the status bar shows the loaded game
            game.screenshot("loaded")
            self.check_clean_exit(game, self.quit(game))
        finally:
            game.close()
            check_no_report(game)
        print("soak passed: seed %d, %.0f s of input in %d sessions, %d frames (%.1f a second), "
              "longest time without a frame %.2f s; artefacts in %s" %
              (self.seed, self.played, self.sessions, self.frames,
               self.frames / max(self.played, 1), self.longest_gap, self.folder))


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--seconds", type=float, default=60, help="random input in all")
    parser.add_argument("--seed", type=int, default=None, help="of the input (default: random)")
    parser.add_argument("--round-seconds", type=float, default=120,
                        help="input before each Esc and new start")
    parser.add_argument("--shot-every", type=float, default=15, help="seconds between screenshots")
    parser.add_argument("--check-bindings", action="store_true",
                        help="only check that bindings.py names every key the game binds")
    args = parser.parse_args(argv[1:])
    if args.check_bindings:
        unlisted = bindings.unlisted_keys()
        print("bindings.py lacks: %s" % unlisted if unlisted else "bindings.py names every bound key")
        return 1 if unlisted else 0
    seed = args.seed if args.seed is not None else random.SystemRandom().randrange(1 << 31)
    try:
        Soak(seed, args.seconds, args.round_seconds, args.shot_every).run()
    except CaseFailure as failure:
        print("FAILED soak (seed %d): %s" % (seed, failure))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
