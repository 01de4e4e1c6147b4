#!/bin/bash
# The first box a new user sees (the error box of a folder without favourites)
# and the main window after it stand in the middle of the screen, their frames
# included, on a screen at 100 %, 150 % and 200 %: the window manager gives
# the frame in the screen's pixels, the toolkit places windows in its own.
# At 200 % the window would be wider than the screen: it is made to fit,
# its close box on the screen. The help boxes stand at their places.
# Usage: boxes_centred.sh PATH/TO/Lantrove
set -euo pipefail
program=$1
source "$(dirname "$0")/xsession.sh" 360 379 xprop

failed=0
fail() { echo "FAIL: $*"; failed=1; }

# "X Y" of the centre of a window's frame, in the screen's pixels.
frame_centre() {
  local x y w h left right top bottom
  read -r x y w h < <(xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
    /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}')
  read -r left right top bottom < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  echo "$((x - left + (w + left + right) / 2)) $((y - top + (h + top + bottom) / 2))"
}

# The screen is 1280 x 800 and openbox keeps no panel: its middle.
centred() { # WHAT WINDOW
  local cx cy
  for _ in $(seq 50); do
    xprop -id "$2" _NET_FRAME_EXTENTS 2>/dev/null | grep -q ' = ' && break
    sleep 0.1
  done
  sleep 0.5
  read -r cx cy < <(frame_centre "$2")
  (( (cx - 640) ** 2 <= 4 && (cy - 400) ** 2 <= 4 )) || fail "$1: its frame's centre is at $cx,$cy, not 640,400"
}

# The whole frame on the 1280 x 800 screen.
on_screen() { # WHAT WINDOW
  local x y w h left right top bottom
  read -r x y w h < <(xwininfo -id "$2" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
    /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}')
  read -r left right top bottom < <(xprop -id "$2" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  (( x - left >= 0 && y - top >= 0 && x + w + right <= 1280 && y + h + bottom <= 800 )) ||
    fail "$1: its frame $((x - left)),$((y - top)) $((w + left + right))x$((h + top + bottom)) is not on the screen"
}

# The help box of "Aide" has its frame's corner at 180,180 of the screen,
# in the window's pixels: at the window's scale in the screen's pixels.
help_box_placed() { # SCALE WINDOW
  local width box x y left top want
  width=$(xwininfo -id "$2" | awk '/Width:/{print $2}')
  want=$(awk -v w="$width" 'BEGIN{printf "%d", 180 * w / 716 + 0.5}')
  xdotool windowactivate --sync "$2" 2>/dev/null || true
  xdotool key alt+a
  box=$(wait_for '^Lantrove$')
  for _ in $(seq 50); do
    xprop -id "$box" _NET_FRAME_EXTENTS 2>/dev/null | grep -q ' = ' && break
    sleep 0.1
  done
  sleep 0.5
  read -r x y < <(origin "$box")
  read -r left _ top _ < <(xprop -id "$box" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  (( (x - left - want) ** 2 <= 4 && (y - top - want) ** 2 <= 4 )) ||
    fail "the help box at $1: its frame's corner is at $((x - left)),$((y - top)), not $want,$want"
  xdotool windowactivate --sync "$box" 2>/dev/null || true
  xdotool key Return
  for _ in $(seq 50); do xdotool search --onlyvisible --name '^Lantrove$' >/dev/null 2>&1 || break; sleep 0.1; done
}

for scale in 1 1.5 2; do
  folder=$work/$scale
  mkdir "$folder"
  cp "$program" "$folder/Lantrove"
  # The capture list is there: the one box is the favourites'.
  : >"$folder/Urlcapture.txt"
  (cd / && exec env QT_SCALE_FACTOR=$scale QTWEBENGINE_DISABLE_SANDBOX=1 "$folder/Lantrove") >"$work/log" 2>&1 &
  app=$!
  box=$(wait_for '^Lantrove$')
  centred "the error box at $scale" "$box"
  xdotool windowactivate --sync "$box" 2>/dev/null || true
  xdotool key Return
  window=$(wait_for '^Lantrove Plus v1\.0$')
  centred "the main window at $scale" "$window"
  on_screen "the main window at $scale" "$window"
  help_box_placed "$scale" "$window"
  kill -TERM "$app"
  for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
  app=""
done

[[ $failed == 0 ]] && echo "boxes centred: all passed"
exit $failed
