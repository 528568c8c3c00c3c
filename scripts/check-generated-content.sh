#!/usr/bin/env bash
# Fails when a content generator in scripts/ no longer writes what is
# shipped: every make_*.py runs on a copy of the tree and its output must be
# byte for byte the committed files. Run it after changing a generator or a
# generated file; CI runs it on every change.
set -euo pipefail
cd "$(dirname "$0")/.."

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# The generators find their output folders from their own place in the tree.
mkdir -p "$work/tests/engine/audio"
cp -r scripts content "$work/"
cp -r tests/engine/audio/data "$work/tests/engine/audio/"

for generator in "$work"/scripts/make_*.py; do
  if ! python3 "$generator" > "$work/last.log" 2>&1; then
    echo "check-generated-content: $(basename "$generator") failed:" >&2
    cat "$work/last.log" >&2
    exit 1
  fi
done

status=0
for folder in content tests/engine/audio/data; do
  if ! diff -r -q "$folder" "$work/$folder" > "$work/diff.txt"; then
    echo "check-generated-content: the generators no longer write the shipped $folder:" >&2
    sed 's/^/  /' "$work/diff.txt" >&2
    status=1
  fi
done
[ $status -eq 0 ] && echo "check-generated-content: every generated file is as shipped"
exit $status
