#!/usr/bin/env python3
"""Kills the game (and the store's test driver) many times while it saves, and
checks every store left behind, as a pulled plug would leave it.

Each run kills at a random I/O call on the store (the crash test's preloaded
library picks it), at a random moment of wall time, or twice in a row on the
same folder. After each, the folder's store must pass SQLite's integrity
check, hold the whole state from before the save or the whole state after it
(or, where the run starts from no store or deletes its folder, nothing or
what the run leaves of an empty folder, killed anywhere or not), leave
no draft and nothing set aside, and open in the game without a warning.

  scripts/kill_campaign.py [--build build/release] [--runs 3000] [--seed 1] [--jobs 6]

Prints one line per scenario and a closing line "N passed, N failed".
"""

import argparse
import concurrent.futures
import json
import os
import random
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SHOP_INPUT = "\n".join(
    json.dumps(e)
    for e in [
        {"t": 0.5, "type": "press", "x": 336, "y": 672},
        {"t": 0.6, "type": "release", "x": 336, "y": 672},
        {"t": 1.0, "type": "press", "x": 448, "y": 287},
        {"t": 1.1, "type": "release", "x": 448, "y": 287},
    ]
) + "\n"


def entries(folder):
    """The store's entries in key order, or None when its file is not sound."""
    path = os.path.join(folder, "progress.sqlite")
    if not os.path.exists(path):
        return ()
    with tempfile.TemporaryDirectory() as scratch:
        for suffix in ("", "-wal"):
            if os.path.exists(path + suffix):
                shutil.copy(path + suffix, os.path.join(scratch, "progress.sqlite" + suffix))
        db = sqlite3.connect(os.path.join(scratch, "progress.sqlite"))
        try:
            if db.execute("PRAGMA integrity_check").fetchone()[0] != "ok":
                return None
            tables = db.execute("SELECT count(*) FROM sqlite_schema WHERE name = 'entries'").fetchone()[0]
            if tables == 0:
                return ()
            return tuple(db.execute("SELECT key, int_value, text_value FROM entries ORDER BY key").fetchall())
        except sqlite3.DatabaseError:
            return None
        finally:
            db.close()


class Scenario:
    def __init__(self, name, command, prepare, may_be_empty):
        self.name, self.command, self.prepare, self.may_be_empty = name, command, prepare, may_be_empty

    def args(self, folder):
        return [folder if a == "SAVE_DIR" else a for a in self.command]


def run(args, env, kill_after=None):
    started = time.monotonic()
    process = subprocess.Popen(args, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        process.wait(timeout=kill_after if kill_after is not None else 120)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
    return process.returncode, time.monotonic() - started


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(ROOT, "build/release"))
    parser.add_argument("--runs", type=int, default=3000)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--jobs", type=int, default=6)
    options = parser.parse_args()
    game = os.path.join(options.build, "app/slicefield")
    action = os.path.join(options.build, "tests/store_action")
    preload = os.path.join(options.build, "tests/libstore_kill_preload.so")
    base_env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy",
                    ASAN_OPTIONS="verify_asan_link_order=0:detect_leaks=0")
    work = tempfile.mkdtemp(prefix="kill-campaign-")
    shop = os.path.join(work, "shop.jsonl")
    with open(shop, "w") as f:
        f.write(SHOP_INPUT)

    def first_run(folder):
        subprocess.run([game, "--headless", "--frames", "5", "--save-dir", folder], env=base_env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)

    def rich(folder):
        first_run(folder)
        db = sqlite3.connect(os.path.join(folder, "progress.sqlite"))
        db.execute("UPDATE entries SET int_value = 1000 WHERE key = 'Stars'")
        db.commit()
        db.close()

    def prepared(folder):
        subprocess.run([action, folder, "prepare"], env=base_env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, check=True)

    scenarios = [
        Scenario("level", [game, "--headless", "--autoplay", "--level", "1", "--seconds", "60", "--seed", "3",
                           "--save-dir", "SAVE_DIR"], first_run, False),
        Scenario("shop", [game, "--headless", "--seconds", "1.5", "--input", shop, "--save-dir", "SAVE_DIR"], rich,
                 False),
        Scenario("first-run", [game, "--headless", "--frames", "5", "--save-dir", "SAVE_DIR"], lambda f: None, True),
        Scenario("remake", [action, "SAVE_DIR", "remake"], prepared, True),
        Scenario("purchase", [action, "SAVE_DIR", "purchase"], prepared, False),
        Scenario("level-end", [action, "SAVE_DIR", "level-end"], prepared, False),
    ]

    # The state before and after each scenario, its calls and its length.
    for s in scenarios:
        s.before_dir = os.path.join(work, s.name + "-before")
        os.makedirs(s.before_dir)
        s.prepare(s.before_dir)
        s.old = entries(s.before_dir)
        after = os.path.join(work, s.name + "-after")
        shutil.copytree(s.before_dir, after)
        log = os.path.join(work, s.name + ".calls")
        code, s.seconds = run(s.args(after), dict(base_env, LD_PRELOAD=preload, STORE_KILL_LOG=log))
        if code != 0:
            sys.exit(f"{s.name}: the unkilled run failed ({code})")
        s.new = entries(after)
        with open(log) as f:
            s.calls = sum(1 for _ in f)
        # A kill that leaves no store makes the next run a first run: what
        # that run leaves, unkilled or killed anywhere, is whole too.
        s.from_empty = set()
        if s.may_be_empty:
            empty = os.path.join(work, s.name + "-from-empty")
            empty_log = empty + ".calls"
            os.makedirs(empty)
            run(s.args(empty), dict(base_env, LD_PRELOAD=preload, STORE_KILL_LOG=empty_log))
            s.from_empty.add(entries(empty))
            with open(empty_log) as f:
                empty_calls = sum(1 for _ in f)
            for point in range(2 * empty_calls):
                shutil.rmtree(empty, ignore_errors=True)
                os.makedirs(empty)
                run(s.args(empty), dict(base_env, LD_PRELOAD=preload, STORE_KILL_AT=str(point)))
                s.from_empty.add(entries(empty))
            s.from_empty.discard(None)

    def trial(index):
        rng = random.Random(options.seed * 1000003 + index)
        s = scenarios[index % len(scenarios)]
        mode = ("point", "moment", "twice")[rng.randrange(3)]
        folder = os.path.join(work, f"t{index}")
        shutil.copytree(s.before_dir, folder)
        kills = 2 if mode == "twice" else 1
        for _ in range(kills):
            if mode == "moment":
                run(s.args(folder), base_env, kill_after=rng.uniform(0, s.seconds * 1.2))
            else:
                env = dict(base_env, LD_PRELOAD=preload, STORE_KILL_AT=str(rng.randrange(2 * s.calls)))
                run(s.args(folder), env)
        state = entries(folder)
        problems = []
        allowed = [s.old, s.new] + ([()] + list(s.from_empty) if s.may_be_empty else [])
        if state is None:
            problems.append("the store fails its integrity check")
        elif state not in allowed:
            problems.append(f"mixed state: {state}")
        if os.path.isdir(folder):
            left = [n for n in os.listdir(folder) if ".damaged-" in n or ".replaced-" in n]
            if left:
                problems.append(f"set aside: {left}")
        # Opened by the game: no warning, no error (a copy, so the check changes nothing).
        copy = folder + "-open"
        if os.path.isdir(folder):
            shutil.copytree(folder, copy)
        opened = subprocess.run([game, "--headless", "--frames", "1", "--save-dir", copy], env=base_env,
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        said = [l for l in opened.stdout.splitlines() if l.startswith("[warning]") or l.startswith("[error]")]
        if opened.returncode != 0 or said:
            problems.append(f"the next start says: {said} (exit {opened.returncode})")
        if os.path.isdir(copy) and any(n.endswith(".new") for n in os.listdir(copy)):
            problems.append("a draft is left")
        shutil.rmtree(folder, ignore_errors=True)
        shutil.rmtree(copy, ignore_errors=True)
        return s.name, mode, problems

    counts = {}
    failed = 0
    with concurrent.futures.ThreadPoolExecutor(options.jobs) as pool:
        for name, mode, problems in pool.map(trial, range(options.runs)):
            key = (name, mode)
            counts.setdefault(key, [0, 0])[1 if problems else 0] += 1
            if problems:
                failed += 1
                print(f"FAIL {name} {mode}: {'; '.join(problems)}")
    for s in scenarios:
        modes = ", ".join(f"{m} {counts.get((s.name, m), [0, 0])[0]}/{sum(counts.get((s.name, m), [0, 0]))}"
                          for m in ("point", "moment", "twice"))
        print(f"{s.name}: {s.calls} store calls; sound after kill by {modes}")
    shutil.rmtree(work, ignore_errors=True)
    print(f"{options.runs - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
