#!/usr/bin/env python3
"""Times both ends of a game run, over several runs:

  start: from the moment the process is started to the moment its last log
         line ("Stopped after N frames", written right after the last frame
         is handed to the window and the last save is made) reaches the pipe;
  end:   from that line to the moment the process is gone (reaped).

    SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \\
      bench/run_times.py -n 9 -- build/release/app/slicefield --frames 7 --save-dir {saves}

"{saves}" in the command becomes a fresh folder for each run. With --vs, a
second command (one string, split as a shell splits words) runs in turn with
the first, A B A B ..., so that both see the same machine; each gets its own
medians, and the medians of the A/B ratios of each pair are printed too.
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
    started = time.monotonic()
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
    return (marked - started) * 1000.0, (ended - marked) * 1000.0, code


def summary(values):
    return f"median {statistics.median(values):6.1f} ms (min {min(values):.1f}, max {max(values):.1f})"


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

    starts = {name: [] for name in commands}
    ends = {name: [] for name in commands}
    with tempfile.TemporaryDirectory() as scratch:
        for run in range(args.warmup + args.n):
            for name, cmd in commands.items():
                saves = os.path.join(scratch, f"{name}{run}")
                start, end, code = one_run([part.replace("{saves}", saves) for part in cmd], args.marker)
                if run >= args.warmup:
                    starts[name].append(start)
                    ends[name].append(end)
                    print(f"{name} run {run - args.warmup + 1}: start {start:7.1f} ms, end {end:6.1f} ms (status {code})")
    for name in commands:
        print(f"{name}: start {summary(starts[name])}, end {summary(ends[name])}: {shlex.join(commands[name])}")
    if "B" in commands:
        start_ratio = statistics.median(a / b for a, b in zip(starts["A"], starts["B"]))
        end_ratio = statistics.median(a / b for a, b in zip(ends["A"], ends["B"]))
        print(f"A/B, median of the pairs: start {start_ratio:.2f}x, end {end_ratio:.2f}x")


if __name__ == "__main__":
    main()
