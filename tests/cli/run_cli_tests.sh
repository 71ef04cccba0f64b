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

# A scene can be opened directly; an unknown one is refused before any frame runs.
check scene-threematch 0 "$bin" --headless --scene ThreeMatch --frames 30 --data-dir "$work/scene"
contains scene-threematch "three_match_play"
check scene-unknown 2 "$bin" --headless --scene Pond --frames 3 --data-dir "$work/scene"
contains scene-unknown "Pond"

# Input that cannot be carried out is refused with exit 2, before any frame runs.
mkdir -p "$work/a-dir"
printf 'frames 1\nframes 2147483648\n' >"$work/wrap.script"
printf 'frames 1\nbackground 3155760001\n' >"$work/century.script"
for c in "script-dir:--script:$work/a-dir:not a regular file" "script-device:--script:/dev/zero:not a regular file" \
         "frames-wrap:--script:$work/wrap.script:line 2" "background-century:--script:$work/century.script:line 2" \
         "frames-flag:--frames:2147483648:--frames" "clock-far:--clock-start:9300000000:--clock-start"; do
  IFS=: read -r name flag value text <<<"$c"
  check "$name" 2 timeout 20 "$bin" --headless "$flag" "$value" --data-dir "$work/bad-input"
  contains "$name" "$text"
done

# One game per data directory: a second one says so and exits with 3, and the first plays on.
printf 'seconds 4\nquit\n' >"$work/hold.script"
"$bin" --headless --realtime --script "$work/hold.script" --clock-start 1800000000 --data-dir "$work/shared" \
  >"$work/first.out" 2>&1 &
first=$!
for _ in $(seq 50); do [ -f "$work/shared/settings.db" ] && break; sleep 0.1; done
check second-instance 3 timeout 20 "$bin" --headless --frames 3 --data-dir "$work/shared"
contains second-instance "already running"
wait $first
code=$?
if [ "$code" -ne 0 ]; then echo "FAIL second-instance: the first game exited $code"; failures=$((failures + 1)); fi

check frames-then-quit 0 timeout 60 "$bin" --headless --frames 30 --clock-start 1800000000 --data-dir "$work/d1"
[ -f "$work/d1/settings.db" ] || { echo "FAIL frames-then-quit: no settings.db"; failures=$((failures + 1)); }

printf '# a comment\nframes 3\nseconds 1.5\nbackground 3600\nframes 2\nquit\nframes 100000000\n' >"$work/good.script"
check script-quit 0 timeout 60 "$bin" --headless --script "$work/good.script" --clock-start 1800000000 \
  --platform android --data-dir "$work/d2" --locale ja

# A headless run without --frames or a quitting script keeps going until stopped.
timeout 3 "$bin" --headless --clock-start 1800000000 --data-dir "$work/d3" >/dev/null 2>&1
code=$?
if [ "$code" -ne 124 ]; then echo "FAIL endless: exit $code, expected the timeout's 124"; failures=$((failures + 1)); else echo "ok   endless"; fi

# SIGTERM ends a counted run at once (headless, and windowed where SDL turns it into its quit event), and the
# quit flushes the store: the last-play time is written.
terminated() {  # name data-dir command...
  local name=$1 data=$2
  shift 2
  "$@" --frames 100000000 --clock-start 1800000000 --data-dir "$data" >"$work/out" 2>&1 &
  local pid=$! code
  for _ in $(seq 1 300); do grep -q "FeelingElapsed" "$work/out" 2>/dev/null && break; sleep 0.1; done
  sleep 0.5
  kill -TERM "$pid"
  for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then
    echo "FAIL $name: still running 5 s after SIGTERM"; kill -KILL "$pid"; failures=$((failures + 1)); return
  fi
  wait "$pid"; code=$?
  if [ "$code" -ne 0 ]; then echo "FAIL $name: exit $code after SIGTERM"; cat "$work/out"; failures=$((failures + 1)); return; fi
  if ! grep -aq "rabbit_unixTimeOfLastPlay" "$data"/settings.db*; then
    echo "FAIL $name: the store was not flushed"; failures=$((failures + 1)); return
  fi
  echo "ok   $name"
}
terminated sigterm-headless "$work/d7" "$bin" --headless
terminated sigterm-window "$work/d8" env SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0 "$bin"

check screenshot-needs-window 2 "$bin" --headless --frames 1 --screenshot "$work/x.png" --data-dir "$work/d4"
contains screenshot-needs-window "--screenshot"

printf 'frames 2\ntype hello\n' >"$work/type.script"
check type-without-field 2 timeout 60 "$bin" --headless --script "$work/type.script" --data-dir "$work/d5"
contains type-without-field "line 2"

# Sound: --mute opens no device; --record-audio writes a headless run's final mix as a WAV file, on SDL's dummy
# driver when no sound device opens.
check mute 0 timeout 60 "$bin" --headless --mute --frames 3 --clock-start 1800000000 --data-dir "$work/d7"
check mute-and-record 2 "$bin" --headless --mute --record-audio "$work/m.wav"
contains mute-and-record "exclude"
check record-audio 0 env SDL_AUDIODRIVER=no-such-driver timeout 60 "$bin" --headless --frames 45 \
  --clock-start 1800000000 --data-dir "$work/d8" --record-audio "$work/run.wav"
size=$(stat -c %s "$work/run.wav" 2>/dev/null || echo 0)
# 45 frames are 1.5 s: 44100 frames of 4 bytes a second, after the 44-byte header.
if [ "$(head -c 4 "$work/run.wav" 2>/dev/null)" != "RIFF" ] || [ "$size" -lt 250000 ] || [ "$size" -gt 300000 ]; then
  echo "FAIL record-audio: $size bytes"; failures=$((failures + 1))
fi
check record-unwritable 2 env SDL_AUDIODRIVER=dummy timeout 60 "$bin" --headless --frames 3 --data-dir "$work/d9" \
  --record-audio "$work/no/such/dir/x.wav"
contains record-unwritable "cannot record"

# A window through SDL's offscreen driver: the GL drivers keep a few allocations until exit, so leak checks are
# off for these runs only.
win() { SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0 timeout 120 "$bin" "$@"; }
check window-screenshot 0 win --frames 5 --clock-start 1800000000 --data-dir "$work/d6" --window 270x480 \
  --screenshot "$work/shot.png"
if [ "$(head -c 8 "$work/shot.png" 2>/dev/null | od -An -tx1 | tr -d ' \n')" != "89504e470d0a1a0a" ]; then
  echo "FAIL window-screenshot: no PNG written"; failures=$((failures + 1))
fi
# A window that cannot open: exit 1, and the saved game is left as it was (the scene built beside the window
# saved nothing: neither the time away nor the stats it wore down).
bash "$(dirname "$0")/opening.script.sh" >"$work/opening.script"
"$bin" --headless --seed 1 --clock-start 1800000000 --script "$work/opening.script" --data-dir "$work/w1" \
  >/dev/null 2>&1
stored() { sqlite3 -readonly "$1/settings.db" "SELECT key, kind, value FROM prefs ORDER BY key"; }
before=$(stored "$work/w1")
check no-window 1 env SDL_VIDEODRIVER=no-such-driver ASAN_OPTIONS=detect_leaks=0 timeout 60 "$bin" --frames 3 \
  --clock-start 1800003600 --data-dir "$work/w1"
contains no-window "no window could be opened"
if [ -z "$before" ] || [ "$(stored "$work/w1")" != "$before" ]; then
  echo "FAIL no-window: the failed start changed the saved game"; failures=$((failures + 1))
fi
# Timings of a windowed run: the start-up phases, the moment the first frame is shown and the frame histogram;
# four multisamples asked for even on a software renderer.
check window-timings 0 win --frames 5 --clock-start 1800000000 --data-dir "$work/d6" --msaa 4 --timings
for text in "first frame shown" "window + GL" "scene build" "4 samples" "5 frames" "peak resident memory"; do
  contains window-timings "$text"
done
# The reminders a run leaves pending, listed in local time: tomorrow evening's first, the fifteenth day's last.
check reminders-run 0 env TZ=UTC timeout 60 "$bin" --headless --frames 30 --clock-start 1800000000 --data-dir "$work/d10"
check list-notifications 0 env TZ=UTC "$bin" --list-notifications --data-dir "$work/d10"
contains list-notifications "2027-01-16 20:13 Notice"
contains list-notifications "2027-01-30 20:13 NoticeLoop"
[ "$(grep -c '20:13 Notice' "$work/out")" = 5 ] || { echo "FAIL list-notifications: not five reminders"; failures=$((failures + 1)); }
echo '{"version":1,"pend' >"$work/d10/notifications.json"
check list-notifications-damaged 2 "$bin" --list-notifications --data-dir "$work/d10"
check bad-msaa 2 "$bin" --msaa 3
contains bad-msaa "--msaa"
check bad-window-size 2 "$bin" --window 10x10
contains bad-window-size "--window"

# Model review: a small embedded model with a looping and a one-shot clip.
cat >"$work/thing.gltf" <<'GLTF'
{"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],"nodes":[{"name":"Thing","mesh":0}],"meshes":[{"name":"Thing","primitives":[{"attributes":{"POSITION":0},"indices":1,"material":0}]}],"materials":[{"name":"orange","pbrMetallicRoughness":{"baseColorFactor":[0.9,0.3,0.05,1]}}],"buffers":[{"byteLength":168,"uri":"data:application/octet-stream;base64,AAAAAAAAAADNzMw9zczMPQAAAADNzEy9zczMvQAAAADNzEy9AAAAAM3MTD4AAAAAAAABAAIAAAADAAEAAQADAAIAAgADAAAAAAAAAAAAAD8AAIA/AAAAAAAAAAAAAAAAAACAPwAAAAD0BDU/AAAAAPQENT8AAAAAAAAAAAAAAAAAAIA/AAAAAAAAAAAAAAAAAAAAAM3MzD0AAAAAAAAAAAAAAAAAAAAA"}],"bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":48},{"buffer":0,"byteOffset":48,"byteLength":24},{"buffer":0,"byteOffset":72,"byteLength":12},{"buffer":0,"byteOffset":84,"byteLength":48},{"buffer":0,"byteOffset":132,"byteLength":36}],"accessors":[{"bufferView":0,"componentType":5126,"count":4,"type":"VEC3","min":[-0.1,0,-0.05],"max":[0.1,0.2,0.1]},{"bufferView":1,"componentType":5123,"count":12,"type":"SCALAR"},{"bufferView":2,"componentType":5126,"count":3,"type":"SCALAR","min":[0],"max":[1]},{"bufferView":3,"componentType":5126,"count":3,"type":"VEC4"},{"bufferView":4,"componentType":5126,"count":3,"type":"VEC3"}],"animations":[{"name":"Turn_Loop","samplers":[{"input":2,"output":3}],"channels":[{"sampler":0,"target":{"node":0,"path":"rotation"}}]},{"name":"Hop","samplers":[{"input":2,"output":4}],"channels":[{"sampler":0,"target":{"node":0,"path":"translation"}}]}]}
GLTF
png_ok() { [ "$(head -c 8 "$1" 2>/dev/null | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ]; }
check clip-sheet 0 win --clip-sheet "$work/sheet.png" --model-view "$work/thing.gltf"
png_ok "$work/sheet.png" || { echo "FAIL clip-sheet: no PNG written"; failures=$((failures + 1)); }
check clip-sheet-missing-model 1 win --clip-sheet "$work/none.png" --model-view "$work/nothing.glb"
contains clip-sheet-missing-model "nothing.glb"
check model-view 0 win --model-view "$work/thing.gltf" --clip Hop --frames 10 --window 200x200 \
  --screenshot "$work/view.png"
png_ok "$work/view.png" || { echo "FAIL model-view: no PNG written"; failures=$((failures + 1)); }
check model-view-unknown-clip 2 win --model-view "$work/thing.gltf" --clip Nope
contains model-view-unknown-clip "Turn_Loop, Hop"
check clip-without-model 2 "$bin" --clip Hop
contains clip-without-model "--model-view"
check clip-sheet-headless 2 "$bin" --headless --clip-sheet "$work/x.png"

# The start-up cover: a script waits for it with wait-gone. Remote settings from an address that does not answer
# (nothing listens on port 9) leave the game on its defaults after the timeout; a cached newer version keeps
# the game behind the update alert, so the cover never goes.
check bad-remote-settings 2 "$bin" --headless --remote-settings "file:///etc/passwd"
contains bad-remote-settings "--remote-settings"
check bad-remote-timeout 2 "$bin" --headless --remote-settings-timeout 0
contains bad-remote-timeout "--remote-settings-timeout"
printf 'wait-gone VersionCheckLoading\nquit\n' >"$work/cover.script"
check cover-gone 0 timeout 60 "$bin" --headless --script "$work/cover.script" --clock-start 1800000000 \
  --remote-settings http://127.0.0.1:9/settings.json --remote-settings-timeout 0.5 --data-dir "$work/r1"
contains cover-gone "going on with the default settings"
printf 'wait-gone\n' >"$work/cover-noname.script"
check wait-gone-needs-name 2 "$bin" --headless --script "$work/cover-noname.script" --data-dir "$work/r1"
contains wait-gone-needs-name "needs a name"
mkdir -p "$work/r2"
echo '{"version": "99.0"}' >"$work/r2/remote-settings.json"
check cover-blocked 2 timeout 120 "$bin" --headless --script "$work/cover.script" --clock-start 1800000000 \
  --remote-settings http://127.0.0.1:9/settings.json --remote-settings-timeout 0.5 --data-dir "$work/r2"
contains cover-blocked "the game waits for the update"
contains cover-blocked "'VersionCheckLoading' is still there after 60 s"

# The HTTP module (cpp-httplib and the TLS library, a few MiB resident) is loaded only by a run that fetches.
http_loaded() {  # data-dir extra-args...: prints yes or no
  local data=$1
  shift
  printf 'seconds 3\nquit\n' >"$work/hold3.script"
  "$bin" --headless --realtime --script "$work/hold3.script" --clock-start 1800000000 --data-dir "$data" "$@" \
    >/dev/null 2>&1 &
  local pid=$! seen=no
  sleep 1.5
  grep -q "libquill_http" "/proc/$pid/maps" 2>/dev/null && seen=yes
  wait "$pid"
  echo "$seen"
}
if [ "$(http_loaded "$work/h1")" != no ]; then
  echo "FAIL http-module: loaded without an address"; failures=$((failures + 1))
elif [ "$(http_loaded "$work/h2" --remote-settings http://127.0.0.1:9/settings.json)" != yes ]; then
  echo "FAIL http-module: not loaded for a fetch"; failures=$((failures + 1))
else
  echo "ok   http-module loaded only to fetch"
fi

exit $((failures > 0))
