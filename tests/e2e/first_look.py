"""End-to-end cases of what a new player meets first: the sky through a day of T, and where the
player stands and faces at the start. `python3 first_look.py NAME` runs one; artefacts as in
cases.py (see kvgame.py)."""
import sys

from cases import check_clean_end, save_now, started
from gui_cases import BarLayout, expect_pattern
from kvgame import ARTEFACTS, GameSession, fail_unless, mirror_game_dir, run_cases

# The sky alone: above the roofs and the trees about the horizon, left of the engine's frame
# statistics.
SKY_ONLY = (0.0, 0.0, 0.8, 0.33)


def brightness(colour):
    return sum(colour) / 3


def wait_hours(game, hours):
    game.key("t", times=hours, pause=0.3)
    game.wait_for_frames()  # the sky follows within a frame


def sky_through_the_day():
    """T from the morning to noon, an hour on, to dusk and to midnight: the sky darkens, takes
    the colours of dusk and the clouds move with the clock."""
    with GameSession("sky_through_the_day") as game:
        started(game)
        # The clock starts at 5:30 (the sky's 6:30).
        wait_hours(game, 6)
        noon = game.screenshot("noon")
        wait_hours(game, 1)
        after_noon = game.screenshot("an-hour-later")
        wait_hours(game, 6)
        dusk = game.screenshot("dusk")
        wait_hours(game, 5)
        midnight = game.screenshot("midnight")
        for label, shot in (("noon", noon), ("an hour later", after_noon), ("dusk", dusk),
                            ("midnight", midnight)):
            print("%s: sky %s" % (label, tuple(round(c) for c in shot.mean(SKY_ONLY))))
        bright = {label: brightness(shot.mean(SKY_ONLY))
                  for label, shot in (("noon", noon), ("dusk", dusk), ("midnight", midnight))}
        fail_unless(bright["midnight"] <= 0.5 * bright["noon"],
                    "the midnight sky is not dark: brightness %.1f, at noon %.1f" %
                    (bright["midnight"], bright["noon"]))
        r, g, b = noon.mean(SKY_ONLY)
        fail_unless(b > r + 30, "no blue sky at noon: %s" % ((r, g, b),))
        # Dusk: between day and night, and red where noon was blue.
        fail_unless(bright["midnight"] < bright["dusk"] < bright["noon"],
                    "the dusk sky is not between noon and midnight: %s" % bright)
        warmth = [shot.mean(SKY_ONLY)[0] - shot.mean(SKY_ONLY)[2] for shot in (noon, dusk)]
        fail_unless(warmth[1] > warmth[0] + 30,
                    "no colours of dusk: red minus blue %.1f at dusk, %.1f at noon" % tuple(warmth[::-1]))
        moved = noon.difference(after_noon, SKY_ONLY)
        print("clouds: noon to an hour later %.1f" % moved)
        fail_unless(moved > 5, "the clouds stayed where they were an hour before: %.1f" % moved)
        check_clean_end(game, game.stop())


def heading_at_start():
    """Before the mouse has moved, the heading is the way the player faces: 180, away from the
    camera behind it; the save (F2) and the status bar say so."""
    folder = mirror_game_dir(ARTEFACTS / "heading_at_start-game", private=["Save"])
    with GameSession("heading_at_start", game_dir=folder) as game:
        started(game)
        shot = game.screenshot("start")
        layout = BarLayout(shot.width, shot.height)
        shown = int(expect_pattern(shot, layout, BarLayout.HEADING, r"^Kurs: (-?\d+)$").group(1))
        fail_unless(shown == 180, "the status bar shows the heading %d at the start, not 180" % shown)
        saved = float(save_now(game, folder)["Kurs"])
        fail_unless(abs(saved - 180) < 0.5, "the save holds the heading %.2f at the start, not 180" % saved)
        check_clean_end(game, game.stop())


CASES = {
    "sky_through_the_day": sky_through_the_day,
    "heading_at_start": heading_at_start,
}

if __name__ == "__main__":
    sys.exit(run_cases(CASES, sys.argv))
