#!/usr/bin/env python3
"""Writes the level catalogue (assets/levels/catalogue.json) from the art choice list.

The choice list (tools/art/levels.txt) says which object fills each level of the normal blocks,
the special blocks and the Fire-mode pool with its bands; the unlock conditions are authored
here, below. Levels whose art is not traced yet are listed anyway: the content layer skips a
missing level data file with a log line.

    tools/make-catalogue.py [--list tools/art/levels.txt] [--out assets/levels/catalogue.json]
"""

import argparse
import json
import os
import sys

LEVELS_PER_BLOCK = 16

# Normal block b opens when its condition holds (and the block before it is finished). Block 0
# is open from the start. Each asks a little more than the one before.
BLOCK_CONDITIONS = [
    {"name": "GROCERIES"},
    {"name": "FAVOURITE FOOD", "star": 20},
    {"name": "MYSTICAL BEASTS", "star": 45},
    {"name": "CLOTHES", "consecutiveDays": 1},
    {"name": "NATURE", "star": 90, "crown": 10},
    {"name": "FUNNY ANIMALS", "playGames": 120},
    {"name": "WINTER WONDER", "star": 150, "crown": 30},
    {"name": "HOUSEHOLD", "star": 180, "crown": 50},
]

FIRE_MODE_CONDITION = {"name": "Endless Challenge", "star": 24}

# Special blocks by id.
SPECIAL_CONDITIONS = {
    0: {"name": "SWEET TREATS", "star": 16},
    1: {"name": "SPORTS DAY", "fireModeScore": 15},
    2: {"name": "SPACE TRIP", "star": 70, "crown": 12},
}


class ListError(Exception):
    pass


def parse_list(text):
    """Blocks [(title, [names])], specials [(id, title, [names])], fire [(band, name)]."""
    blocks, specials, fire = [], [], []
    section = None
    names = set()
    for number, raw in enumerate(text.splitlines(), 1):
        line = raw.split("#", 1)[0].strip()
        if not line:
            continue
        words = line.split()
        where = f"line {number}"
        if words[0] == "block":
            if len(words) < 2:
                raise ListError(f"{where}: a block needs a title")
            blocks.append((" ".join(words[1:]), []))
            section = blocks[-1][1]
            continue
        if words[0] == "special":
            if len(words) < 3 or not words[1].isdigit():
                raise ListError(f"{where}: expected: special <id> <title>")
            specials.append((int(words[1]), " ".join(words[2:]), []))
            section = specials[-1][2]
            continue
        if words[0] == "fire":
            section = fire
            continue
        if section is None:
            raise ListError(f"{where}: '{words[0]}' comes before any 'block', 'special' or 'fire' line")
        if section is fire:
            if len(words) != 3 or not words[0].isdigit():
                raise ListError(f"{where}: expected: <band> <object name> <emoji name>")
            entry, name = (int(words[0]), words[1]), words[1]
        else:
            if len(words) != 2:
                raise ListError(f"{where}: expected: <object name> <emoji name>")
            entry, name = words[0], words[0]
        if name in names:
            raise ListError(f"{where}: object name '{name}' is used twice")
        names.add(name)
        section.append(entry)
    for title, levels in blocks:
        if len(levels) != LEVELS_PER_BLOCK:
            raise ListError(f"block '{title}' has {len(levels)} levels; a block holds {LEVELS_PER_BLOCK}")
    return blocks, specials, fire


def build(blocks, specials, fire):
    if len(blocks) != len(BLOCK_CONDITIONS):
        raise ListError(f"the list has {len(blocks)} blocks but {len(BLOCK_CONDITIONS)} block conditions are written here")
    for (title, _), cond in zip(blocks, BLOCK_CONDITIONS):
        if title != cond["name"]:
            raise ListError(f"block '{title}' meets the condition written for '{cond['name']}'")
    levels = []
    for b, (_, names) in enumerate(blocks):
        for i, name in enumerate(names):
            levels.append({"id": b * LEVELS_PER_BLOCK + i, "object": name})
    groups = []
    for gid, title, names in specials:
        if gid not in SPECIAL_CONDITIONS:
            raise ListError(f"special block {gid} '{title}' has no condition written here")
        groups.append({
            "name": title,
            "id": gid,
            "condition": SPECIAL_CONDITIONS[gid],
            "levels": [{"id": i, "special": True, "blockIDOverride": gid, "object": n} for i, n in enumerate(names)],
        })
    pool = [{"id": i, "object": name, "endlessDiff": band} for i, (band, name) in enumerate(fire)]
    return {
        "levels": levels,
        "fireMode": pool,
        "blockConditions": BLOCK_CONDITIONS,
        "fireModeCondition": FIRE_MODE_CONDITION,
        "specials": groups,
    }


def render(cat):
    """One entry a line, so the file stays readable and its diffs small."""
    one = lambda v: json.dumps(v, ensure_ascii=False, separators=(", ", ": "))
    def rows(items, indent):
        pad = " " * indent
        return "[\n" + ",\n".join(pad + one(x) for x in items) + "\n" + " " * (indent - 2) + "]"
    parts = [
        '  "levels": ' + rows(cat["levels"], 4),
        '  "fireMode": ' + rows(cat["fireMode"], 4),
        '  "blockConditions": ' + rows(cat["blockConditions"], 4),
        '  "fireModeCondition": ' + one(cat["fireModeCondition"]),
    ]
    groups = []
    for g in cat["specials"]:
        groups.append("    {\"name\": " + one(g["name"]) + ", \"id\": " + one(g["id"]) + ", \"condition\": " +
                      one(g["condition"]) + ",\n     \"levels\": " + rows(g["levels"], 7) + "}")
    parts.append('  "specials": [\n' + ",\n".join(groups) + "\n  ]")
    return "{\n" + ",\n".join(parts) + "\n}\n"


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--list", default=os.path.join(root, "tools", "art", "levels.txt"))
    ap.add_argument("--out", default=os.path.join(root, "assets", "levels", "catalogue.json"))
    args = ap.parse_args()
    try:
        with open(args.list, encoding="utf-8") as f:
            cat = build(*parse_list(f.read()))
    except OSError as e:
        print(f"make-catalogue: cannot read {args.list}: {e.strerror}", file=sys.stderr)
        return 1
    except ListError as e:
        print(f"make-catalogue: {args.list}: {e}", file=sys.stderr)
        return 1
    text = render(cat)
    json.loads(text)  # the hand-made layout must stay valid JSON
    tmp = args.out + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(tmp, args.out)
    objects = os.path.join(os.path.dirname(args.out), "objects")
    names = [e["object"] for e in cat["levels"] + cat["fireMode"]] + [e["object"] for g in cat["specials"] for e in g["levels"]]
    missing = [n for n in names if not os.path.exists(os.path.join(objects, n + ".json"))]
    print(f"make-catalogue: {len(cat['levels'])} levels, {len(cat['specials'])} special blocks, "
          f"{len(cat['fireMode'])} Fire-mode objects; {len(missing)} without level data yet")
    return 0


if __name__ == "__main__":
    sys.exit(main())
