"""Every key and mouse button the game binds, in one list: the random-input soak (soak.py)
draws from it. `unlisted_keys()` names the keys that the game's code binds (OIS::KC_…) but this
list lacks, so that a new binding cannot go untried; the soak checks it before it starts."""
import pathlib
import re

SOURCE = pathlib.Path(__file__).resolve().parent.parent.parent

# (xdotool key name, the game's OIS key code, what it does). Some are bound before their window
# is built; pressing them must do no harm either way.
KEYS = [
    ("w", "KC_W", "walk forward"),
    ("a", "KC_A", "walk left"),
    ("s", "KC_S", "walk backward"),
    ("d", "KC_D", "walk right"),
    ("Shift_L", "KC_LSHIFT", "run while held"),
    ("Control_L", "KC_LCONTROL", "look around freely while held"),
    ("Return", "KC_RETURN", "talk, open a chest or a corpse, take the lift"),
    ("i", "KC_I", "the inventory"),
    ("c", "KC_C", "the attributes"),
    ("m", "KC_M", "the world map"),
    ("q", "KC_Q", "the quest log"),
    ("n", "KC_N", "hide the information display"),
    ("t", "KC_T", "wait an hour"),
    ("F1", "KC_F1", "the help screen"),
    ("F2", "KC_F2", "quick save"),
    ("F3", "KC_F3", "quick load"),
    ("F4", "KC_F4", "to the woodcutters' village"),
    ("F5", "KC_F5", "to Fichtenburg"),
    ("F12", "KC_F12", "the credits"),
    ("Escape", "KC_ESCAPE", "quit"),
] + [(str(d), "KC_%d" % d, "answer %d in a dialog" % d) for d in range(1, 10)]

# Ends the game: the soak presses it only to end a round.
QUIT_KEY = "Escape"
# Keys that mean something while held (the soak holds them for a while, and with others).
HELD_KEYS = ["w", "a", "s", "d", "Shift_L", "Control_L"]

# xdotool button numbers: left (strikes; clicks in windows), middle, right, the wheel.
BUTTONS = [1, 2, 3, 4, 5]
BOUND_BUTTONS = {"MB_Left": 1, "MB_Middle": 2, "MB_Right": 3}


def bound_in_sources(source=SOURCE):
    """The OIS key codes and mouse buttons named in the game's code."""
    keys, buttons = set(), set()
    for path in (source / "Quellcode").rglob("*.[ch]pp"):
        text = path.read_text(errors="replace")
        keys.update(re.findall(r"OIS::(KC_[A-Z0-9_]+)", text))
        buttons.update(re.findall(r"OIS::(MB_[A-Za-z0-9]+)", text))
    return keys, buttons


def unlisted_keys(source=SOURCE):
    keys, buttons = bound_in_sources(source)
    listed = {code for _, code, _ in KEYS}
    return sorted(keys - listed) + sorted(b for b in buttons if b not in BOUND_BUTTONS)


def random_keys():
    """The keys the soak draws from: all but the one that ends the game."""
    return [name for name, _, _ in KEYS if name != QUIT_KEY]
