#!/usr/bin/env bash
# Writes docs/gallery/: the screens a new player meets (the start-up cover, opening message 1, naming, the garden
# at day 0, 30 and 90, a meal, a stroke, the update alert of an outdated build) in English and Japanese, the puzzle at its start, half done, cleared and its reward, and the
# rabbit's clip sheet, through the real binary on the
# offscreen driver. Run it after any change to what a screen shows:  tools/gallery.sh [path/to/quillmere]
# (QUILL_WINDOW_FLAGS=--gles draws every screen through OpenGL ES 3.0, as on a phone.)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$root/build/quillmere}
[ -x "$bin" ] || { echo "no game binary at $bin (build first, or pass its path)"; exit 1; }
# QUILL_GALLERY_DIR writes the screens elsewhere (a scratch folder, to check them without touching the gallery).
out=${QUILL_GALLERY_DIR:-$root/docs/gallery}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0
start=1800000000
day=86400
read -r -a window_flags <<<"${QUILL_WINDOW_FLAGS:-}"
run() { "$bin" "${window_flags[@]}" --seed 1 --clock-start "$1" --locale "$2" --data-dir "$3" --script "$4" >"$work/log" 2>&1 ||
          { cat "$work/log"; exit 1; }; }
# visited DIR TIME: the player last came a minute before TIME and fed the rabbit, as one who visits daily
# would have (days away unfed would starve it).
visited() { sqlite3 "$1/settings.db" "INSERT OR REPLACE INTO prefs VALUES('rabbit_unixTimeOfLastPlay', 'int', $(($2 - 60)));
  INSERT OR REPLACE INTO prefs VALUES('rabbit_stomach', 'int', 80); INSERT OR REPLACE INTO prefs VALUES('rabbit_feeling', 'int', 80)"; }
for locale in en ja; do
  # A new player: the first message, then the naming dialog.
  printf 'seconds 3\nscreenshot %s\nquit\n' "$out/opening_message1_$locale.png" >"$work/first.script"
  run $start $locale "$work/new-$locale" "$work/first.script"
  { echo "seconds 2"; for _ in $(seq 1 45); do echo "tap 540 300"; echo "frames 2"; done
    echo "seconds 1"; echo "screenshot $out/naming_$locale.png"; echo "type Momo"; echo "tap-object registerBtn"
    echo "frames 3"; for _ in $(seq 1 45); do echo "tap 540 300"; echo "frames 2"; done
    echo "seconds 1"; echo "quit"; } >"$work/opening.script"
  rm -rf "$work/new-$locale"
  run $start $locale "$work/new-$locale" "$work/opening.script"
  # The same rabbit on day 0, 30 and 90; a meal (just after the first bite, crumbs flying) and a stroke on
  # day 30.
  for days in 0 30 90; do
    cp -r "$work/new-$locale" "$work/d$days-$locale"
    [ "$days" = 0 ] || visited "$work/d$days-$locale" $((start + days * day + 60))
    printf 'seconds 3\nscreenshot %s\nquit\n' "$out/garden_day${days}_$locale.png" >"$work/garden.script"
    run $((start + days * day + 60)) $locale "$work/d$days-$locale" "$work/garden.script"
  done
  cp -r "$work/new-$locale" "$work/meal-$locale"
  visited "$work/meal-$locale" $((start + 30 * day))
  printf 'seconds 2\ntap-object FeedBtn\nseconds 5.2\nscreenshot %s\nquit\n' "$out/meal_$locale.png" >"$work/meal.script"
  run $((start + 30 * day)) $locale "$work/meal-$locale" "$work/meal.script"
  cp -r "$work/new-$locale" "$work/stroke-$locale"
  visited "$work/stroke-$locale" $((start + 30 * day))
  printf 'seconds 2\ntap-object TouchBtn\nseconds 3\ndrag 480 1150 620 1150 1\ndrag 620 1150 480 1150 1\nscreenshot %s\nquit\n' \
    "$out/stroke_$locale.png" >"$work/stroke.script"
  run $((start + 30 * day)) $locale "$work/stroke-$locale" "$work/stroke.script"
  # The start-up cover while it waits for the remote settings (the address given never answers), and the
  # update alert over it when they know of a newer version than this build (from the cache of an earlier
  # start: the address still does not answer).
  cp -r "$work/new-$locale" "$work/cover-$locale"
  visited "$work/cover-$locale" $((start + 30 * day))
  printf 'frames 3\nscreenshot %s\nquit\n' "$out/startup_cover_$locale.png" >"$work/cover.script"
  "$bin" "${window_flags[@]}" --seed 1 --clock-start $((start + 30 * day)) --locale $locale --data-dir "$work/cover-$locale" \
    --remote-settings http://127.0.0.1:9/settings.json --script "$work/cover.script" >"$work/log" 2>&1 || { cat "$work/log"; exit 1; }
  echo '{"version": "99.0.0"}' >"$work/cover-$locale/remote-settings.json"
  printf 'seconds 2\nscreenshot %s\nquit\n' "$out/update_alert_$locale.png" >"$work/alert.script"
  "$bin" "${window_flags[@]}" --seed 1 --clock-start $((start + 30 * day)) --locale $locale --data-dir "$work/cover-$locale" \
    --remote-settings http://127.0.0.1:9/settings.json --remote-settings-timeout 1 --script "$work/alert.script" \
    >"$work/log" 2>&1 || { cat "$work/log"; exit 1; }
done
# The puzzle with 16 piece points: at its start, half done, with a piece held over the board, its reward and
# cleared, solved by dragging piece after piece.
cp -r "$work/new-en" "$work/puzzle"
sqlite3 "$work/puzzle/settings.db" "INSERT OR REPLACE INTO prefs VALUES('rabbit_myPiecePoint', 'int', 16)"
{ echo "seconds 1.6"; echo "screenshot $out/puzzle_start_en.png"
  for n in $(seq 1 16); do
    echo "drag-piece $n 0.5"; echo "seconds 0.6"
    if [ "$n" = 8 ]; then
      echo "screenshot $out/puzzle_half_en.png"
      echo "lift-piece 9 0.5"; echo "frames 2"; echo "screenshot $out/puzzle_held_en.png"; echo "release"
      echo "seconds 0.3"
    fi
  done
  # The reward dialog, then the finished picture once it is closed (its button, not the scene's closeBtn).
  echo "seconds 1.6"; echo "screenshot $out/puzzle_reward_en.png"; echo "tap 540 1192"
  echo "seconds 2.5"; echo "screenshot $out/puzzle_cleared_en.png"; echo "quit"; } >"$work/puzzle.script"
"$bin" "${window_flags[@]}" --seed 1 --clock-start $((start + day)) --scene Puzzle --data-dir "$work/puzzle" \
  --script "$work/puzzle.script" >"$work/log" 2>&1 || { cat "$work/log"; exit 1; }
"$bin" --clip-sheet "$out/clip_sheet.png" >"$work/log" 2>&1 || { cat "$work/log"; exit 1; }
echo "gallery written to $out"
