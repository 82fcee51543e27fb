#!/usr/bin/env bash
# Runs the game for a few frames in a real window on a virtual X server.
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
