#!/usr/bin/env bash
# Plays the opening and then a week (tests/cli/week.script.sh) headless from a fixed seed and clock, and prints
# the stored rows it leaves, one "key|kind|value" a line: the pet's behaviour over time in a form that can be
# compared between builds and processors. Usage: week_run.sh DATA_DIR BINARY [ARG...] (the binary may be
# preceded by an emulator, e.g. qemu-aarch64 build-arm64/quillmere).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
data=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bash "$here/opening.script.sh" >"$work/opening.script"
bash "$here/week.script.sh" >"$work/week.script"
rm -rf "$data"
"$@" --headless --seed 7 --clock-start 1800000000 --script "$work/opening.script" --data-dir "$data" \
  >"$work/opening.log" 2>&1 || { cat "$work/opening.log" >&2; exit 1; }
"$@" --headless --seed 7 --clock-start 1800000100 --script "$work/week.script" --data-dir "$data" \
  >"$work/week.log" 2>&1 || { cat "$work/week.log" >&2; exit 1; }
sqlite3 "$data/settings.db" "SELECT key, kind, quote(value) FROM prefs ORDER BY key"
