#!/usr/bin/env python3
"""Times the end of a game run: from the moment its last log line ("Stopped
after N frames", written after the last frame and the last save) reaches the
pipe to the moment the process is gone (reaped), over several runs.

    SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \\
      bench/exit_time.py -n 9 -- build/release/app/slicefield --frames 30 --save-dir {saves}

"{saves}" in the command becomes a fresh folder for each run. With --vs, a
second command (one string, split as a shell splits words) runs in turn with
the first, A B A B ..., so that both see the same machine; each gets its own
median.
"""
import argparse
import os
import shlex
import statistics
import subprocess
import sys
import tempfile
import time


def one_run(cmd, marker):
    proc = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    marked = None
    for line in proc.stderr:
        if marker in line.decode(errors="replace"):
            marked = time.monotonic()
    _, status, _ = os.wait4(proc.pid, 0)
    ended = time.monotonic()
    code = os.waitstatus_to_exitcode(status)
    if marked is None:
        sys.exit(f"no '{marker}' line in the log of {shlex.join(cmd)} (status {code})")
    return (ended - marked) * 1000.0, code


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("-n", type=int, default=9, help="counted runs of each command (default 9)")
    parser.add_argument("--warmup", type=int, default=1, help="runs of each command not counted, first (default 1)")
    parser.add_argument("--marker", default="Stopped after", help="text of the last log line of a run")
    parser.add_argument("--vs", help="a second command, run in turn with the first")
    parser.add_argument("command", nargs=argparse.REMAINDER, help="-- the game and its flags")
    args = parser.parse_args()
    command = args.command[1:] if args.command[:1] == ["--"] else args.command
    if not command:
        parser.error("give the command to time after --")
    commands = {"A": command}
    if args.vs:
        commands["B"] = shlex.split(args.vs)

    times = {name: [] for name in commands}
    with tempfile.TemporaryDirectory() as scratch:
        for run in range(args.warmup + args.n):
            for name, cmd in commands.items():
                saves = os.path.join(scratch, f"{name}{run}")
                ms, code = one_run([part.replace("{saves}", saves) for part in cmd], args.marker)
                if run >= args.warmup:
                    times[name].append(ms)
                    print(f"{name} run {run - args.warmup + 1}: {ms:6.1f} ms (status {code})")
    for name, values in times.items():
        print(f"{name}: median {statistics.median(values):.1f} ms, min {min(values):.1f}, max {max(values):.1f}"
              f" over {len(values)} runs: {shlex.join(commands[name])}")


if __name__ == "__main__":
    main()
