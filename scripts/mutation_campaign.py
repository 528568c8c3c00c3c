#!/usr/bin/env python3
"""Starts the game on many copies of the shipped content, each with one
mutation, under a sanitizer build, and sorts what happened: the content
refused at start (with its file named), the game started and played a few
frames, or a fault (a sanitizer report, a crash, a hang, an exit that is
neither). Faults fail the campaign.

  scripts/mutation_campaign.py [--build build/asan] [--runs 3000] [--seed 1] [--jobs 6]

Mutations: a number of a record or scene set to an odd value (negative,
zero, huge, fractional), a key removed, a text emptied or given a comma, a
value's type changed, a NUL put in, a file cut short or its bytes flipped
(JSON, pictures, sounds, models), a file replaced by a link out of the
folder. Prints the tallies and a closing line "N passed, N failed".
"""

import argparse
import concurrent.futures
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CONTENT = os.path.join(ROOT, "content")
ODD_NUMBERS = [-500, -1, 0, 0.5, 1e9, -1e9, 2147483647, -2147483648, 3.0e38, 1e-30]
ODD_TEXTS = ["", "a,b", "x" * 5000, "Default", "\u00e9\u00e8", "../../etc/passwd", "mailto:x@y?cc=z"]


def values(node, path=()):
    """Every (path, value) of a JSON tree, containers included."""
    yield path, node
    if isinstance(node, dict):
        for k, v in node.items():
            yield from values(v, path + (k,))
    elif isinstance(node, list):
        for i, v in enumerate(node):
            yield from values(v, path + (i,))


def at(node, path):
    for p in path:
        node = node[p]
    return node


def mutate_json(text, rng):
    doc = json.loads(text)
    spots = [(p, v) for p, v in values(doc) if p]
    if not spots:
        return None, "empty"
    path, value = rng.choice(spots)
    parent = at(doc, path[:-1])
    key = path[-1]
    kind = rng.randrange(4)
    if kind == 0 and isinstance(value, (int, float)) and not isinstance(value, bool):
        parent[key] = rng.choice(ODD_NUMBERS)
        what = "odd number"
    elif kind == 1 and isinstance(value, str):
        parent[key] = rng.choice(ODD_TEXTS)
        what = "odd text"
    elif kind == 2:
        if isinstance(parent, dict):
            del parent[key]
        else:
            parent.pop(key)
        what = "removed"
    else:
        parent[key] = rng.choice([None, True, "text", 7, [], {}])
        what = "type changed"
    return json.dumps(doc, indent=1), what


def mutate_bytes(data, rng):
    data = bytearray(data)
    kind = rng.randrange(3)
    if kind == 0 and data:
        return bytes(data[: rng.randrange(len(data))]), "cut short"
    if kind == 1 and data:
        for _ in range(rng.randrange(1, 16)):
            data[rng.randrange(len(data))] = rng.randrange(256)
        return bytes(data), "bytes flipped"
    spot = rng.randrange(len(data) + 1)
    return bytes(data[:spot]) + b"\0" + bytes(data[spot:]), "NUL put in"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(ROOT, "build/asan"))
    parser.add_argument("--runs", type=int, default=3000)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--jobs", type=int, default=6)
    options = parser.parse_args()
    game = os.path.join(options.build, "app/slicefield")
    env = dict(os.environ, ASAN_OPTIONS="detect_leaks=1:halt_on_error=1",
               UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1")
    work = tempfile.mkdtemp(prefix="mutation-campaign-")
    outside = os.path.join(work, "outside.txt")
    with open(outside, "w") as f:
        f.write("Secret: nothing of this may be shown\n")
    files = sorted(os.path.relpath(os.path.join(d, n), CONTENT) for d, _, ns in os.walk(CONTENT) for n in ns
                   if not n.endswith(".md"))

    def trial(index):
        rng = random.Random(options.seed * 1000003 + index)
        folder = os.path.join(work, f"c{index}")
        shutil.copytree(CONTENT, folder, copy_function=os.link)
        name = rng.choice(files)
        target = os.path.join(folder, name)
        with open(target, "rb") as f:
            data = f.read()
        os.remove(target)  # a new file, not a write through the shared link
        if rng.randrange(20) == 0:
            os.symlink(outside, target)
            what = "link out of the folder"
        elif name.endswith(".json") and rng.randrange(3) != 0:
            text, what = mutate_json(data.decode("utf-8"), rng)
            with open(target, "w") as f:
                f.write(text if text is not None else data.decode("utf-8"))
        else:
            mutated, what = mutate_bytes(data, rng)
            with open(target, "wb") as f:
                f.write(mutated)
        try:
            result = subprocess.run([game, "--headless", "--frames", "30", "--content", folder, "--save-dir",
                                     folder + "-saves"], env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                    timeout=120)
            output = result.stdout.decode("utf-8", "replace")
            code = result.returncode
        except subprocess.TimeoutExpired:
            output, code = "", "hang"
        sanitizer = any(s in output for s in ("ERROR: AddressSanitizer", "runtime error:", "ERROR: LeakSanitizer"))
        if sanitizer:
            outcome = "sanitizer report"
        elif code == 0:
            outcome = "started"
        elif code == 1 and "was refused (see the log above)" in output:
            outcome = "refused"
        else:
            outcome = f"fault (exit {code})"
        if "Secret" in output:
            outcome = "echoed a refused file"
        shutil.rmtree(folder, ignore_errors=True)
        shutil.rmtree(folder + "-saves", ignore_errors=True)
        return name, what, outcome, output

    tally = {}
    failed = 0
    with concurrent.futures.ThreadPoolExecutor(options.jobs) as pool:
        for name, what, outcome, output in pool.map(trial, range(options.runs)):
            tally[outcome] = tally.get(outcome, 0) + 1
            if outcome not in ("started", "refused"):
                failed += 1
                print(f"FAIL {name} ({what}): {outcome}\n{output[-2000:]}")
    shutil.rmtree(work, ignore_errors=True)
    for outcome, count in sorted(tally.items()):
        print(f"{outcome}: {count}")
    print(f"{options.runs - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
