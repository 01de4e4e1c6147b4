#!/bin/bash
# The window on a Wayland compositor that tiles and does not maximise: sway,
# headless, as an unprivileged user with a runtime folder and a session bus
# of their own. The layout button leaves the normal layout and size where the
# compositor does not maximise the window, natively and under XWayland; where
# the compositor leaves the frame to the window (as GNOME does), the window
# and its help boxes draw their own title bar, with a close box and no
# minimise or maximise button; a second copy on the folder, started with a
# launcher's activation token (as XDG_ACTIVATION_TOKEN, or as
# DESKTOP_STARTUP_ID alone), ends and brings the first window to the front,
# above another one, and the token is in no log.
# Usage: wayland_window.sh PATH/TO/Lantrove PATH/TO/wayland_input
set -euo pipefail
program=$1
input=${2:-}
source "$(dirname "$0")/sway_session.sh"
require_sway "$input" grim

fail() {
  echo "FAIL: $*"
  grim_shot "$work/home/failed.png" && cp "$work/home/failed.png" "${TMPDIR:-/tmp}/wayland_window_failed.png" &&
    echo "the screen at the end: ${TMPDIR:-/tmp}/wayland_window_failed.png"
  cat "$work"/*.log 2>/dev/null | tail -40
  exit 1
}

start_sway_session "$work/home" "output HEADLESS-1 resolution 1280x800 position 0 0
focus_on_window_activation focus"
user_env+=(QT_QPA_PLATFORM=wayland)
cp "$program" "$work/Lantrove"
cp "$input" "$work/wayland_input"

grim_shot() { "${as_user[@]}" "${user_env[@]}" grim "$1"; }

# "PID FOCUSED X Y WIDTH HEIGHT" of each window of the program (or of the
# windows with that title): the place and size of its contents on the desktop.
windows() { # [TITLE]
  sway_msg -t get_tree | python3 -c '
import json, sys
def walk(node):
    if node.get("pid") and node.get("name") == sys.argv[1]:
        r, w = node["rect"], node["window_rect"]
        print(node["pid"], int(node["focused"]), r["x"] + w["x"], r["y"] + w["y"], w["width"], w["height"])
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child)
walk(json.load(sys.stdin))' "${1:-Lantrove Plus v1.0}"
}
window_of() { windows | awk -v pid="$1" '$1 == pid'; }
focused_pid() { windows | awk '$2 == 1 {print $1}'; }

lay_folder() { # FOLDER
  mkdir -p "$1"
  printf 'F3!http://premier.example/\r\n' >"$1/favoris.fvx"
  : >"$1/Urlcapture.txt"
  [[ $(id -u) == 0 ]] && chown -R 65534:65534 "$1"
  true
}

# Starts the program on FOLDER (natively, or with the given environment) and
# waits for its window; sets started.
start_copy() { # FOLDER [VARIABLE=VALUE...]
  cp "$work/Lantrove" "$1/Lantrove"
  (cd / && exec "${as_user[@]}" "${user_env[@]}" "${@:2}" "$1/Lantrove") >"$1.log" 2>&1 &
  started=$!
  pids+=("$started")
  for _ in $(seq 150); do
    [[ -n $(window_of "$started") ]] && return
    sleep 0.1
  done
  fail "no window for the copy on $1"
}

# The pixels of a part of the screen, as text to compare.
pixels() { # X Y WIDTH HEIGHT
  "${as_user[@]}" "${user_env[@]}" grim -t ppm -g "$1,$2 $3x$4" - | md5sum
}

coproc INPUT { cd / && exec "${as_user[@]}" "${user_env[@]}" "$work/wayland_input" 1280 800 2>"$work/input.log"; }
pids+=("$INPUT_PID")
send() { echo "$1" >&"${INPUT[1]}"; read -r -t 10 answer <&"${INPUT[0]}" || fail "the input client did not answer '$1'"; }

# How many colours a part of the screen shows.
colours() { # X Y WIDTH HEIGHT
  "${as_user[@]}" "${user_env[@]}" grim -t ppm -g "$1,$2 $3x$4" - | python3 -c '
import sys
data = sys.stdin.buffer.read()
fields = data.split(maxsplit=4)
pixels = fields[4]
print(len({pixels[i:i + 3] for i in range(0, len(pixels), 3)}))'
}

# A title bar of the window's own at the top of the window at X Y of that
# width: the close box at its right end, and nothing but the bar's colour
# where a minimise and a maximise button would stand beside it, nor at its
# left end.
own_title_bar() { # X Y WIDTH WHAT
  local plain
  for strip in "$(($1 + $3 - 100)) 70" "$(($1 + 2)) 40"; do
    read -r left width <<<"$strip"
    plain=$(colours "$left" $(($2 + 4)) "$width" 20)
    [[ $plain == 1 ]] || fail "$4: $plain colours beside the close box or at the bar's left end"
  done
  (($(colours $(($1 + $3 - 24)) $(($2 + 4)) 20 20) > 1)) || fail "$4: no close box"
}

# Waits for a window (of a copy, or with that title) of that size; sets x y.
window_sized() { # WIDTH HEIGHT PID|TITLE WHAT
  local line until_ms=$(($(date +%s%3N) + 10000))
  while (($(date +%s%3N) < until_ms)); do
    if [[ $3 =~ ^[0-9]+$ ]]; then line=$(window_of "$3"); else line=$(windows "$3" | head -1); fi
    read -r _ _ x y width height <<<"$line"
    [[ "${width:-} ${height:-}" == "$1 $2" ]] && return
    sleep 0.1
  done
  fail "$4: the window is ${width:-none} x ${height:-none}, not $1 x $2"
}

# The layout button asks to maximise; sway keeps the window as it is. Watched
# until well after the program stops waiting for the compositor.
layout_stays_normal() { # WINDOW'S PID, WHERE
  local x y x2 y2 width height buttons until_ms
  read -r _ _ x y width height < <(window_of "$1")
  [[ "$width $height" == "716 467" ]] || fail "$2: the window is $width x $height, not 716 x 467"
  # The category buttons' block, which the full layout moves, once the
  # window has drawn itself: an X window is shown before it is painted.
  buttons=$(pixels $((x + 464)) "$y" 250 80)
  until_ms=$(($(date +%s%3N) + 5000))
  while (($(date +%s%3N) < until_ms)); do
    sleep 0.3
    [[ $(pixels $((x + 464)) "$y" 250 80) == "$buttons" ]] && break
    buttons=$(pixels $((x + 464)) "$y" 250 80)
  done
  send "click $((x + 313)) $((y + 17))"
  # Away from the button, whose tooltip would cover the category buttons.
  send "move 5 795"
  until_ms=$(($(date +%s%3N) + 4500))
  while (($(date +%s%3N) < until_ms)); do
    read -r _ _ x2 y2 width height < <(window_of "$1")
    [[ "$width $height" == "716 467" ]] || fail "$2: the window became $width x $height"
    [[ $(pixels $((x2 + 464)) "$y2" 250 80) == "$buttons" ]] ||
      fail "$2: the layout changed in a window that was not maximised"
    sleep 0.2
  done
}

passed=0
lay_folder "$work/a"
start_copy "$work/a"
first=$started
layout_stays_normal "$first" natively
grim_shot "$work/home/after_layout_button.png"
cp "$work/home/after_layout_button.png" "${TMPDIR:-/tmp}/wayland_window_layout.png" 2>/dev/null || true
passed=$((passed + 1))

# The same under XWayland, on sway's own X server.
x_display=$(xwayland_display)
if [[ -n $x_display ]]; then
  lay_folder "$work/x"
  start_copy "$work/x" QT_QPA_PLATFORM=xcb "DISPLAY=$x_display"
  layout_stays_normal "$started" "under XWayland"
  kill "$started"
  passed=$((passed + 1))
else
  echo "sway runs no XWayland here: the XWayland case is left out"
fi

# The frame left to the window, as on a desktop that draws none: sway is
# told so for the copy's windows. The window grows by its own title bar.
lay_folder "$work/c"
start_copy "$work/c"
framed=$started
sway_msg "for_window [pid=$framed] border csd" >/dev/null
sway_msg "[pid=$framed] border csd" >/dev/null
bar=28
window_sized 716 $((467 + bar)) "$framed" "the window with its own frame"
sleep 0.5
own_title_bar "$x" "$y" 716 "the main window"
# A right-click on the bar asks for the desktop's window menu (sway has
# none): the window goes on.
send "rightclick $((x + 200)) $((y + 14))"
sleep 0.5
kill -0 "$framed" || fail "the window ended at a right-click on its title bar"
# The help button, below the bar; the help box's own close box closes it.
send "click $((x + 363)) $((y + bar + 17))"
for _ in $(seq 100); do [[ -n $(windows Lantrove) ]] && break; sleep 0.1; done
[[ -n $(windows Lantrove) ]] || fail "no help box"
read -r _ _ bx by bw bh < <(windows Lantrove)
for _ in $(seq 50); do
  read -r _ _ bx by bw bh < <(windows Lantrove)
  [[ -n $(colours "$((bx + bw - 24))" $((by + 4)) 20 20 | grep -vx 1) ]] && break
  sleep 0.1
done
own_title_bar "$bx" "$by" "$bw" "the help box"
send "click $((bx + bw - 14)) $((by + 14))"
for _ in $(seq 50); do [[ -z $(windows Lantrove) ]] && break; sleep 0.1; done
[[ -z $(windows Lantrove) ]] || fail "the help box's close box did not close it"
# The main window's close box ends the program, its files saved.
send "click $((x + 716 - 14)) $((y + 14))"
for _ in $(seq 100); do kill -0 "$framed" 2>/dev/null || break; sleep 0.1; done
kill -0 "$framed" 2>/dev/null && fail "the close box did not close the window"
status=0
wait "$framed" || status=$?
[[ $status == 0 ]] || fail "the program ended with $status after its close box"
grep -q 'F3!http://premier.example/' "$work/c/favoris.fvx" || fail "the favourites were not saved at the close box"
passed=$((passed + 1))

# Another window on top, then a second copy on the first folder.
lay_folder "$work/b"
start_copy "$work/b"
other=$started
for _ in $(seq 50); do [[ $(focused_pid) == "$other" ]] && break; sleep 0.1; done
[[ $(focused_pid) == "$other" ]] || fail "the window on another folder did not take the focus"
# The launcher's token as either variable: the one of the xdg-activation
# protocol, or the startup id, which some launchers hand over alone.
tokens=()
for variable in XDG_ACTIVATION_TOKEN DESKTOP_STARTUP_ID; do
  sway_msg "[pid=$other] focus" >/dev/null
  for _ in $(seq 50); do [[ $(focused_pid) == "$other" ]] && break; sleep 0.1; done
  [[ $(focused_pid) == "$other" ]] || fail "the window on another folder did not take the focus back"
  send token
  token=$answer
  [[ -n $token ]] || fail "no activation token"
  tokens+=("$token")
  cp "$work/a/favoris.fvx" "$work/favoris.laid"
  (cd / && exec "${as_user[@]}" "${user_env[@]}" "$variable=$token" "$work/a/Lantrove") >"$work/second.log" 2>&1 &
  second=$!
  for _ in $(seq 100); do kill -0 "$second" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$second" 2>/dev/null && { kill "$second"; fail "the second copy ($variable) did not end"; }
  status=0
  wait "$second" || status=$?
  [[ $status == 0 ]] || fail "the second copy ($variable) ended with $status"
  for _ in $(seq 50); do [[ $(focused_pid) == "$first" ]] && break; sleep 0.1; done
  [[ $(focused_pid) == "$first" ]] || fail "$variable: the first window did not come to the front ($(windows | tr '\n' ';'))"
  kill -0 "$other" || fail "the copy on another folder ended"
  cmp -s "$work/favoris.laid" "$work/a/favoris.fvx" || fail "the second copy wrote the favourites"
  passed=$((passed + 1))
done
for token in "${tokens[@]}"; do
  grep -rqF -- "$token" "$work"/*.log && fail "a token is in a log"
done

echo "$passed passed, 0 failed"
