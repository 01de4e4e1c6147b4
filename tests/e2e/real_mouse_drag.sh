#!/bin/bash
# A real drag with the mouse, from press to drop: the program runs under Xvfb
# with a window manager; xdotool drags the first address of the capture list
# onto the shown category list, then closes the window, and the favourites
# file must hold the copy. Usage: real_mouse_drag.sh PATH/TO/Lantrove
set -euo pipefail
program=$1
for tool in Xvfb openbox xdotool xwininfo; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
display=""
cleanup() {
  [[ -n ${app:-} ]] && kill "$app" 2>/dev/null || true
  [[ -n ${wm:-} ]] && kill "$wm" 2>/dev/null || true
  [[ -n ${xvfb:-} ]] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

for n in $(seq 140 199); do
  if [[ ! -e /tmp/.X11-unix/X$n && ! -e /tmp/.X$n-lock ]]; then display=:$n; break; fi
done
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=$display
for _ in $(seq 50); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
wm=$!
sleep 1

cp "$program" "$work/Lantrove"
printf 'F3!http://deja.example/\r\n' > "$work/favoris.fvx"
printf 'http://glisse.example/page\r\nhttp://autre.example/\r\n' > "$work/Urlcapture.txt"
(cd / && exec "$work/Lantrove") >"$work/log" 2>&1 &
app=$!

window=""
for _ in $(seq 100); do
  window=$(xdotool search --name '^Lantrove Plus v1\.0$' 2>/dev/null | head -1) && [[ -n $window ]] && break
  sleep 0.1
done
[[ -n $window ]] || { echo "FAIL: the window did not show"; cat "$work/log"; exit 1; }
sleep 1
read -r x y < <(xwininfo -id "$window" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print x, y}')

# First row of the capture list, then the middle of the shown category list.
xdotool mousemove $((x + 40)) $((y + 175))
sleep 0.3
xdotool mousedown 1
sleep 0.3
for step in $(seq 1 12); do
  xdotool mousemove $((x + 40 + step * 45)) $((y + 175 + step * 8))
  sleep 0.1
done
xdotool mousemove $((x + 590)) $((y + 280))
sleep 0.3
xdotool mouseup 1
sleep 0.5

xdotool key --window "$window" alt+F4
for _ in $(seq 50); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done

printf 'F3!http://deja.example/\r\nF3!http://glisse.example/page\r\n' > "$work/expected"
if cmp -s "$work/expected" "$work/favoris.fvx"; then
  echo "1 passed, 0 failed"
  exit 0
fi
echo "FAIL: favoris.fvx holds:"
od -c "$work/favoris.fvx" | head
exit 1
