"""End-to-end cases of the keys and the mouse as a player uses them: a window key toggles its
window once per press however long it is held, and the game runs on meanwhile; the mouse
turns nothing while a modal window is open; a load faces the saved heading; a panel closed over
the equipment window leaves it its pointer; the window opened last is drawn on top.
`python3 input_cases.py NAME` runs one; artefacts as in cases.py (see kvgame.py)."""
import sys
import time

from cases import SPIDER_BEFORE_THE_START, check_clean_end, saved_player, save_now, started
from dialog_cases import JOST, WINDOW_BOX, parchment_shown, walk_up_to
from item_cases import (BACKPACK, CHEST, CORPSE, MOUSE_HOME, POPUP, WEAPON_SLOT, WINDOW, at_chest, cell,
                        check_gui_log, drag, edit_save, load_save, prepared, saved_backpack, window_shown)
from kvgame import GameSession, fail_unless, run_cases, wait_until
from screen_cases import View

WIDTH, HEIGHT = 1280, 1024
# The ground from below the horizon to the status bar: the sky's clouds drift with the clock.
GROUND = (0.0, 0.45, 1.0, 0.82)
# The mean difference per channel there between two pictures of one still view stays below
# this (the grass sways); a turn of the mouse by 8 counts (2.4 degrees) or one wheel step is
# more.
STILL = 2.0
# The longest time without a frame around a toggle.
MOST_BETWEEN_FRAMES = 0.1
HOLDS = (0.03, 0.12, 0.5, 1.0)
QUEST_LOG_OPENED = "quest log doesn't exist!"
# The equipment window's place on the view (see item_cases.WINDOW) and size.
ITEM_WINDOW = (WINDOW[0], WINDOW[1], 880, 660)


def fractions(box):
    x, y, w, h = box
    return (x / WIDTH, y / HEIGHT, (x + w) / WIDTH, (y + h) / HEIGHT)


def apart(a, b):
    """How far apart two headings are, in degrees."""
    d = abs(a - b) % 360
    return min(d, 360 - d)


def relative_move(game, dx, dy):
    game.x("xdotool", "mousemove_relative", "--", str(dx), str(dy))


def the_view(game, folder, label):
    """F2 and a screenshot: the saved heading and what the player sees."""
    heading = float(save_now(game, folder)["Kurs"])
    return heading, game.screenshot(label)


def view_before_opening(game, folder, label="before"):
    """The pointer where an item window will put the GUI's, so that both go on together (a move
    without a window, which turns the view), then the view."""
    game.move_mouse(*MOUSE_HOME)
    game.wait_for_frames()
    return the_view(game, folder, label)


def carrying_sword_and_apple(game, folder):
    """The game started and loaded again with the short sword and an apple in the backpack."""
    started(game)
    save_now(game, folder)
    edit_save(folder, backpack=["Kurzschwert", "Apfel"])
    load_save(game)


def expect_same_view(before, after, what):
    (heading, shot), (heading_after, shot_after) = before, after
    fail_unless(apart(heading, heading_after) < 0.01,
                "%s: the heading was %.3f, then %.3f" % (what, heading, heading_after))
    change = shot.difference(shot_after, GROUND)
    fail_unless(change < STILL, "%s: the view moved (%.2f from %s to %s)" %
                (what, change, shot.path.name, shot_after.path.name))


def sweep(game, box, columns=5, rows=4):
    """The mouse over the whole of a window, row by row; the game reads each place."""
    x, y, w, h = box
    for row in range(rows):
        for column in range(columns):
            game.move_mouse(int(x + w * (column + 0.5) / columns), int(y + h * (row + 0.5) / rows))
            game.wait_for_frames()


def press(game, key, seconds=0.12):
    """The key held that long; what it did shows by the frames after it."""
    game.hold_key(key, seconds)
    game.wait_for_frames()


def shown_when(game, label, wanted, what):
    """A screenshot once it shows what is wanted; the case fails when none does."""
    shot = game.screenshot_when(label, wanted)
    fail_unless(wanted(shot), "%s (%s)" % (what, shot.path.name))
    return shot


def next_page(game, label, before):
    """The dialog's page once it differs from the one before."""
    return game.screenshot_when(label, lambda shot: parchment_shown(shot) and
                                shot.difference(before, WINDOW_BOX) > 1.0)


def midday(game):
    """T six times: 11:30, when the light hardly changes from one minute to the next and the
    village's people stand where they are; the sky is drawn at that hour by the frames after."""
    game.key("t", times=6, pause=0.2)
    game.wait_for_frames()


def clock_minutes(folder):
    saved = saved_player(folder)
    return float(saved["time_hour"]) * 60 + float(saved["time_min"])


# Each window key: its console line when it opens (the closing line is the other of the pair),
# where its window stands, and how to tell it is shown.
def panel(key, words, box_of):
    return {"key": key, "opened": words + " doesn't exist!", "closed": words + " exist!", "box": box_of}


def toggle_once(game, entry, held, opening, view, closed_view):
    """The window key held that long, to open or to close its window: exactly one toggle (the
    console line of a panel, the window on the screenshot or gone from it). Gives the longest
    time without a frame around it (from before the press to the frames that show the toggle)
    and the screenshot."""
    key = entry["key"]
    line = entry["opened"] if opening else entry["closed"]
    what = "%s held %.2f s to %s" % (key, held, "open" if opening else "close")
    before = game.console_lines()
    start = time.monotonic()
    game.hold_key(key, held)
    game.wait_for_frames()  # the toggle is drawn by then
    # Up to the last frame seen: no screenshot is taken within, which would hold up the display.
    gap = game.frames.longest_gap(start - 0.2, game.frames.times[-1])
    if line:
        wait_until(lambda: any(l.endswith(" exist!") for l in game.console_lines()[len(before):]), 10,
                   "%s: a console line" % what)
        toggles = [l for l in game.console_lines()[len(before):] if l.endswith(" exist!")]
        fail_unless(toggles == [line], "%s: the console says %s" % (what, toggles))
    label = "%s-%s-%s" % (key, held, "open" if opening else "closed")
    if key == "i":
        shot = game.screenshot_when(label, lambda shot: window_shown(shot) == opening)
        fail_unless(window_shown(shot) == opening, "%s: the window is %s (%s)" %
                    (what, "closed" if opening else "open", shot.path.name))
    elif opening:
        box = view.fractions(entry["box"])
        shot = game.screenshot_when(label, lambda shot: shot.difference(closed_view, box) > 6)
        change = shot.difference(closed_view, box)
        fail_unless(change > 6, "%s: no window on %s (%.1f)" % (what, shot.path.name, change))
    else:
        box = view.fractions(view.below_horizon(entry["box"]))
        shot = game.screenshot_when(label, lambda shot: shot.difference(closed_view, box) < 6)
        change = shot.difference(closed_view, box)
        fail_unless(change < 6, "%s: the window stayed on %s (%.1f)" % (what, shot.path.name, change))
    return gap, shot


def window_keys_once_per_press():
    """I, C, F1, F12, M and Q, each held 0.03, 0.12, 0.5 and 1 s: the press opens its window once
    (one console line for a panel, the window on the screenshot), the next press closes it, and
    no frame waits longer than 0.1 s around a toggle. T held for 1 s or tapped moves the clock one
    hour."""
    folder = prepared("window_keys_once_per_press")
    with GameSession("window_keys_once_per_press", WIDTH, HEIGHT, game_dir=folder) as game:
        started(game)
        view = View(WIDTH, HEIGHT)
        keys = [panel("c", "attribute leiste", view.panel_box()), panel("F1", "help screen", view.centred_box()),
                panel("F12", "credits", view.centred_box()), panel("m", "world map", view.centred_box()),
                panel("q", "quest log", view.centred_box()),
                {"key": "i", "opened": None, "closed": None, "box": ITEM_WINDOW}]
        midday(game)
        closed_view = game.screenshot("nothing-open")
        for entry in keys:
            for held in HOLDS:
                # A frame late by the machine's other work comes once; one the game makes wait
                # comes every time: up to three rounds.
                for _ in range(3):
                    gaps = []
                    for opening in (True, False):
                        gap, shot = toggle_once(game, entry, held, opening, view, closed_view)
                        gaps.append(gap)
                    closed_view = shot
                    if max(gaps) <= MOST_BETWEEN_FRAMES:
                        break
                    print("%s held %.2f s: no frame for %.3f s, load %s; once more" %
                          (entry["key"], held, max(gaps), open("/proc/loadavg").read().split()[0]))
                fail_unless(max(gaps) <= MOST_BETWEEN_FRAMES, "%s held %.2f s: no frame for %.3f s around "
                            "the toggles, three times" % (entry["key"], held, max(gaps)))

        # T: one hour a press, however long it is held; the clock runs 20 times as fast meanwhile.
        # F2 comes after T, and the game reads the keys in their order: its save has the hour.
        for held in (1.0, 0.03):
            save_now(game, folder)
            before, start = clock_minutes(folder), time.monotonic()
            game.hold_key("t", held)
            save_now(game, folder)
            passed = clock_minutes(folder) - before
            running = (time.monotonic() - start) * 20 / 60 + 1
            fail_unless(60 <= passed <= 60 + running,
                        "T held %.2f s moved the clock by %.1f minutes, not one hour" % (held, passed))
        check_clean_end(game, game.stop())
        check_gui_log(game)


def equipment_window_keeps_the_view():
    """With the equipment window open the mouse goes over the whole window, picks up and drops
    the sword, shows and closes the item popup and turns the wheel: once the window is closed the
    saved heading is the one before it opened, and the view is where it was."""
    folder = prepared("equipment_window_keeps_the_view")
    with GameSession("equipment_window_keeps_the_view", WIDTH, HEIGHT, game_dir=folder) as game:
        carrying_sword_and_apple(game, folder)
        midday(game)
        before = view_before_opening(game, folder)

        press(game, "i")
        shown_when(game, "open", window_shown, "I did not open the equipment window")
        sweep(game, ITEM_WINDOW)
        drag(game, cell(BACKPACK, 0, 0), cell(WEAPON_SLOT, 1, 1))
        drag(game, cell(WEAPON_SLOT, 1, 1), cell(BACKPACK, 3, 3))
        game.move_mouse(*cell(BACKPACK, 3, 3))
        game.wait_for_frames()
        game.click(3)  # the popup, and closed again
        game.screenshot_when("popup", lambda shot: window_shown(shot, POPUP))
        game.click(3)
        game.wait_for_frames()
        for button in (4, 4, 5):
            game.click(button)
            game.wait_for_frames()
        sweep(game, ITEM_WINDOW, columns=3, rows=3)
        game.move_mouse(*MOUSE_HOME)
        game.wait_for_frames()
        press(game, "i")
        after = the_view(game, folder, "after")
        fail_unless(not window_shown(after[1]), "I did not close the equipment window")
        expect_same_view(before, after, "the equipment window")
        fail_unless(sorted(saved_backpack(folder)) == ["Apfel.txt", "Kurzschwert.txt"],
                    "the sword and the apple are not in the backpack: %s" % saved_backpack(folder))

        # The mouse turns the view again, now that the window is gone.
        relative_move(game, 30, 0)
        game.wait_for_frames()
        turned = the_view(game, folder, "turned")
        fail_unless(apart(turned[0], before[0] + 9) < 0.5,
                    "30 counts to the right turned the heading from %.2f to %.2f" % (before[0], turned[0]))
        check_clean_end(game, game.stop())
        check_gui_log(game)


def loot_with_return(game, folder, before, source, wheel, what, backpack):
    """In the open window opened by Return: the mouse over all of it, the first item of the
    source grid into the backpack, the wheel; Return closes it, and the heading and the view
    are as before. The save carries that backpack."""
    sweep(game, ITEM_WINDOW)
    drag(game, cell(source, 0, 0), cell(BACKPACK, 0, 0))
    game.click(wheel)
    sweep(game, ITEM_WINDOW, columns=3, rows=2)
    press(game, "Return")
    after = the_view(game, folder, "after")
    fail_unless(not window_shown(after[1]), "Return did not close %s" % what)
    expect_same_view(before, after, what)
    fail_unless(saved_backpack(folder) == backpack, "the saved backpack: %s" % saved_backpack(folder))


def chest_window_keeps_the_view():
    """The village chest opened with Return, the mouse over its window and its potion taken: once
    Return has closed it, the saved heading and the view are as before."""
    folder = prepared("chest_window_keeps_the_view")
    with GameSession("chest_window_keeps_the_view", WIDTH, HEIGHT, game_dir=folder) as game:
        at_chest(game, folder, (-22, 20, -35.5), 0, [])
        midday(game)
        before = view_before_opening(game, folder)
        press(game, "Return")
        shown_when(game, "open", window_shown, "Return did not open the chest")
        loot_with_return(game, folder, before, CHEST, 4, "the chest window", ["Heiltrank.txt"])
        check_clean_end(game, game.stop())
        check_gui_log(game)


def corpse_window_keeps_the_view():
    """A spider killed before the start is looted with Return and the mouse: once Return has
    closed its window, the saved heading and the view are as before."""
    folder = prepared("corpse_window_keeps_the_view", lambda text: text + SPIDER_BEFORE_THE_START)
    with GameSession("corpse_window_keeps_the_view", WIDTH, HEIGHT, game_dir=folder) as game:
        started(game)
        midday(game)
        # The spider comes at the player, who faces it as it started.
        deadline = time.monotonic() + 60
        while "Gegner Tod..." not in game.console_lines():
            fail_unless(time.monotonic() < deadline, "the spider did not die")
            game.click(1)
            time.sleep(1.2)  # a person's pace: a click within a swing is lost
        game.wait_for_still_view()  # the spider has fallen
        # The corpse lies where the spider fought; a step towards it when it is not within reach.
        for attempt in range(4):
            before = view_before_opening(game, folder, "before-%d" % attempt)
            press(game, "Return")
            shot = game.screenshot("corpse-%d" % attempt)
            if window_shown(shot):
                break
            game.hold_key("w", 0.25)
            game.save_when_still()
        fail_unless(window_shown(shot), "Return did not open the corpse")
        loot_with_return(game, folder, before, CORPSE, 5, "the corpse window", ["Spinnenbein.txt"])
        check_clean_end(game, game.stop())
        check_gui_log(game)


def dialog_keeps_the_view():
    """Jost's dialog, opened with Return, the mouse moved over the whole view and the wheel turned
    while it is open, ended with its answers: the saved heading and the view are as before."""
    folder = prepared("dialog_keeps_the_view")
    with GameSession("dialog_keeps_the_view", WIDTH, HEIGHT, game_dir=folder) as game:
        started(game)
        midday(game)
        save_now(game, folder)  # walk_up_to loads this save, with its clock
        walk_up_to(game, folder, JOST)
        before = view_before_opening(game, folder)
        press(game, "Return", 0.3)
        page = shown_when(game, "open", lambda shot: before[1].difference(shot, GROUND) > 6, "Return opened no dialog")
        for number, answer in enumerate((1, 1)):
            sweep(game, (0, 0, WIDTH, HEIGHT - 150), columns=4, rows=3)
            game.click(4)
            press(game, str(answer), 0.3)
            page = next_page(game, "page-%d" % (number + 2), page)
        press(game, "1", 0.3)  # the end answer
        game.screenshot_when("closed", lambda shot: not parchment_shown(shot))
        after = the_view(game, folder, "after")
        expect_same_view(before, after, "the dialog")
        check_clean_end(game, game.stop())


def load_faces_the_saved_heading():
    """Turned, F2, turned elsewhere, F3: the view is the one at the save, and a small move of
    the mouse goes on from the saved heading."""
    folder = prepared("load_faces_the_saved_heading")
    with GameSession("load_faces_the_saved_heading", WIDTH, HEIGHT, game_dir=folder) as game:
        started(game)
        midday(game)
        # Level turns only: the pitch is the camera's own, not in the save.
        relative_move(game, 300, 0)
        game.wait_for_frames()
        at_save = the_view(game, folder, "at-save")
        relative_move(game, -200, 0)  # 60 degrees; not saved, F3 is to bring back the save
        game.wait_for_frames()
        elsewhere = game.screenshot("elsewhere")
        fail_unless(elsewhere.difference(at_save[1], GROUND) > 3 * STILL, "turning did not change the view")
        game.quick_load()
        game.wait_for_still_view()  # the loaded place drawn, and the player on its ground
        loaded = the_view(game, folder, "loaded")
        expect_same_view(at_save, loaded, "after F3")
        # The save holds "Kurs" as the last save wrote it; the next move goes on from there.
        relative_move(game, 2, 1)
        game.wait_for_frames()
        heading = float(save_now(game, folder)["Kurs"])
        fail_unless(apart(heading, at_save[0]) < 1, "a small move after F3 set the heading to %.2f, the save "
                    "held %.2f" % (heading, at_save[0]))
        check_clean_end(game, game.stop())


def pointer_box(point, size=40):
    return fractions((point[0] - 4, point[1] - 4, size, size))


def windows_over_the_equipment_window():
    """The equipment window opened over the quest log shows whole. The help screen opened and
    closed over it leaves the pointer shown where it was, and a drag still moves the sword."""
    folder = prepared("windows_over_the_equipment_window")
    with GameSession("windows_over_the_equipment_window", WIDTH, HEIGHT, game_dir=folder) as game:
        carrying_sword_and_apple(game, folder)
        game.move_mouse(*MOUSE_HOME)
        game.wait_for_frames()
        press(game, "i")
        alone = shown_when(game, "alone", window_shown, "I did not open the equipment window")
        press(game, "i")

        # Over the quest log, through its rebuilds (once a second).
        opened = game.console_lines().count(QUEST_LOG_OPENED)
        press(game, "q")
        game.wait_for_new_console(QUEST_LOG_OPENED, opened, timeout=10)
        press(game, "i")
        game.screenshot_when("over-the-quest-log-opened", window_shown)
        # Two of the quest log's rebuilds: the time is what is tested, as they must change nothing.
        time.sleep(2.5)
        over = game.screenshot("over-the-quest-log")
        change = over.difference(alone, fractions(ITEM_WINDOW))
        fail_unless(change < 2, "the equipment window over the quest log is not whole (%.1f, %s)" %
                    (change, over.path.name))

        # The pointer at a place of the window with nothing else there; the help screen over it.
        press(game, "q")
        spot = cell(BACKPACK, 5, 6)
        game.move_mouse(*spot)
        game.wait_for_frames()
        shown = game.screenshot("pointer")
        press(game, "F1")
        game.screenshot("help-over-it")
        press(game, "F1")
        back = game.screenshot("help-closed")
        fail_unless(back.difference(shown, pointer_box(spot)) < 2,
                    "the pointer is not where it was after F1 closed (%s)" % back.path.name)
        game.move_mouse(spot[0] + 120, spot[1])
        game.wait_for_frames()
        moved = game.screenshot("pointer-moved")
        fail_unless(moved.difference(shown, pointer_box(spot)) > 5, "no pointer seen at its place on %s" %
                    shown.path.name)
        drag(game, cell(BACKPACK, 0, 0), cell(WEAPON_SLOT, 1, 1))
        press(game, "i")
        saved = save_now(game, folder)
        fail_unless(saved["Waffe"].endswith("Kurzschwert.txt"), "the drag after F1 did not move the sword: %r" %
                    saved["Waffe"])
        check_clean_end(game, game.stop())
        check_gui_log(game)


CASES = {
    "window_keys_once_per_press": window_keys_once_per_press,
    "equipment_window_keeps_the_view": equipment_window_keeps_the_view,
    "chest_window_keeps_the_view": chest_window_keeps_the_view,
    "corpse_window_keeps_the_view": corpse_window_keeps_the_view,
    "dialog_keeps_the_view": dialog_keeps_the_view,
    "load_faces_the_saved_heading": load_faces_the_saved_heading,
    "windows_over_the_equipment_window": windows_over_the_equipment_window,
}

if __name__ == "__main__":
    sys.exit(run_cases(CASES, sys.argv))
