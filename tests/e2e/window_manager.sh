#!/bin/bash
# The window under a window manager, as a user meets it: the help boxes stand
# with their outer corner where they should, wherever the window is, and are
# sized to their text; the layout follows the window's state whoever changes
# it (the layout button, a double-click on the title bar, the window being
# replaced when the built-in browser is first made), and the window is never
# resized by hand. Usage: window_manager.sh PATH/TO/Lantrove PATH/TO/screen_grab
set -euo pipefail
program=$1
grab=$2
source "$(dirname "$0")/xsession.sh" 400 459 xprop

cp "$program" "$work/Lantrove"
: > "$work/favoris.fvx"
: > "$work/Urlcapture.txt"
(cd / && exec env QTWEBENGINE_DISABLE_SANDBOX=1 "$work/Lantrove") >"$work/log" 2>&1 &
app=$!

failed=0
fail() { echo "FAIL: $*"; failed=1; }

main_window() { wait_for '^Lantrove Plus v1\.0$'; }

# "X Y" of a window's outer corner, its frame included.
frame_origin() {
  local extents
  read -r x y < <(origin "$1")
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  read -r left _ top _ <<<"$extents"
  echo "$((x - left)) $((y - top))"
}
client_size() { xwininfo -id "$1" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w, h}'; }

# Waits until a shown window's frame is known (the window manager maps a
# window inside its frame): from then on it must stand where it belongs.
framed() {
  for _ in $(seq 100); do
    xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | grep -q ' = ' && return 0
    sleep 0.05
  done
  fail "no frame around window $1"
}

# "X Y" of the centre of a window's frame, rounded down.
frame_centre() {
  local fx fy w h extents left right top bottom
  read -r fx fy < <(frame_origin "$1")
  read -r w h < <(client_size "$1")
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  read -r left right top bottom <<<"$extents"
  echo "$((fx + (w + left + right) / 2)) $((fy + (h + top + bottom) / 2))"
}

# Whether two points are the same within a pixel (an odd size has no middle).
near() {
  local ax ay bx by
  read -r ax ay <<<"$1"; read -r bx by <<<"$2"
  (((ax - bx) ** 2 <= 1 && (ay - by) ** 2 <= 1))
}

# Opens a help box with the given action, checks where its frame stands once
# it is known, keeps its height in $box_height and closes it.
help_box() {
  local expected=$1 box shown
  shift
  "$@"
  box=$(wait_for '^Lantrove$')
  framed "$box"
  shown=$(frame_origin "$box")
  [[ $shown == "$expected" ]] || fail "help box at $shown, not $expected (after: $*)"
  read -r _ box_height < <(client_size "$box")
  xdotool windowactivate --sync "$box" 2>/dev/null || true
  xdotool key Return
  for _ in $(seq 50); do xdotool search --onlyvisible --name '^Lantrove$' >/dev/null 2>&1 || break; sleep 0.1; done
}

# Mouse actions at a point of the main window's client area.
double_click_at() { xdotool mousemove $((x + $1)) $((y + $2)); sleep 0.2; xdotool click --repeat 2 --delay 80 1; }
click_at() { xdotool mousemove $((x + $1)) $((y + $2)); sleep 0.2; xdotool click 1; sleep 1.5; }
help_key() { xdotool windowactivate --sync "$window" 2>/dev/null || true; xdotool key alt+a; }

# Which layout shows, from the category buttons' place: the first one stands
# at 464 in the normal layout and at 550 in the full one.
background='#3a6ea5'
layout_shown() {
  local at_normal at_full
  read -r at_normal at_full < <("$grab" $((x + 480)) $((y + 15)) $((x + 790)) $((y + 15)) 2>/dev/null | tr '\n' ' ')
  if [[ $at_normal != "$background" && $at_full != "$background" ]]; then echo normal
  elif [[ $at_normal == "$background" && $at_full != "$background" ]]; then echo full
  else echo "unknown ($at_normal $at_full)"; fi
}
maximised() { xprop -id "$window" _NET_WM_STATE | grep -q MAXIMIZED_HORZ; }
fixed_size() { xprop -id "$window" WM_NORMAL_HINTS | grep -q 'maximum size: 716 by 467'; }

expect_normal() {
  window=$(main_window)
  read -r x y < <(origin "$window")
  maximised && fail "$1: still maximised"
  [[ $(client_size "$window") == "716 467" ]] || fail "$1: the window is $(client_size "$window"), not 716 467"
  fixed_size || fail "$1: the window can be resized"
  [[ $(layout_shown) == normal ]] || fail "$1: $(layout_shown) layout in the normal window"
}
expect_full() {
  window=$(main_window)
  read -r x y < <(origin "$window")
  maximised || fail "$1: not maximised"
  [[ $(layout_shown) == full ]] || fail "$1: $(layout_shown) layout in the maximised window"
}

window=$(main_window)
framed "$window"
screen_centre="640 400"
near "$(frame_centre "$window")" "$screen_centre" ||
  fail "main window's frame centred at $(frame_centre "$window"), not $screen_centre"
sleep 1
read -r x y < <(origin "$window")

# A question box ("Avertissement", Escape on the capture page), centred with
# its frame; Escape answers no.
xdotool windowactivate --sync "$window" 2>/dev/null || true
xdotool key Escape
question=$(wait_for '^Avertissement$')
framed "$question"
near "$(frame_centre "$question")" "$screen_centre" ||
  fail "question box's frame centred at $(frame_centre "$question"), not $screen_centre"
xdotool windowactivate --sync "$question" 2>/dev/null || true
xdotool key Escape
for _ in $(seq 50); do xdotool search --onlyvisible --name '^Avertissement$' >/dev/null 2>&1 || break; sleep 0.1; done

# Help boxes: the button's (2 lines) and four beacons', at their places; the
# boxes' heights grow by whole lines, none wrapped on a 1280-pixel screen.
help_box "180 180" help_key; aide=$box_height
help_box "160 250" double_click_at 392 68; b1=$box_height
help_box "60 200" double_click_at 484 57; b5=$box_height
click_at 122 44
help_box "100 340" double_click_at 390 108; b2=$box_height
help_box "100 140" double_click_at 390 428; b3=$box_height
line=$(((b3 - aide) / 4))
for pair in "$b1 12 borne1" "$b2 6 borne2" "$b5 15 borne5"; do
  read -r height lines name <<<"$pair"
  extra=$((height - aide - (lines - 2) * line))
  ((extra >= -2 && extra <= 2)) || fail "$name: a box of $height pixels for $lines lines of $line pixels"
done
click_at 46 44

# The boxes stand at their place wherever the window is.
xdotool windowmove "$window" 500 300; sleep 1
help_box "180 180" help_key

# The layout button, then a double-click on the title bar.
expect_normal "start"
click_at 313 18
expect_full "layout button"
read -r fx fy < <(frame_origin "$window")
xdotool mousemove $((fx + 300)) $((fy + 8)); sleep 0.2; xdotool click --repeat 2 --delay 80 1; sleep 1.5
expect_normal "title bar double-click"
help_box "180 180" help_key

# Neither the window manager nor the mouse resizes the normal window.
xdotool windowsize "$window" 900 700; sleep 1
expect_normal "resize request"
xdotool mousemove $((x + 700)) $((y + 450)); sleep 0.2
xdotool keydown alt; xdotool mousedown 3; sleep 0.2
for step in 1 2 3 4 5; do xdotool mousemove $((x + 700 + step * 30)) $((y + 450 + step * 20)); sleep 0.1; done
xdotool mouseup 3; xdotool keyup alt; sleep 1
expect_normal "resize with the mouse"

# Maximised, then the browser page: the native window is replaced and keeps
# its state; the title bar then restores the normal window.
click_at 313 18
expect_full "layout button again"
help_box "180 180" help_key
click_at 185 44
sleep 3
expect_full "browser page made"
read -r fx fy < <(frame_origin "$window")
xdotool mousemove $((fx + 300)) $((fy + 8)); sleep 0.2; xdotool click --repeat 2 --delay 80 1; sleep 1.5
expect_normal "title bar double-click after the browser"
click_at 313 18
expect_full "layout button, browser made"
click_at 313 18
expect_normal "layout button back"

if [[ $failed != 0 ]]; then
  shot=$work/window_manager_failed.png
  "$grab" "$shot" && { keep_work=1; echo "the screen at the end: $shot"; }
  cat "$work/log"
  exit 1
fi
echo "1 passed, 0 failed"
