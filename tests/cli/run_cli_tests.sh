#!/usr/bin/env bash
# Command-line behaviour of the quillmere binary: flags, scripts, exit codes.
set -u
bin=${QUILL_BIN:?QUILL_BIN must name the quillmere binary}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

check() {  # name expected_code command... ; stderr+stdout in $work/out
  local name=$1 expected=$2
  shift 2
  "$@" >"$work/out" 2>&1
  local code=$?
  if [ "$code" -ne "$expected" ]; then
    echo "FAIL $name: exit $code, expected $expected"; cat "$work/out"; failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}
contains() {  # name text
  if ! grep -qF -- "$2" "$work/out"; then
    echo "FAIL $1: output lacks '$2'"; cat "$work/out"; failures=$((failures + 1))
  fi
}

check help 0 "$bin" --help
contains help "--clock-start UNIX"

check unknown-flag 2 "$bin" --headless --bogus
contains unknown-flag "'--bogus'"

check bad-frames 2 "$bin" --headless --frames ten
contains bad-frames "--frames"

check missing-value 2 "$bin" --headless --data-dir
contains missing-value "--data-dir needs a value"

check bad-platform 2 "$bin" --headless --platform windows
contains bad-platform "windows"

printf 'frames 3\nbackground 60\njump 4\n' >"$work/bad.script"
check bad-script-line 2 "$bin" --headless --script "$work/bad.script" --data-dir "$work/d0"
contains bad-script-line "line 3"
contains bad-script-line "jump"

check missing-script 2 "$bin" --headless --script "$work/nope.script"

check frames-then-quit 0 timeout 60 "$bin" --headless --frames 30 --clock-start 1800000000 --data-dir "$work/d1"
[ -f "$work/d1/settings.db" ] || { echo "FAIL frames-then-quit: no settings.db"; failures=$((failures + 1)); }

printf '# a comment\nframes 3\nseconds 1.5\nbackground 3600\nframes 2\nquit\nframes 100000000\n' >"$work/good.script"
check script-quit 0 timeout 60 "$bin" --headless --script "$work/good.script" --clock-start 1800000000 \
  --platform android --data-dir "$work/d2" --locale ja

# A headless run without --frames or a quitting script keeps going until stopped.
timeout 3 "$bin" --headless --clock-start 1800000000 --data-dir "$work/d3" >/dev/null 2>&1
code=$?
if [ "$code" -ne 124 ]; then echo "FAIL endless: exit $code, expected the timeout's 124"; failures=$((failures + 1)); else echo "ok   endless"; fi

check screenshot-needs-window 2 "$bin" --headless --frames 1 --screenshot "$work/x.png" --data-dir "$work/d4"
contains screenshot-needs-window "--screenshot"

printf 'frames 2\ntype hello\n' >"$work/type.script"
check type-without-field 2 timeout 60 "$bin" --headless --script "$work/type.script" --data-dir "$work/d5"
contains type-without-field "line 2"

# A window through SDL's offscreen driver: the GL drivers keep a few allocations until exit, so leak checks are
# off for these runs only.
win() { SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0 timeout 120 "$bin" "$@"; }
check window-screenshot 0 win --frames 5 --clock-start 1800000000 --data-dir "$work/d6" --window 270x480 \
  --screenshot "$work/shot.png"
if [ "$(head -c 8 "$work/shot.png" 2>/dev/null | od -An -tx1 | tr -d ' \n')" != "89504e470d0a1a0a" ]; then
  echo "FAIL window-screenshot: no PNG written"; failures=$((failures + 1))
fi
check bad-window-size 2 "$bin" --window 10x10
contains bad-window-size "--window"

exit $((failures > 0))
