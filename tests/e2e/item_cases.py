"""End-to-end cases of the item windows: the equipment window, the village chest, the merchant and a
looted corpse, driven with the mouse as a player would; `python3 item_cases.py NAME` runs one.
Artefacts as in cases.py (see kvgame.py)."""
import re
import sys
import time

from cases import SPIDER_BEFORE_THE_START, check_clean_end, saved_player, save_now, started, struck
from gui_cases import BarLayout, expect_pattern, mygui_problems, reads
from kvgame import ARTEFACTS, GAME_DIR, fail_unless, mirror_game_dir, run_cases, GameSession

WIDTH, HEIGHT = 1280, 1024
# The item windows' place on this view (880 x 660), and the corner of their client area.
WINDOW = ((WIDTH - 980) // 2, int((HEIGHT - 760) * (HEIGHT / 764.0) * 0.5))
CLIENT = (WINDOW[0] + 10, WINDOW[1] + 10)
# Where a window puts the mouse when it opens.
MOUSE_HOME = ((WIDTH - 800) // 2, (HEIGHT - 600) // 2)
POPUP = ((WIDTH - 900) // 2, int((HEIGHT - 700) * (HEIGHT / 764.0) * 0.5))

# The grids' corners inside the client area.
BACKPACK = (505, 140)
WEAPON_SLOT = (41, 400)
CHEST = (43, 186)
CORPSE = (133, 176)


def cell(grid, column, row):
    """The middle of a cell of a grid on the screen."""
    return (CLIENT[0] + grid[0] + 40 * column + 20, CLIENT[1] + grid[1] + 40 * row + 20)


def item_value(name, key):
    text = (GAME_DIR / "Items" / (name + ".txt")).read_bytes().decode("cp1252")
    return re.search(r'%s="([^"]*)"' % key, text).group(1)


def saved_backpack(folder):
    text = (folder / "Save" / "Spieler.XML").read_bytes().decode("cp1252")
    block = text[text.index("<Itemliste>"):text.index("</Itemliste>")]
    return [re.split(r"[\\/]", v)[-1] for v in re.findall(r'<Element value="([^"]*)"', block)]


def edit_save(folder, gold=None, backpack=(), worn=None, position=None):
    """Changes the last save for F3: gold, the backpack's item files, worn items by slot, the place."""
    path = folder / "Save" / "Spieler.XML"
    text = path.read_bytes()
    if gold is not None:
        text = re.sub(rb'Geld="[^"]*"', b'Geld="%d"' % gold, text, count=1)
    for slot, name in (worn or {}).items():
        text = re.sub(rb' %s="[^"]*"' % slot.encode(), b' %s="Items/%s.txt"' % (slot.encode(), name.encode()),
                      text, count=1)
    if position is not None:
        for axis, value in zip("XYZ", position):
            text = re.sub(rb'Position%s="[^"]*"' % axis.encode(), b'Position%s="%f"' % (axis.encode(), value),
                          text, count=1)
    elements = b"".join(b'<Element value="Items/%s.txt">\r\n</Element>\r\n' % n.encode() for n in backpack)
    text = re.sub(rb"<Itemliste>\r\n(.*?)</Itemliste>", b"<Itemliste>\r\n" + elements + b"</Itemliste>", text,
                  count=1, flags=re.S)
    path.write_bytes(text)


def load_save(game):
    game.quick_load()
    game.save_when_still()  # down on the ground


def window_shown(shot, corner=WINDOW):
    """Whether the parchment of a window lies in a strip inside its top left corner, where no
    grid is drawn."""
    x, y = corner[0] + 20, corner[1] + 22
    r, g, b = shot.mean((x / shot.width, y / shot.height, (x + 110) / shot.width, (y + 40) / shot.height))
    return r > 150 and g > 130 and r - b > 30 and g < r


def press(game, key):
    """A window key, held as a person holds it: it acts once, on the press."""
    game.hold_key(key, 0.12)
    game.wait_for_frames()


def open_window(game, key, what):
    # The mouse where the window will put it, so that pointer and game agree from then on.
    game.move_mouse(*MOUSE_HOME)
    game.wait_for_frames()
    press(game, key)
    shot = game.screenshot(what)
    fail_unless(window_shown(shot), "%s did not open (%s)" % (what, shot.path.name))
    return shot


def drag(game, source, target):
    for point in (source, target):
        game.move_mouse(*point)
        game.wait_for_frames()
        game.click(1)
        game.wait_for_frames()


def check_gui_log(game):
    problems = mygui_problems(game)
    fail_unless(not problems, "MyGUI.log has warnings or errors:\n" + "\n".join(problems))


def prepared(name, sector_edit=None):
    edits = {"Level/Holzfaellerdorf/L_1000_1000.txt": sector_edit} if sector_edit else None
    return mirror_game_dir(ARTEFACTS / (name + "-game"), private=["Save"], edits=edits)


def item_inventory():
    """I, the sword dragged from the backpack onto the weapon slot: the save wears it, the
    status bar shows its damage; a right click shows the item popup."""
    folder = prepared("item_inventory")
    with GameSession("item_inventory", WIDTH, HEIGHT, game_dir=folder) as game:
        started(game)
        base = int(save_now(game, folder)["Waffenschaden"])
        edit_save(folder, gold=500, backpack=["Kurzschwert", "Apfel"])
        load_save(game)

        open_window(game, "i", "inventar")
        drag(game, cell(BACKPACK, 0, 0), cell(WEAPON_SLOT, 1, 1))
        worn = game.screenshot("sword-worn")
        game.move_mouse(*cell(WEAPON_SLOT, 0, 2))
        game.wait_for_frames()
        game.click(3)
        popup = game.screenshot_when("popup", lambda shot: window_shown(shot, POPUP) and shot.difference(worn) > 3)
        fail_unless(window_shown(popup, POPUP) and popup.difference(worn) > 3, "no item popup")
        game.click(3)
        closed = game.screenshot_when("popup-closed", lambda shot: shot.difference(worn) < 3)
        fail_unless(closed.difference(worn) < 3, "the popup stayed open")
        press(game, "i")
        fail_unless(not window_shown(game.screenshot("closed")), "I did not close the window")

        saved = save_now(game, folder)
        fail_unless(saved["Waffe"].endswith("Kurzschwert.txt"), "the save wears %r" % saved["Waffe"])
        fail_unless(saved_backpack(folder) == ["Apfel.txt"], "the saved backpack: %s" % saved_backpack(folder))
        # The save keeps the values without the items' bonuses; the status bar shows them with.
        fail_unless(int(saved["Waffenschaden"]) == base, "saved weapon damage %s, not %d" % (saved["Waffenschaden"], base))
        damage = base + int(item_value("Kurzschwert", "addSchaden"))
        # The status bar shows it from its next rebuild on.
        shot = game.screenshot_when("status-bar", lambda shot: str(damage) in reads(
            shot, BarLayout(shot.width, shot.height), BarLayout.WEAPON_DAMAGE))
        layout = BarLayout(shot.width, shot.height)
        shown = int(expect_pattern(shot, layout, BarLayout.WEAPON_DAMAGE, r"^(\d+)$").group(1))
        fail_unless(shown == damage, "the status bar shows weapon damage %d, not %d" % (shown, damage))
        check_clean_end(game, game.stop())
        check_gui_log(game)


def at_chest(game, folder, position, gold, backpack):
    """The game started, then loaded with the player at the place, with that gold and backpack."""
    started(game)
    save_now(game, folder)
    edit_save(folder, gold=gold, backpack=backpack, position=position)
    load_save(game)


def item_chest():
    """Return at the village chest opens it; its first item goes into the backpack and stays there
    in the save; Return closes it."""
    folder = prepared("item_chest")
    with GameSession("item_chest", WIDTH, HEIGHT, game_dir=folder) as game:
        at_chest(game, folder, (-22, 20, -35.5), 0, [])
        open_window(game, "Return", "chest")
        drag(game, cell(CHEST, 0, 0), cell(BACKPACK, 0, 0))
        game.screenshot("taken")
        press(game, "Return")
        fail_unless(not window_shown(game.screenshot("closed")), "Return did not close the chest")
        save_now(game, folder)
        fail_unless(saved_backpack(folder) == ["Heiltrank.txt"], "the saved backpack: %s" % saved_backpack(folder))
        check_clean_end(game, game.stop())
        check_gui_log(game)


def item_merchant():
    """At the merchant: the sword is bought for its price, the apple sold for its price; the
    gold in the save says so."""
    folder = prepared("item_merchant")
    with GameSession("item_merchant", WIDTH, HEIGHT, game_dir=folder) as game:
        at_chest(game, folder, (17, 20, 25.5), 100, ["Apfel"])
        open_window(game, "Return", "merchant")
        drag(game, cell(CHEST, 0, 0), cell(BACKPACK, 2, 0))
        drag(game, cell(BACKPACK, 0, 0), cell(CHEST, 7, 5))
        game.screenshot("traded")
        press(game, "Return")
        saved = save_now(game, folder)
        gold = 100 - int(item_value("Kurzschwert", "preis")) + int(item_value("Apfel", "preis"))
        fail_unless(int(saved["Geld"]) == gold, "gold %s after the trade, not %d" % (saved["Geld"], gold))
        fail_unless(saved_backpack(folder) == ["Kurzschwert.txt"], "the saved backpack: %s" % saved_backpack(folder))
        check_clean_end(game, game.stop())
        check_gui_log(game)




def item_corpse():
    """A spider killed before the start is looted with Return; once its last item is taken and
    the window closed, the corpse is gone: Return opens nothing more."""
    folder = prepared("item_corpse", lambda text: text + SPIDER_BEFORE_THE_START)
    with GameSession("item_corpse", WIDTH, HEIGHT, game_dir=folder) as game:
        started(game)
        struck(game, folder)  # the spider has come, and fights in front of the player
        deadline = time.monotonic() + 60
        while "Gegner Tod..." not in game.console_lines():
            fail_unless(time.monotonic() < deadline, "the spider did not die")
            game.click(1)
            time.sleep(1.2)  # a person's pace: a click within a swing is lost
        loot = item_value("Spinnenbein", "Name")
        # The corpse lies where the spider fought; a step towards it when it is not within reach.
        for attempt in range(4):
            game.move_mouse(*MOUSE_HOME)
            game.wait_for_frames()
            press(game, "Return")
            shot = game.screenshot("corpse-%d" % attempt)
            if window_shown(shot):
                break
            game.hold_key("w", 0.25)
            game.save_when_still()
        fail_unless(window_shown(shot), "Return did not open the corpse")
        drag(game, cell(CORPSE, 0, 0), cell(BACKPACK, 0, 0))
        game.screenshot("looted")
        press(game, "Return")
        fail_unless(not window_shown(game.screenshot("closed")), "Return did not close the corpse")
        press(game, "Return")
        fail_unless(not window_shown(game.screenshot("corpse-gone")), "the looted corpse opened again")
        save_now(game, folder)
        fail_unless(saved_backpack(folder) == ["Spinnenbein.txt"],
                    "the saved backpack: %s (%s)" % (saved_backpack(folder), loot))
        check_clean_end(game, game.stop())
        check_gui_log(game)


CASES = {
    "item_inventory": item_inventory,
    "item_chest": item_chest,
    "item_merchant": item_merchant,
    "item_corpse": item_corpse,
}

if __name__ == "__main__":
    sys.exit(run_cases(CASES, sys.argv))
