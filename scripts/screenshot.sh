#!/bin/bash
# Starts the program under Xvfb with a window manager, in a scratch program
# folder, and saves a screenshot of the screen: scripts/screenshot.sh OUT.png
# [PROGRAM_FOLDER]. Keys may be sent before the shot through KEYS="...",
# xdotool key names separated by blanks (for example KEYS="Return").
set -euo pipefail
out=${1:?usage: screenshot.sh OUT.png [PROGRAM_FOLDER]}
folder=${2:-$(mktemp -d)}
binary=${LANTROVE:-$(dirname "$0")/../build/bin/Lantrove}
# The tests' own screen grabber (make test builds it): nothing else to install.
grab=${SCREEN_GRAB:-$(dirname "$0")/../build/tests/screen_grab}
[[ -x $grab ]] || { echo "no $grab: build the tests first (make test)"; exit 1; }
display=:$((90 + RANDOM % 9))

Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $program $wm $xvfb 2>/dev/null || true' EXIT
sleep 1
DISPLAY=$display openbox >/dev/null 2>&1 &
wm=$!
sleep 1
cp "$binary" "$folder/Lantrove"
(cd / && DISPLAY=$display "$folder/Lantrove" >/dev/null 2>&1) &
program=$!
sleep 3
for key in ${KEYS:-}; do
  DISPLAY=$display xdotool key "$key"
  sleep 1
done
DISPLAY=$display "$grab" "$out"
echo "screenshot: $out (program folder $folder)"
