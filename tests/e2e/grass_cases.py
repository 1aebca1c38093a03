"""End-to-end cases of the vegetation: grass on a meadow, scattered trees in a forest, grass that
stands on the new ground after a crossing and back, what the grass costs per frame, and a grass
record that asks for endless blades.
`python3 grass_cases.py NAME` runs one; artefacts as in cases.py (see kvgame.py).

A case puts the player where it wants through the save file (F2, edit, F3), as player_crosses
does. The ground heights to compare with come from the demo world's one height function."""
import json
import os
import pathlib
import re
import statistics
import sys
import time

from kvgame import ARTEFACTS, SOURCE, CaseFailure, GameSession, fail_unless, mirror_game_dir, run_cases, wait_until
from cases import check_clean_end, save_now, started
from gui_cases import BarLayout

sys.path.insert(0, str(SOURCE / "tools" / "media"))
sys.path.insert(0, str(SOURCE / "tools" / "world"))
from kvmedia import terrain, vegetation  # noqa: E402
import make_world  # noqa: E402

# Below the horizon and above the status bar, where the grass stands in front of the player.
FOREGROUND = (0.0, 0.45, 1.0, 0.84)
# About the horizon, where trees stand out against the ground and the sky.
HORIZON_BAND = (0.0, 0.2, 1.0, 0.55)
GRASS_LINE = re.compile(r"^Grass: (\d+) pages, (\d+) blades(?:, feet from (-?[\d.e+-]+), tops up to (-?[\d.e+-]+))?$")


def sector_path(sx, sz):
    return "Level/Holzfaellerdorf/L_%d_%d.txt" % (sx, sz)


def without_records(keyword):
    """An edit of a sector file that drops every record of the keyword (up to the next empty line
    or the hand-written part)."""
    def edit(text):
        out, skipping = [], False
        for line in text.splitlines():
            if line == keyword:
                skipping = True
            elif skipping and (line == "" or line.startswith("# ----")):
                skipping = False
            if not skipping:
                out.append(line)
        return "\n".join(out) + "\n"
    return edit


def place_player(folder, sector, local, lift=2.0):
    """The saved player into the sector at (x, z) local to it, a little above the ground."""
    x, z = local
    cx, cz = terrain.sector_centre(*sector)
    y = terrain.surface(cx + x, cz + z) + lift
    path = folder / "Save" / "Spieler.XML"
    text = path.read_bytes()
    values = {"PositionX": x, "PositionY": y, "PositionZ": z, "SektorX": sector[0], "SektorZ": sector[1]}
    for key, value in values.items():
        text, n = re.subn(rb'%s="[^"]*"' % key.encode(), b'%s="%f"' % (key.encode(), value), text, count=1)
        fail_unless(n == 1, "the save has no %s" % key)
    path.write_bytes(text)


def go_to(game, folder, sector, local):
    save_now(game, folder)
    place_player(folder, sector, local)
    game.quick_load(timeout=60)
    game.save_when_still()  # down on the ground
    game.wait_for_frames()


def grass_lines(game):
    return [GRASS_LINE.match(l) for l in game.engine_log_lines() if GRASS_LINE.match(l)]


def map_sampler(sector):
    """The sector's density map as the grass layer reads it: 0 … 1 between the texel centres,
    the edge held beyond them, at (x, z) of −130 … 130."""
    rows = vegetation.density_map(sector[0], sector[1], make_world.scenery_circles(*sector))
    size = len(rows)
    span = 2 * vegetation.GRASS_BOUNDS

    def at(x, z):
        fx = min(max((x + vegetation.GRASS_BOUNDS) / span * size - 0.5, 0.0), size - 1.0)
        fz = min(max((z + vegetation.GRASS_BOUNDS) / span * size - 0.5, 0.0), size - 1.0)
        x0, z0 = int(fx), int(fz)
        x1, z1 = min(x0 + 1, size - 1), min(z0 + 1, size - 1)
        tx, tz = fx - x0, fz - z0
        top = rows[z0][x0] + (rows[z0][x1] - rows[z0][x0]) * tx
        bottom = rows[z1][x0] + (rows[z1][x1] - rows[z1][x0]) * tx
        return (top + (bottom - top) * tz) / 255.0
    return at


def ground_range(sector):
    """Lowest and highest ground where the sector's layer lets grass grow, sampled every half
    metre over −130 … 130 around it."""
    cx, cz = terrain.sector_centre(*sector)
    density = map_sampler(sector)
    heights = []
    for i in range(-260, 261):
        for j in range(-260, 261):
            if density(i / 2, j / 2) > 0:
                heights.append(terrain.surface(cx + i / 2, cz + j / 2))
    return min(heights), max(heights)


def check_grass_on_ground(match, sector, label):
    """The build's blades: feet no lower than the ground there goes, tops no higher than the
    ground plus the tallest tuft (a missed ray would put them at 501)."""
    fail_unless(match and match.group(3), "%s: no grass was built" % label)
    low, high = ground_range(sector)
    feet, tops = float(match.group(3)), float(match.group(4))
    tallest = vegetation.MEADOW["largest"][1]
    fail_unless(feet >= low - 0.3, "%s: blades stand at %.2f, below the lowest ground %.2f" % (label, feet, low))
    fail_unless(tops <= high + tallest + 0.3,
                "%s: blades reach %.2f, above the ground (at most %.2f) plus %.2f" % (label, tops, high, tallest))


def check_green(shot, box, label):
    r, g, b = shot.mean(box)
    fail_unless(g > r + 10 and g > b + 15, "%s: the grass region is not green: %s" % (label, (r, g, b)))


def process_seconds(pid):
    """CPU time the process has used so far (all its threads, Mesa's drawing ones too)."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def frame_costs(game, seconds=15):
    """Per frame: wall milliseconds from the status bar's frame rate (the mean of its last
    frames), read as often as the reading allows, and CPU milliseconds of the game's process
    over the same time (less at the mercy of the other programs on the machine)."""
    rates = []
    cpu_start, start = process_seconds(game.process.pid), time.monotonic()
    # A busy machine reads the bar slowly: then it reads on, up to four times as long, for three.
    while time.monotonic() < start + seconds or (len(rates) < 3 and time.monotonic() < start + 4 * seconds):
        shot = game.screenshot("fps")
        layout = BarLayout(shot.width, shot.height)
        match = re.search(r"(\d+\.\d+)", shot.read_text(*layout.box(*BarLayout.FPS), scale=300))
        if match and float(match.group(1)) > 0:
            rates.append(float(match.group(1)))
        for path in shot.path.parent.glob(shot.path.stem + "*"):
            path.unlink()
    cpu, elapsed = process_seconds(game.process.pid) - cpu_start, time.monotonic() - start
    fail_unless(len(rates) >= 3, "the frame rate could be read only %d times" % len(rates))
    frames = statistics.mean(rates) * elapsed
    return {"wall_ms": [1000.0 / r for r in rates], "median_wall_ms": statistics.median(1000.0 / r for r in rates),
            "cpu_ms": 1000.0 * cpu / frames}


def load_average():
    with open("/proc/loadavg") as f:
        return f.read().split()[:3]


def with_and_without(name, sector, keyword, place, look):
    """The same view twice: as the demo world has it, and with the sector's records of the
    keyword dropped. look(game, label) runs once the player stands there ("with", "without");
    its results come back by label. Every sector must load without a fault."""
    results = {}
    for label, edits in (("with", {}), ("without", {sector_path(*sector): without_records(keyword)})):
        folder = mirror_game_dir(ARTEFACTS / ("%s-%s-game" % (name, label)), private=["Save"], edits=edits)
        with GameSession("%s-%s" % (name, label), game_dir=folder) as game:
            started(game)
            go_to(game, folder, sector, place)
            results[label] = look(game, label)
            fail_unless("FAULT" not in game.console(), "a sector reported a fault")
            log = game.game_file("LOGBUCH.log") or ""
            fail_unless("#ERROR" not in log, "the log book has errors:\n" + log)
            game.stop()
    return results


MEADOW = (1001, 1000)
MEADOW_PLACE = (70, 20)  # looking over the meadow (the player faces +z after a load)


def meadow():
    """On the meadow east of the village: grass in front of the player, green, on the ground;
    without the grass record the same view is bare ground. Both views' costs per frame go to
    frame-times.json in the artefacts (the figure for what the grass costs)."""
    def look(game, label):
        shot = game.screenshot("meadow")
        lines = grass_lines(game)
        if label == "with":
            fail_unless(lines, "no grass was built")
            check_grass_on_ground(lines[-1], MEADOW, "the meadow")
            fail_unless(int(lines[-1].group(2)) > 1000, "only %s blades" % lines[-1].group(2))
        else:
            fail_unless(not lines or all(int(m.group(2)) == 0 for m in lines[1:]), "grass without the record")
        return shot, dict(frame_costs(game), load=load_average())

    views = with_and_without("meadow", MEADOW, "AGGREGATION2D", MEADOW_PLACE, look)
    (grassy, with_), (bare, without) = views["with"], views["without"]
    check_green(grassy, FOREGROUND, "with grass")
    fail_unless(grassy.difference(bare, FOREGROUND) > 2,
                "the grass changes the view by only %.1f" % grassy.difference(bare, FOREGROUND))
    # Tufts add texture to the smooth ground.
    fail_unless(grassy.stddev(FOREGROUND) > 1.3 * bare.stddev(FOREGROUND),
                "no more detail with grass: %.1f, without %.1f" % (grassy.stddev(FOREGROUND), bare.stddev(FOREGROUND)))
    figures = {"with": with_, "without": without,
               "wall_cost": with_["median_wall_ms"] / without["median_wall_ms"] - 1,
               "cpu_cost": with_["cpu_ms"] / without["cpu_ms"] - 1}
    (ARTEFACTS / "meadow-with" / "frame-times.json").write_text(json.dumps(figures, indent=1))
    print("per frame with grass %.1f ms (CPU %.1f ms), without %.1f ms (CPU %.1f ms): %+.0f %% wall, "
          "%+.0f %% CPU; load %s, then %s" % (
              with_["median_wall_ms"], with_["cpu_ms"], without["median_wall_ms"], without["cpu_ms"],
              100 * figures["wall_cost"], 100 * figures["cpu_cost"], " ".join(with_["load"]),
              " ".join(without["load"])))


FOREST = (1001, 1001)
FOREST_PLACE = (0, -40)


def forest():
    """In a forest sector: its scattered trees and rocks stand about the horizon; without the
    scatter records the same view has far fewer."""
    def woody(game, label):
        # What is neither sky (blue on top) nor lit meadow: trunks, needles, rock.
        samples = list(game.screenshot("forest").samples(HORIZON_BAND))
        dark = [p for p in samples if not (p[2] >= p[1] and p[2] >= p[0]) and sum(p) < 330]
        return len(dark) / len(samples)

    share = with_and_without("forest", FOREST, "AGGREGATION3D", FOREST_PLACE, woody)
    fail_unless(share["with"] > share["without"] + 0.05,
                "the forest shows no more trees: %.2f of the band, without %.2f" % (share["with"], share["without"]))


def grass_crossing():
    """Over the northern border of the village onto the next meadow and back: after each crossing
    the new centre's grass is built anew and stands on its ground."""
    folder = mirror_game_dir(ARTEFACTS / "grass_crossing-game", private=["Save"])
    with GameSession("grass_crossing", game_dir=folder) as game:
        started(game)
        go_to(game, folder, (1000, 1000), (60, 96))
        check_grass_on_ground(grass_lines(game)[-1], (1000, 1000), "before the crossing")

        # North for 3 s over the border (at z = 110), then south for 6 s back over it.
        for key, seconds, sector, label in (("w", 3, (1000, 1001), "over-the-border"),
                                            ("s", 6, (1000, 1000), "back")):
            built = len(grass_lines(game))
            game.hold_key(key, seconds)
            crossed = lambda: len(grass_lines(game)) > built
            # A busy machine draws fewer frames, and the player may stop short of the border:
            # then a second more, up to 10 s more.
            for _ in range(10):
                try:
                    wait_until(crossed, 10, "the new centre's grass (%s)" % label)
                    break
                except CaseFailure:
                    game.hold_key(key, 1)
            wait_until(crossed, 20, "the new centre's grass (%s)" % label)
            fail_unless(game.save_when_still()["SektorZ"] == "%d.000000" % sector[1],
                        "%s: the player is not in sector %s" % (label, sector))
            check_grass_on_ground(grass_lines(game)[-1], sector, label)
            check_green(game.screenshot(label), FOREGROUND, label)
        lines = game.console_lines()
        fail_unless(not any("FAULT" in l for l in lines), "a sector reported a fault")
        game.stop()


def endless_grass():
    """The village's grass record with tiny pages at a huge density asks for millions of blades:
    the game starts all the same, grows a layer's bound of them, says so in the log book at the
    record's line, stays small in memory, and ends cleanly."""
    record = {}

    def greedy(text):
        lines = text.split("\n")
        at = lines.index("AGGREGATION2D")
        record["line"] = at + 1
        lines[at + 3] = "0.01"  # page size
        lines[at + 11] = "1000"  # density
        return "\n".join(lines)

    folder = mirror_game_dir(ARTEFACTS / "endless_grass-game", edits={sector_path(1000, 1000): greedy})
    with GameSession("endless_grass", game_dir=folder) as game:
        started(game)
        built = wait_until(lambda: grass_lines(game), 60, "the village's grass")[-1]
        blades = int(built.group(2))
        fail_unless(0 < blades <= 65536, "%d blades, not up to a layer's 65536" % blades)
        logbook = game.game_file("LOGBUCH.log") or ""
        fail_unless("L_1000_1000.txt, line %d: the grass asks for" % record["line"] in logbook,
                    "no log book line at the record's line %d:\n%s" % (record["line"], logbook))
        game.hold_key("w", 1.0)
        game.screenshot("walked")
        status = (pathlib.Path("/proc") / str(game.process.pid) / "status").read_text()
        peak = int(re.search(r"^VmHWM:\s+(\d+) kB", status, re.M).group(1))
        fail_unless(peak < 1024 * 1024, "the game took %d MB at its peak" % (peak // 1024))
        check_clean_end(game, game.stop())


CASES = {
    "meadow": meadow,
    "forest": forest,
    "grass_crossing": grass_crossing,
    "endless_grass": endless_grass,
}

if __name__ == "__main__":
    sys.exit(run_cases(CASES, sys.argv))
