#!/usr/bin/env bash
# Runs the game in a real window on a virtual X server: once for a few frames, once until Ctrl+C,
# once to see that it shows 60 frames a second.
# usage: windowed-smoke.sh EXECUTABLE BUNDLE
# Exits 77 (skipped) when xvfb-run is not installed.
set -u
if [[ $# -ne 2 ]]; then
  echo "usage: windowed-smoke.sh EXECUTABLE BUNDLE" >&2
  exit 2
fi
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "xvfb-run is not installed (scripts/install-deps installs xvfb): windowed smoke test skipped"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
env -u WAYLAND_DISPLAY xvfb-run -a -s "-screen 0 640x480x24" \
  "$1" --frames 30 --size 320x180 --data "$2" --save-dir "$work/save" --cache-dir "$work/cache" \
  --screenshot "$work/frame.png"
status=$?
if [[ $status -ne 0 ]]; then
  echo "the windowed run failed with status $status"
  exit 1
fi
if [[ ! -s "$work/frame.png" ]]; then
  echo "the windowed run wrote no screenshot"
  exit 1
fi
echo "the windowed run presented 30 frames"

# A run without a frame limit, interrupted as Ctrl+C would: it ends at a frame boundary with
# status 130 and still writes its screenshot. Job control keeps the background game's SIGINT
# from being ignored, as a terminal's would not be.
env -u WAYLAND_DISPLAY xvfb-run -a -s "-screen 0 640x480x24" bash -c '
  set -m
  "$1" --size 320x180 --data "$2" --save-dir "$3/save2" --cache-dir "$3/cache2" --screenshot "$3/stopped.png" &
  game=$!
  # The save folder is made just before the window opens.
  for _ in $(seq 1 600); do
    [[ -d "$3/save2" ]] && break
    sleep 0.05
  done
  kill -INT "$game"
  wait "$game"
  echo $? > "$3/stopped.status"
' interrupted "$1" "$2" "$work"
status=$(cat "$work/stopped.status" 2>/dev/null || echo none)
if [[ "$status" != 130 ]]; then
  echo "the interrupted windowed run ended with status $status, not 130"
  exit 1
fi
if [[ ! -s "$work/stopped.png" || -e "$work/stopped.pngtmp" ]]; then
  echo "the interrupted windowed run left no screenshot, or a temporary"
  exit 1
fi
echo "the interrupted windowed run ended with status 130 and wrote its screenshot"

# A window is held to 60 frames a second: SDL cannot set a swap interval on a virtual X server, so
# the swap does not wait and the game's own wait is all that paces it. The software driver's own
# counters (Mesa's GALLIUM_HUD, dumped per frame, not drawn) give the time from one swap to the
# next; the frames after the first second are judged by their median, which a busy machine moves
# little: a missing wait shows as a few milliseconds, a doubled one as 33.
mkdir -p "$work/hud"
env -u WAYLAND_DISPLAY ALSOFT_DRIVERS=null GALLIUM_HUD=frametime GALLIUM_HUD_PERIOD=0 GALLIUM_HUD_VISIBLE=false \
  GALLIUM_HUD_DUMP_DIR="$work/hud" xvfb-run -a -s "-screen 0 640x480x24" \
  "$1" --frames 180 --size 320x180 --data "$2" --save-dir "$work/save3" --cache-dir "$work/cache3"
status=$?
if [[ $status -ne 0 ]]; then
  echo "the paced windowed run failed with status $status"
  exit 1
fi
periods="$work/hud/frametime_(ms)"
if [[ ! -s "$periods" ]]; then
  echo "the GL driver wrote no frame times (not Mesa's software driver): pacing not checked"
  exit 0
fi
median=$(tail -n +61 "$periods" | sort -g | awk '{ v[NR] = $1 } END { printf "%.1f", v[int((NR + 1) / 2)] }')
if ! awk -v m="$median" 'BEGIN { exit !(m >= 15.5 && m <= 20) }'; then
  echo "the windowed run's median frame period was $median ms, not the 16.7 ms of 60 frames a second"
  exit 1
fi
echo "the windowed run presented a frame every $median ms (median)"
