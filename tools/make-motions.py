#!/usr/bin/env python3
"""Writes the motions of the level objects into their data files (assets/levels/objects/*.json).

Objects of the first two blocks hold still. From the third block on they move while the player
aims, more the later the block: faster, farther, and with more kinds of motion (a sway, a bob,
a rocking, a figure, a slow spin, a circle; later an alternative picked at random each time the
object is shown, on top of a rotation). The Fire-mode pool moves by band in the same way, from
band 2 on. Each motion is sized so that the object stays inside the play area for every
position and angle it can reach; a motion that does not fit is made smaller, or a spin becomes
a rocking.

    tools/make-motions.py [--list tools/art/levels.txt] [--objects assets/levels/objects] [--check]

With --check nothing is written; the run fails when a file's motions differ from what it would
write (used to see that the committed data is current).
"""

import argparse
import json
import math
import os
import runpy
import sys
import types

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Where the object rests (the in-game holder) and the part of the screen it must stay in, in
# world units: the reference portrait screen is 10 units tall; 2.5 either side fits phones up to
# 9:18, and the top edge stays below the star bar.
HOLDER = (0.0, 0.3)
AREA = {"left": -2.5, "right": 2.5, "bottom": -3.3, "top": 2.75}
# Fastest any point of an object may travel, in units per second at the normal speed (the Fire
# mode plays up to a quarter faster): beyond it the line drawn across it lags behind too much.
MAX_POINT_SPEED = 3.0

# One row per tier of movement. Normal block b moves with tier b - 1 (blocks 0 and 1: none);
# Fire-mode band m with tier m - 1 (bands 0 and 1: none).
#   speed   rad/s of the swinging motions (sway, bob, figure) and of the rocking
#   reach   units a swinging motion travels from the centre
#   rock    degrees either side of the rocking
#   spin    turns per second of a spin; circle: turns per second and radius
#   kinds   the motions its levels take turns with
TIERS = {
    1: dict(speed=1.0, reach=0.35, rock=10, spin=0.0, circle=(0.0, 0.0), kinds=["sway", "rock"]),
    2: dict(speed=1.15, reach=0.45, rock=14, spin=0.0, circle=(0.0, 0.0), kinds=["sway", "bob", "rock", "sway+rock"]),
    3: dict(speed=1.3, reach=0.55, rock=18, spin=0.08, circle=(0.0, 0.0),
            kinds=["figure", "sway+rock", "spin", "bob+rock", "sway"]),
    4: dict(speed=1.45, reach=0.65, rock=22, spin=0.11, circle=(0.12, 0.45),
            kinds=["circle", "figure+rock", "sway+spin", "bob+rock", "circle+rock"]),
    5: dict(speed=1.6, reach=0.75, rock=26, spin=0.14, circle=(0.15, 0.5),
            kinds=["any+rock", "figure+spin", "circle+rock", "any+spin"]),
    6: dict(speed=1.75, reach=0.85, rock=30, spin=0.17, circle=(0.18, 0.55),
            kinds=["any+rock", "any+spin", "circle+spin", "figure+rock"]),
    7: dict(speed=1.9, reach=0.9, rock=34, spin=0.2, circle=(0.2, 0.6), kinds=["any+spin", "any+rock", "circle+spin"]),
}

DIGITS = 3


def load_catalogue_module():
    # The catalogue maker's file name has a dash, so it is loaded by path.
    path = os.path.join(ROOT, "tools", "make-catalogue.py")
    return types.SimpleNamespace(**runpy.run_path(path, run_name="make_catalogue"))


def r(v):
    v = round(v, DIGITS)
    return 0.0 if v == 0 else v


def position_motion(kind, t, step):
    """One position motion of the tier, `step` in 0..1 raising it a little within its block."""
    speed = t["speed"] * (0.9 + 0.2 * step)
    reach = t["reach"]
    if kind == "sway":
        return {"type": "mov", "dir": [reach, 0.0], "speed": r(speed), "randomDir": True}
    if kind == "bob":
        return {"type": "mov", "dir": [0.0, reach * 0.8], "speed": r(speed), "randomDir": True}
    if kind == "figure":
        return {"type": "sin", "dir": [reach, reach * 0.6], "speed": [r(speed), r(speed * 2)], "randomDir": True}
    if kind == "circle":
        turns, radius = t["circle"]
        return {"type": "circle", "speed": r(turns * (0.9 + 0.2 * step)), "radius": radius}
    raise ValueError(kind)


def rotation_motion(kind, t, step):
    if kind == "rock":
        return {"type": "rotLimit", "angle": [0.0, float(t["rock"])], "speed": r(t["speed"] * 1.2 * (0.9 + 0.2 * step)),
                "randomDir": True}
    if kind == "spin":
        return {"type": "rot", "speed": r(t["spin"] * (0.9 + 0.2 * step)), "randomDir": True}
    raise ValueError(kind)


def motions_for(tier, index, count):
    """The motions of the index-th object (of count) moving with the given tier."""
    t = TIERS[tier]
    step = index / max(1, count - 1)
    kind = t["kinds"][index % len(t["kinds"])]
    out = []
    for part in kind.split("+"):
        if part == "any":
            # Alternatives: one of them is picked each time the object is shown.
            for alt in ("sway", "bob", "figure"):
                m = position_motion(alt, t, step)
                m["group"] = 1
                out.append(m)
        elif part in ("rock", "spin"):
            out.append(rotation_motion(part, t, step))
        else:
            out.append(position_motion(part, t, step))
    return out


# --- Fitting -------------------------------------------------------------------------------

def position_samples(m):
    if m["type"] == "mov":
        dx, dy = m["dir"]
        return [(dx * s, dy * s) for s in (k / 8 - 1 for k in range(17))]
    if m["type"] == "sin":
        dx, dy = m["dir"]
        return [(dx * a, dy * b) for a in (-1, -0.5, 0, 0.5, 1) for b in (-1, -0.5, 0, 0.5, 1)]
    if m["type"] == "circle":
        rad = m["radius"]
        return [(rad * math.cos(a * math.pi / 18), rad * math.sin(a * math.pi / 18)) for a in range(36)]
    return [(0.0, 0.0)]


def angle_samples(m):
    if m["type"] == "rot":
        return [float(a) for a in range(0, 360, 5)]
    if m["type"] == "rotLimit":
        c, amp = m["angle"]
        return [c + amp * k / 8 for k in range(-8, 9)]
    return [0.0]


def fits(outline, motions):
    """Every reachable pose keeps the outline inside the play area (conservatively sampled)."""
    positions = [(0.0, 0.0)]
    angles = [0.0]
    for m in motions:
        if m["type"] in ("mov", "sin", "circle"):
            positions = positions + position_samples(m)  # alternatives: any one of them may run
        else:
            angles = angle_samples(m)
    for a in angles:
        c, s = math.cos(math.radians(a)), math.sin(math.radians(a))
        turned = [(x * c - y * s, x * s + y * c) for x, y in outline]
        x0 = min(p[0] for p in turned)
        x1 = max(p[0] for p in turned)
        y0 = min(p[1] for p in turned)
        y1 = max(p[1] for p in turned)
        for px, py in positions:
            ox, oy = HOLDER[0] + px, HOLDER[1] + py
            if (ox + x0 < AREA["left"] or ox + x1 > AREA["right"] or oy + y0 < AREA["bottom"] or
                    oy + y1 > AREA["top"]):
                return False
    return True


def shrink(motions, k):
    """The same motions with every reach and rocking scaled by k."""
    out = []
    for m in motions:
        m = dict(m)
        if m["type"] in ("mov", "sin"):
            m["dir"] = [r(v * k) for v in m["dir"]]
        elif m["type"] == "circle":
            m["radius"] = r(m["radius"] * k)
        elif m["type"] == "rotLimit":
            m["angle"] = [m["angle"][0], r(m["angle"][1] * k)]
        out.append(m)
    return out


def peak_point_speed(outline, motions):
    """An upper bound of how fast a point of the object moves: the fastest position motion (only
    one of a group of alternatives runs) plus the rotation's speed at the farthest point."""
    far = max(math.hypot(x, y) for x, y in outline)
    move = turn = 0.0
    for m in motions:
        if m["type"] == "mov":
            move = max(move, math.hypot(*m["dir"]) * abs(m["speed"]))
        elif m["type"] == "sin":
            move = max(move, math.hypot(m["dir"][0] * m["speed"][0], m["dir"][1] * m["speed"][1]))
        elif m["type"] == "circle":
            move = max(move, 2 * math.pi * m["radius"] * abs(m["speed"]))
        elif m["type"] == "rot":
            turn = 2 * math.pi * abs(m["speed"]) * far
        elif m["type"] == "rotLimit":
            turn = math.radians(m["angle"][1]) * abs(m["speed"]) * far
    return move + turn


def slow(motions, k):
    """The same motions with every speed scaled by k."""
    out = []
    for m in motions:
        m = dict(m)
        m["speed"] = [r(v * k) for v in m["speed"]] if isinstance(m["speed"], list) else r(m["speed"] * k)
        out.append(m)
    return out


def fit(name, outline, motions, tier):
    for k in (1.0, 0.9, 0.8, 0.7, 0.6, 0.5, 0.4):
        candidate = shrink(motions, k)
        if fits(outline, candidate):
            peak = peak_point_speed(outline, candidate)
            if peak > MAX_POINT_SPEED:
                candidate = slow(candidate, MAX_POINT_SPEED / peak * 0.98)  # room for the rounding
            return candidate
    # A long object cannot spin here: it rocks instead.
    if any(m["type"] == "rot" for m in motions):
        rocking = [rotation_motion("rock", TIERS[tier], 0.5) if m["type"] == "rot" else m for m in motions]
        return fit(name, outline, rocking, tier)
    raise ValueError(f"{name}: no motion of tier {tier} keeps it inside the play area")


# --- Files ---------------------------------------------------------------------------------

MOTIONS_KEY = ',\n "motions":'


def render(motions):
    return json.dumps(motions, separators=(",", ":"))


def with_motions(text, motions):
    """The file text with its "motions" key (always the last one) replaced, added or removed."""
    end = text.rstrip().rfind("}")
    at = text.find(MOTIONS_KEY)
    if at >= 0:
        json.loads(text[at + len(MOTIONS_KEY):end])  # ValueError when another key follows it
        text = text[:at] + text[end:]
        end = at
    if not motions:
        return text
    return text[:end] + MOTIONS_KEY + render(motions) + text[end:]


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--list", default=os.path.join(ROOT, "tools", "art", "levels.txt"))
    ap.add_argument("--objects", default=os.path.join(ROOT, "assets", "levels", "objects"))
    ap.add_argument("--check", action="store_true")
    args = ap.parse_args()
    cat = load_catalogue_module()
    try:
        with open(args.list, encoding="utf-8") as f:
            blocks, specials, fire = cat.parse_list(f.read())
    except (OSError, cat.ListError) as e:
        print(f"make-motions: {args.list}: {e}", file=sys.stderr)
        return 1

    plan = []  # (name, tier or 0, index, count)
    for b, (_, names) in enumerate(blocks):
        for i, name in enumerate(names):
            plan.append((name, b - 1 if b >= 2 else 0, i, len(names)))
    for _, _, names in specials:
        plan += [(name, 0, i, len(names)) for i, name in enumerate(names)]
    by_band = {}
    for band, name in fire:
        by_band.setdefault(band, []).append(name)
    for band, names in by_band.items():
        tier = min(band - 1, max(TIERS)) if band >= 2 else 0
        plan += [(name, tier, i, len(names)) for i, name in enumerate(names)]

    changed, failed, moving = 0, 0, 0
    for name, tier, index, count in plan:
        path = os.path.join(args.objects, name + ".json")
        try:
            with open(path, encoding="utf-8") as f:
                text = f.read()
            data = json.loads(text)
            outline = [tuple(p) for p in data["outline"]]
            motions = fit(name, outline, motions_for(tier, index, count), tier) if tier else []
        except FileNotFoundError:
            print(f"make-motions: {name}: no level data yet, skipped", file=sys.stderr)
            continue
        except (OSError, ValueError, KeyError, TypeError) as e:
            print(f"make-motions: {name}: {e}", file=sys.stderr)
            failed += 1
            continue
        moving += bool(motions)
        out = with_motions(text, motions)
        if out == text:
            continue
        changed += 1
        if args.check:
            print(f"make-motions: {name}: motions are not current", file=sys.stderr)
            continue
        tmp = path + ".tmp"
        with open(tmp, "w", encoding="utf-8") as f:
            f.write(out)
        os.replace(tmp, path)
    verb = "differ" if args.check else "rewritten"
    print(f"make-motions: {moving} of {len(plan)} objects move; {changed} files {verb}, {failed} failed")
    return 1 if failed or (args.check and changed) else 0


if __name__ == "__main__":
    sys.exit(main())
