"""Medians of the runs bench/compare.sh wrote: per benchmark, CPU time (wall time for those
measured in real time) and rate counters of the base and of this tree, with the speed-up (base
time / this time)."""
import json
import pathlib
import statistics
import sys
from collections import defaultdict

folder = pathlib.Path(sys.argv[1])
values = defaultdict(lambda: defaultdict(list))  # (target, name) -> key -> [runs]
order = []

for path in sorted(folder.glob("*.json")):
    side, target, _ = path.stem.split("-")
    for entry in json.loads(path.read_text()).get("benchmarks", []):
        if entry.get("run_type", "iteration") != "iteration" or entry.get("error_occurred"):
            continue
        name = (target, entry["name"])
        if name not in order:
            order.append(name)
        # Benchmarks measured in wall time (their work runs on other threads too) compare that.
        wall = entry["name"].endswith("/real_time")
        values[name][(side, "cpu")].append(entry["real_time" if wall else "cpu_time"])
        values[name]["unit"] = [entry["time_unit"]]
        for counter in ("realtime", "copies", "notes"):
            if counter in entry:
                values[name][(side, counter)].append(entry[counter])


def median(name, key):
    runs = values[name].get(key)
    return statistics.median(runs) if runs else None


def show(value, scale=1.0, digits=1):
    return "-" if value is None else f"{value / scale:.{digits}f}"


print(f"{'benchmark':58} {'unit':>4} {'base cpu':>10} {'this cpu':>10} {'speed-up':>8}"
      f" {'rt base':>8} {'rt this':>8} {'Mcopy/s base':>12} {'Mcopy/s this':>12}")
for name in order:
    base, this = median(name, ("base", "cpu")), median(name, ("this", "cpu"))
    speed = base / this if base and this else None
    print(f"{name[0] + ':' + name[1]:58} {values[name]['unit'][0]:>4} {show(base, digits=2):>10}"
          f" {show(this, digits=2):>10} {show(speed, digits=2):>8}"
          f" {show(median(name, ('base', 'realtime'))):>8} {show(median(name, ('this', 'realtime'))):>8}"
          f" {show(median(name, ('base', 'copies')), 1e6):>12} {show(median(name, ('this', 'copies')), 1e6):>12}")
