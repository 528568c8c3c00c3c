#!/usr/bin/env bash
# Builds the fuzz targets (preset "fuzz": clang, libFuzzer, address and
# undefined-behaviour sanitizers) and runs each for SECONDS (default 60) over
# its seed corpus: files of content/ and fuzz/seeds/, and whatever earlier
# runs found (build/fuzz/corpus). Inputs that once crashed a target
# (fuzz/regressions/TARGET/) are replayed first. A crash leaves its input in
# build/fuzz/crashes/ and fails the run. The executions of each target are
# summed up in build/fuzz/summary.txt.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."

SECONDS_PER_TARGET="${1:-60}"
shift || true
ALL_TARGETS=(fuzz_checked_json fuzz_pointer_script fuzz_image fuzz_gltf fuzz_material fuzz_content
             fuzz_animator_controller fuzz_audio_file_info)
TARGETS=("$@")
[ ${#TARGETS[@]} -eq 0 ] && TARGETS=("${ALL_TARGETS[@]}")
JOBS="${JOBS:-$(nproc 2>/dev/null || echo 2)}"

cmake --preset fuzz > /dev/null
cmake --build build/fuzz -j "$JOBS" --target fuzz_targets > build/fuzz-build.log 2>&1 || {
  tail -40 build/fuzz-build.log >&2
  exit 1
}

# The seed files of a target, one folder each.
seed_dirs() {
  local target="$1" seeds="build/fuzz/seeds/$1"
  rm -rf "$seeds"
  mkdir -p "$seeds"
  case "$target" in
    fuzz_checked_json) find content -name '*.json' -size -64k -exec cp --backup=numbered {} "$seeds/" \; ;;
    fuzz_image) find content \( -name '*.png' -o -name '*.jpg' -o -name '*.jpeg' \) -exec cp --backup=numbered {} "$seeds/" \;
                cp fuzz/seeds/image/* "$seeds/" ;;
    fuzz_pointer_script) cp fuzz/seeds/pointer_script/* "$seeds/" ;;
    fuzz_gltf) cp fuzz/seeds/gltf/* "$seeds/"
               find content \( -name '*.gltf' -o -name '*.glb' \) -exec cp --backup=numbered {} "$seeds/" \; ;;
    fuzz_material) find content/materials -name '*.json' -exec cp --backup=numbered {} "$seeds/" \; ;;
    fuzz_content) find content/records content/templates content/scenes -name '*.json' -size -64k \
                    -exec cp --backup=numbered {} "$seeds/" \; ;;
    fuzz_animator_controller) find content/animators -name '*.json' -exec cp --backup=numbered {} "$seeds/" \; ;;
    fuzz_audio_file_info) find content/audio \( -name '*.wav' -o -name '*.ogg' \) -exec cp --backup=numbered {} "$seeds/" \;
                          cp fuzz/seeds/audio_file_info/* "$seeds/" ;;
  esac
  echo "$seeds"
}

mkdir -p build/fuzz/crashes
: > build/fuzz/summary.txt
failed=0
for target in "${TARGETS[@]}"; do
  bin="build/fuzz/fuzz/$target"
  corpus="build/fuzz/corpus/$target"
  mkdir -p "$corpus"
  if [ -d "fuzz/regressions/$target" ] && [ -n "$(ls -A "fuzz/regressions/$target")" ]; then
    if ! "$bin" -close_fd_mask=3 "fuzz/regressions/$target"/* > "build/fuzz/$target-regressions.log" 2>&1; then
      echo "fuzz: $target fails on a regression input (build/fuzz/$target-regressions.log)" >&2
      failed=1
      continue
    fi
  fi
  seeds="$(seed_dirs "$target")"
  log="build/fuzz/$target.log"
  status=0
  "$bin" -max_total_time="$SECONDS_PER_TARGET" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -close_fd_mask=3 -print_final_stats=1 -artifact_prefix="build/fuzz/crashes/$target-" \
    "$corpus" "$seeds" > "$log" 2>&1 || status=$?
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
  printf '%-22s %10s executions in %ss%s\n' "$target" "${runs:-?}" "$SECONDS_PER_TARGET" \
    "$([ $status -ne 0 ] && echo "  CRASH (see $log)")" | tee -a build/fuzz/summary.txt
  [ $status -ne 0 ] && failed=1
done
exit $failed
