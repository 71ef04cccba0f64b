#!/usr/bin/env bash
# The OpenGL ES 3.0 path a phone takes, on Mesa's software renderer through SDL's offscreen driver: the smoke
# script passes under --gles, and a garden and an opening message drawn through ES match the desktop GL 3.3
# pictures (at most 2 % of the pixels differ by more than 24 of 255 in a channel).
set -u
bin=${QUILL_BIN:?QUILL_BIN must name the quillmere binary}
diff=${QUILL_PNG_DIFF:?QUILL_PNG_DIFF must name the png_diff tool}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
export ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen

bash "$here/opening.script.sh" >"$work/opening.script"
if ! "$bin" --headless --seed 1 --clock-start 1800000000 --script "$work/opening.script" --data-dir "$work/data" \
     >"$work/out" 2>&1 || ! grep -q "opening_completed" "$work/out"; then
  echo "FAIL opening: the scripted opening did not complete"; cat "$work/out"; exit 1
fi

# run NAME FLAG DATA CLOCK SCRIPT: one windowed run; its log must name the context it asked for.
run() {
  local name=$1 flag=$2 data=$3 clock=$4 script=$5 want
  [ "$flag" = --gles ] && want="GLES 3.0" || want="GL 3.3 core"
  if ! timeout 300 "$bin" "$flag" --seed 1 --clock-start "$clock" --script "$script" --data-dir "$data" \
       >"$work/$name.out" 2>&1; then
    echo "FAIL $name: the run failed"; grep -E "error|expect" "$work/$name.out"; return 1
  fi
  if ! grep -q "($want)" "$work/$name.out"; then
    echo "FAIL $name: no $want context"; grep -E "Window" "$work/$name.out"; return 1
  fi
}

# compare NAME: the ES picture against the desktop one.
compare() {
  if result=$("$diff" "$work/$1-gl.png" "$work/$1-gles.png" 24 2); then
    echo "ok   $1: ES matches GL 3.3 ($result)"
  else
    echo "FAIL $1: ES differs from GL 3.3 ($result)"; failures=$((failures + 1))
  fi
}

# The garden a month on, and the first message a new player reads.
for flag in --gl --gles; do
  tag=${flag#--}
  cp -r "$work/data" "$work/garden-$tag"
  printf 'seconds 3\nscreenshot %s\nquit\n' "$work/garden-$tag.png" >"$work/garden-$tag.script"
  run "garden-$tag" "$flag" "$work/garden-$tag" $((1800000000 + 30 * 86400)) "$work/garden-$tag.script" ||
    failures=$((failures + 1))
  printf 'seconds 3\nscreenshot %s\nquit\n' "$work/opening-$tag.png" >"$work/opening-$tag.script"
  run "opening-$tag" "$flag" "$work/new-$tag" 1800000000 "$work/opening-$tag.script" || failures=$((failures + 1))
done
compare garden
compare opening

# The windowed smoke checks under ES: the start-up cover, then sky, the feed button's face and the header, then a meal hides the header.
bash "$here/smoke.script.sh" >"$work/smoke.script"
cp -r "$work/data" "$work/data-smoke"
if run smoke --gles "$work/data-smoke" 1800000060 "$work/smoke.script"; then
  echo "ok   ES: pixels before and after the tap"
else
  failures=$((failures + 1))
fi

[ $failures -eq 0 ] && echo "all ES checks passed" || echo "$failures ES check(s) failed"
exit $((failures > 0))
