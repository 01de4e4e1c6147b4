#!/bin/bash
# A real drag with the mouse, from press to drop: the program runs under Xvfb
# with a window manager; xdotool drags the first address of the capture list
# onto the shown category list, then closes the window, and the favourites
# file must hold the copy. Then the same drag from an empty capture list: its
# error box, then a close at the first Alt+F4.
# Usage: real_mouse_drag.sh PATH/TO/Lantrove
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
cmp -s "$work/expected" "$work/favoris.fvx" ||
  { echo "FAIL: favoris.fvx holds:"; od -c "$work/favoris.fvx" | head; exit 1; }

# A drag begun on the empty capture list: the drop shows the list-index
# error box, which must take the keyboard at once (the drag let it go), and
# then the window closes at the first Alt+F4.
kill -0 "$app" 2>/dev/null && { echo "FAIL: the first window did not close"; exit 1; }
: > "$work/Urlcapture.txt"
(cd / && exec "$work/Lantrove") >"$work/log" 2>&1 &
app=$!
window=$(wait_for '^Lantrove Plus v1\.0$')
sleep 1
read -r x y < <(origin "$window")
drag_first_capture_to_category "$x" "$y"
wait_for '^Lantrove$' 5 >/dev/null
sleep 0.5
xdotool key alt+F4
for _ in $(seq 30); do xdotool search --onlyvisible --name '^Lantrove$' >/dev/null 2>&1 || break; sleep 0.1; done
xdotool search --onlyvisible --name '^Lantrove$' >/dev/null 2>&1 &&
  { echo "FAIL: the error box after a drag from the empty list takes no Alt+F4"; exit 1; }
sleep 0.5
xdotool key alt+F4
for _ in $(seq 50); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app" 2>/dev/null && { echo "FAIL: Alt+F4 after a drag from the empty list did not close the window"; exit 1; }
cmp -s "$work/expected" "$work/favoris.fvx" ||
  { echo "FAIL: after the empty drag, favoris.fvx holds:"; od -c "$work/favoris.fvx" | head; exit 1; }
echo "2 passed, 0 failed"
