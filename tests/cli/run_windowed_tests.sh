#!/usr/bin/env bash
# The real window: SDL's offscreen driver on Mesa's software GL (pixels checked after a tap), and a real X
# server (Xvfb) where xdotool clicks the feed button, to prove that real input reaches the game.
set -u
bin=${QUILL_BIN:?QUILL_BIN must name the quillmere binary}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
# The GL drivers keep a few allocations until exit; leak checks are off for the windowed runs.
export ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy
# QUILL_WINDOW_FLAGS=--gles runs every window through OpenGL ES 3.0, as on a phone.
read -r -a window_flags <<<"${QUILL_WINDOW_FLAGS:-}"

# A returning player: the opening played through once, headless.
bash "$here/opening.script.sh" >"$work/opening.script"
if ! "$bin" --headless --seed 1 --script "$work/opening.script" --data-dir "$work/data" >"$work/out" 2>&1 ||
   ! grep -q "opening_completed" "$work/out"; then
  echo "FAIL opening: the scripted opening did not complete"; cat "$work/out"; exit 1
fi
echo "ok   opening played through"

# The windowed smoke script (what it checks is written in it), with screenshots around the tap.
bash "$here/smoke.script.sh" "$work/before.png" "$work/after.png" >"$work/smoke.script"
cp -r "$work/data" "$work/data-offscreen"
if SDL_VIDEODRIVER=offscreen timeout 300 "$bin" "${window_flags[@]}" --seed 1 --script "$work/smoke.script" --data-dir "$work/data-offscreen" \
     >"$work/out" 2>&1 && [ -s "$work/after.png" ]; then
  echo "ok   offscreen: pixels before and after the tap"
else
  echo "FAIL offscreen smoke"; grep -E "error|expect" "$work/out"; failures=$((failures + 1))
fi

# The three-match opened directly: the wooden frame on both sides of the board, the day sky; after the tap to
# start and most of the round the sky has turned to twilight.
cat >"$work/threematch.script" <<'SCRIPT'
frames 60
expect-color 30 1200 213 154 109 30
expect-color 1040 1200 205 146 104 30
expect-color 1060 20 144 200 235 30
tap 540 960
seconds 3.4
drag 108 1658 252 1658 0.2
seconds 28
expect-not-color 1060 20 144 200 235 30
quit
SCRIPT
if SDL_VIDEODRIVER=offscreen timeout 300 "$bin" "${window_flags[@]}" --seed 3 --scene ThreeMatch --script "$work/threematch.script" \
     --data-dir "$work/data-threematch" >"$work/out" 2>&1; then
  echo "ok   offscreen: the three-match board framed, the sky from day to twilight"
else
  echo "FAIL offscreen three-match"; grep -E "error|expect" "$work/out"; failures=$((failures + 1))
fi

# A new player's naming dialog: the register button's label lies on the button's face with a margin of coral
# above and below it (text once sat on the button's lower edge); the rows just under the button's light top
# rim are where a label that sat too high would show.
{
  echo "seconds 2"
  for _ in $(seq 1 45); do echo "tap 540 300"; echo "frames 2"; done
  echo "seconds 1"
  echo "expect-color-in 400 618 680 654 255 250 245 14"
  echo "expect-no-color-in 400 600 680 612 255 250 245 14"
  echo "expect-no-color-in 400 670 680 676 255 250 245 14"
  echo "quit"
} >"$work/label.script"
if SDL_VIDEODRIVER=offscreen timeout 300 "$bin" "${window_flags[@]}" --seed 1 --script "$work/label.script" --data-dir "$work/data-label" \
     >"$work/out" 2>&1; then
  echo "ok   offscreen: the register label sits inside its button"
else
  echo "FAIL offscreen register label"; grep -E "error|expect" "$work/out"; failures=$((failures + 1))
fi

# Effects over the lawn, for a rabbit born on a fixed clock. Stroking shows the heart effect: two thirds into its
# life the hearts are still rose and cover the lawn where they rise, with no brown of rose faded over green
# beyond their anti-aliased rims. A tap shows the sparkle with its deep butter outline and light core.
if ! "$bin" --headless --seed 1 --clock-start 1800000000 --script "$work/opening.script" --data-dir "$work/data-fx" \
     >"$work/out" 2>&1; then
  echo "FAIL effects: the scripted opening did not run"; cat "$work/out"; exit 1
fi
cat >"$work/fx.script" <<'SCRIPT'
seconds 2
tap-object TouchBtn
seconds 3
drag 480 1150 620 1150 1
drag 620 1150 480 1150 1
drag 480 1150 620 1150 0.3
frames 12
expect-color-share 240 80 720 640 240 120 140 40 10 100
expect-color-share 240 80 720 640 165 145 100 25 0 2
tap-object backBtn
seconds 2
tap 300 700
frames 1
expect-color-share 180 580 420 840 228 150 60 40 4 100
expect-color-share 180 580 420 840 255 240 200 35 0.5 100
quit
SCRIPT
if SDL_VIDEODRIVER=offscreen timeout 300 "$bin" "${window_flags[@]}" --seed 1 --clock-start 1800000060 --script "$work/fx.script" \
     --data-dir "$work/data-fx" >"$work/out" 2>&1; then
  echo "ok   offscreen: the hearts stay rose over the lawn and the tap sparkle shows"
else
  echo "FAIL offscreen effects"; grep -E "error|expect" "$work/out"; failures=$((failures + 1))
fi

# Xvfb: the game runs paced in real time; xdotool moves the real pointer onto the feed button and clicks. The
# meal fills the stomach, and the feed button's gauge ring (hugging the button, 88 units out from its centre)
# then reaches round to its left side and stays there, however slow the machine is.
if command -v xvfb-run >/dev/null && command -v xdotool >/dev/null; then
  cat >"$work/xvfb.script" <<'SCRIPT'
frames 5
expect-not-color 262 1720 240 168 131 30
seconds 30
expect-color 262 1720 240 168 131 30
quit
SCRIPT
  cp -r "$work/data" "$work/data-xvfb"
  cat >"$work/xvfb-run.sh" <<RUN
set -u
"$bin" ${QUILL_WINDOW_FLAGS:-} --realtime --seed 1 --window 540x960 --script "$work/xvfb.script" --data-dir "$work/data-xvfb" >"$work/xout" 2>&1 &
game=\$!
win=\$(timeout 60 xdotool search --sync --name Quillmere | head -1)
# Start-up (models, scene) comes first; slow machines need a while.
sleep 5
# The feed button: reference point (350, 1720) of the 1080 x 1920 screen, halved for the 540 x 960 window.
xdotool mousemove --window "\$win" 175 860
sleep 0.3
# Press and release in separate frames, as a finger would.
xdotool mousedown 1
sleep 0.2
xdotool mouseup 1
wait \$game
RUN
  if timeout 300 xvfb-run -a -s "-screen 0 800x1100x24" bash "$work/xvfb-run.sh"; then
    echo "ok   xvfb: a real click fed the rabbit"
  else
    echo "FAIL xvfb real input"; grep -E "error|expect" "$work/xout"; failures=$((failures + 1))
  fi
else
  echo "FAIL xvfb: xvfb-run or xdotool is missing"; failures=$((failures + 1))
fi

exit $((failures > 0))
