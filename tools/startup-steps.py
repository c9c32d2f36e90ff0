#!/usr/bin/env python3
"""Medians of the start-up steps that `tovara --verbose` prints ("start-up: NAME  N ms  at T ms").

usage: startup-steps.py WORK RUNS [TARGET_MS]
Reads WORK/run-1 .. WORK/run-RUNS and prints each step's own time and the time it was reached.
With TARGET_MS, also says whether the home scene's first frame came in time, and exits 1 if not.
"""
import re
import statistics
import sys

work, runs = sys.argv[1], int(sys.argv[2])
target = float(sys.argv[3]) if len(sys.argv) > 3 else None
steps, order = {}, []
for i in range(1, runs + 1):
    for line in open(f"{work}/run-{i}"):
        m = re.match(r"start-up: (.+?)\s+(-?[\d.]+) ms(?:\s+at\s+([\d.]+) ms)?", line)
        if not m:
            continue
        name = m.group(1)
        if name not in steps:
            steps[name] = ([], [])
            order.append(name)
        steps[name][0].append(float(m.group(2)))
        if m.group(3):
            steps[name][1].append(float(m.group(3)))
print(f"  {'step':34s} {'own ms':>8s} {'at ms':>8s}")
for name in order:
    own, at = steps[name]
    tail = f" {statistics.median(at):8.1f}" if at else ""
    print(f"  {name:34s} {statistics.median(own):8.1f}{tail}")
if target is not None:
    spread = steps["first frame of HomeScene"][1]
    home = statistics.median(spread)
    print(f"home scene's first frame: {home:.1f} ms (runs {min(spread):.1f} .. {max(spread):.1f}), "
          f"target {target:.0f} ms: " + ("met" if home < target else "MISSED"))
    sys.exit(0 if home < target else 1)
