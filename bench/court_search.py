#!/usr/bin/env python3
"""Places one shooting spot by search: each of its throws is run backwards from a point near
the ring's centre to a release height, and every spot found that way is swept with the real
physics (court_sweep --court). Prints the best places by the share of the spot's missing
cells that touch the rim or the board, with each one's outcome table.

  bench/court_search.py build/bench/court_sweep --spot 5 [--court FILE] [--heights 2.45:2.9:0.05]
                        [--aim 0.2:0.05] [--power P ...] [--bend B ...] [--top N] [-j N]
                        [--write FILE]

--court starts from a trial court (a scene file like the turn-taking courts': it includes
"court.json" and overrides what it changes); the spot's position is added to its overrides.
--aim R:S tries aim points up to R metres off the ring's centre in x and z, S apart (the
throws that go in off the rim aim off the centre). --power and --bend limit the throws tried
as the spot's scoring throw (default: every power band with the bends a touch can make).
--min-baskets N keeps only places whose baskets cover at least N cells (a window a player can
learn: a straight swipe is 82 directions of 144, a flat one 25, one slanting down 6; a flick
or a full throw 11 holds of 33, medium 8, strong 3).
--need MARKS keeps only places whose table has those marks (S for a swish, r, b).
--check D sweeps the 26 places D metres off each printed one (in x, y and z) and says how
many of them give the same table: a basket that only one place in a hundred makes breaks
with the next change of the ring, the board or the physics.
--write FILE writes the best place found as a trial court, to sweep or to copy into the scenes.
The flight is run backwards without the physics' own stepping, so the aim grid also absorbs
that small difference; every place printed was swept for real.
"""
import argparse
import concurrent.futures
import json
import math
import os
import re
import subprocess
import sys
import tempfile

GRAVITY = 9.81
POWERS = (-0.9, 0.0, 0.75, 1.5)
TOUCH_BENDS = (1.2, 0.8, 0.0, -0.8, -1.2)
# The court's floor lines (a spot has to stand on them) and the walls a camera 4.2 m behind
# the spot must stay inside.
FLOOR_X, FLOOR_Z = (-7.6, 7.6), (-8.7, 5.5)
CAMERA_BACK = 4.2


def frange(text):
    lo, hi, step = (float(v) for v in text.split(":"))
    n = int(round((hi - lo) / step))
    return [round(lo + i * step, 4) for i in range(n + 1)]


def run_sweep(sweep, spot, court, *extra):
    args = [sweep, "--spot", str(spot)] + (["--court", court] if court else []) + list(extra)
    return subprocess.run(args, check=True, capture_output=True, text=True).stdout


def parse_table(out):
    """The spot's rows of (mark, cells) and its summary figures."""
    rows = []
    for line in out.splitlines():
        m = re.match(r"\s+power\s+(-?[\d.]+)\s+(.*)$", line)
        if m:
            rows.append(re.findall(r"(\S)\s+(\d+)", m.group(2)))
    m = re.search(r"baskets (\d+) cells \(swish (\d+), rim-in (\d+), bank (\d+)\); misses (\d+), of which ([\d.]+)%", out)
    baskets, swish, rim, bank, misses = (int(v) for v in m.groups()[:5])
    return {"rows": rows, "baskets": baskets, "swish": swish, "rim": rim, "bank": bank, "misses": misses,
            "share": float(m.group(6))}


def launches(sweep, spot, court):
    """(power, bend) -> (release point, launch velocity), and the ring's centre."""
    got, ring = {}, None
    for m in re.finditer(r"launch (\S+) (\S+) from (\S+) (\S+) (\S+) velocity (\S+) (\S+) (\S+) ring (\S+) (\S+) (\S+)",
                         run_sweep(sweep, spot, court, "--launch")):
        v = [float(x) for x in m.groups()]
        got[(round(v[0], 2), round(v[1], 2))] = (v[2:5], v[5:8])
        ring = v[8:11]
    return got, ring


def place(velocity, ring, height, aim):
    """The release point at `height` from which `velocity` comes down through the ring's
    height at the ring's centre plus `aim` (x, z); None if it never gets that high."""
    vx, vy, vz = velocity
    rise = ring[1] - height
    disc = vy * vy - 2 * GRAVITY * rise
    if disc < 0:
        return None
    t = (vy + math.sqrt(disc)) / GRAVITY  # the later root: on the way down
    return [ring[0] + aim[0] - vx * t, height, ring[2] + aim[1] - vz * t]


def on_court(p, ring):
    dx, dz = p[0] - ring[0], p[2] - ring[2]
    d = math.hypot(dx, dz)
    cam = (p[0] + dx / d * CAMERA_BACK, p[2] + dz / d * CAMERA_BACK)
    return (FLOOR_X[0] <= p[0] <= FLOOR_X[1] and FLOOR_Z[0] <= p[2] <= FLOOR_Z[1] and -11.5 < cam[0] < 11.5
            and -13.5 < cam[1] < 9.5)


def trial_court(base, spot, position):
    scene = {"name": "PlayMode", "include": ["court.json"]}
    if base:
        with open(base) as f:
            scene = json.load(f)
    scene.setdefault("overrides", {}).setdefault("Shooters/spot%d" % spot, {})["position"] = [round(c, 4) for c in position]
    return scene


def evaluate(sweep, spot, base, position, folder):
    fd, path = tempfile.mkstemp(suffix=".json", dir=folder)
    with os.fdopen(fd, "w") as f:
        json.dump(trial_court(base, spot, position), f)
    try:
        return parse_table(run_sweep(sweep, spot, path))
    finally:
        os.remove(path)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("sweep", help="the built court_sweep")
    ap.add_argument("--spot", type=int, required=True)
    ap.add_argument("--court", help="trial court to start from")
    ap.add_argument("--heights", default="2.45:2.9:0.05", type=frange)
    ap.add_argument("--aim", default="0.2:0.05")
    ap.add_argument("--power", type=float, nargs="*", default=list(POWERS))
    ap.add_argument("--bend", type=float, nargs="*", default=list(TOUCH_BENDS))
    ap.add_argument("--top", type=int, default=10)
    ap.add_argument("--min-baskets", type=int, default=1, help="keep places whose baskets cover this many cells")
    ap.add_argument("-j", type=int, default=8)
    ap.add_argument("--write")
    ap.add_argument("--need", default="", help="basket marks the spot must have, e.g. S for a swish")
    ap.add_argument("--check", type=float, default=0.0, help="count the neighbours this far off that sweep alike")
    a = ap.parse_args()
    reach, step = (float(v) for v in a.aim.split(":"))
    n = int(round(reach / step))
    aims = [(i * step, j * step) for i in range(-n, n + 1) for j in range(-n, n + 1)]
    throws, ring = launches(a.sweep, a.spot, a.court)
    jobs = []
    for power in a.power:
        for bend in a.bend:
            velocity = throws[(round(power, 2), round(bend, 2))][1]
            for h in a.heights:
                for aim in aims:
                    p = place(velocity, ring, h, aim)
                    if p and on_court(p, ring):
                        jobs.append(((power, bend, h, aim), p))
    print("%d places to sweep for spot %d" % (len(jobs), a.spot), file=sys.stderr)
    results = []
    with tempfile.TemporaryDirectory() as folder, concurrent.futures.ThreadPoolExecutor(a.j) as pool:
        futures = {pool.submit(evaluate, a.sweep, a.spot, a.court, p, folder): (why, p) for why, p in jobs}
        for fut in concurrent.futures.as_completed(futures):
            r = fut.result()
            have = "".join(m for row in r["rows"] for m, _ in row)
            if r["baskets"] >= a.min_baskets and all(m in have for m in a.need):
                results.append((r, *futures[fut]))
    results.sort(key=lambda x: -x[0]["share"])
    for r, (power, bend, h, aim), p in results[: a.top]:
        d = math.hypot(p[0] - ring[0], p[2] - ring[2])
        alike = ""
        if a.check > 0:
            steps = [(i, j, k) for i in (-1, 0, 1) for j in (-1, 0, 1) for k in (-1, 0, 1) if (i, j, k) != (0, 0, 0)]
            with tempfile.TemporaryDirectory() as folder, concurrent.futures.ThreadPoolExecutor(a.j) as pool:
                near = pool.map(lambda o: evaluate(a.sweep, a.spot, a.court, [c + a.check * e for c, e in zip(p, o)],
                                                   folder), steps)
                alike = "; %d of 26 neighbours alike" % sum(n["rows"] == r["rows"] for n in near)
        print("%.1f%%  aimed %+.2f %+.2f at %.2f m, aim %+.2f %+.2f: spot %.3f %.3f %.3f (%.1f m out); "
              "baskets %d (swish %d, rim-in %d, bank %d)%s" % (r["share"], power, bend, h, aim[0], aim[1], *p, d,
                                                               r["baskets"], r["swish"], r["rim"], r["bank"], alike))
        for power_row, row in zip(POWERS, r["rows"]):
            print("    %5.2f  %s" % (power_row, "  ".join("%s %4s" % cell for cell in row)))
    if a.write and results:
        with open(a.write, "w") as f:
            json.dump(trial_court(a.court, a.spot, results[0][2]), f, indent=1)
    return 0 if results else 1


if __name__ == "__main__":
    sys.exit(main())
