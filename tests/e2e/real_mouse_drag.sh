#!/bin/bash
# A real drag with the mouse, from press to drop: the program runs under Xvfb
# with a window manager; xdotool drags the first address of the capture list
# onto the shown category list, then closes the window, and the favourites
# file must hold the copy. Usage: real_mouse_drag.sh PATH/TO/Lantrove
set -euo pipefail
program=$1
source "$(dirname "$0")/xsession.sh" 140 199

cp "$program" "$work/Lantrove"
printf 'F3!http://deja.example/\r\n' > "$work/favoris.fvx"
printf 'http://glisse.example/page\r\nhttp://autre.example/\r\n' > "$work/Urlcapture.txt"
(cd / && exec "$work/Lantrove") >"$work/log" 2>&1 &
app=$!

window=$(wait_for '^Lantrove Plus v1\.0$')
sleep 1
read -r x y < <(origin "$window")

drag_first_capture_to_category "$x" "$y"

# Closed as a user does, through the window manager: a key sent to the
# window itself is at times refused by the X server right after a drag.
xdotool windowactivate --sync "$window" 2>/dev/null || true; xdotool key alt+F4
for _ in $(seq 50); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done

printf 'F3!http://deja.example/\r\nF3!http://glisse.example/page\r\n' > "$work/expected"
if cmp -s "$work/expected" "$work/favoris.fvx"; then
  echo "1 passed, 0 failed"
  exit 0
fi
echo "FAIL: favoris.fvx holds:"
od -c "$work/favoris.fvx" | head
exit 1
