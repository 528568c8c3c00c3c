#!/usr/bin/env bash
# Instructions of one headless level frame, counted by callgrind: steadier
# than wall time on a busy machine. Runs BM_LevelFrame/fixed at 200 and 1000
# frames and prints the difference over 800 (the level's loading cancels out).
#   bench/frame_instructions.sh [build/release/bench/bench_level_bench]
set -euo pipefail
bench=${1:-build/release/bench/bench_level_bench}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
count() {
  valgrind --tool=callgrind --toggle-collect='*StepFrames*' --callgrind-out-file="$out/$1" \
    "$bench" --benchmark_filter="BM_LevelFrame/fixed/iterations:$1\$" >/dev/null 2>"$out/$1.log"
  sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$out/$1.log"
}
short=$(count 200)
long=$(count 1000)
echo "instructions per frame: $(( (long - short) / 800 ))"
