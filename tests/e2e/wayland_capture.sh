#!/bin/bash
# The capture on a Wayland compositor that lists its windows (sway, headless,
# as an unprivileged user with a runtime folder and a session bus of their
# own), with firefox-esr and chromium started with no switch, so native, and
# a second chromium under XWayland. Each capture must add the page shown in
# the browser window used last, right after a navigation too (a link
# followed, a new tab that a second `firefox-esr URL` opens, a tab chosen
# with the keyboard); the later of two native browsers; a native window used
# after an XWayland one, and the other way.
# Usage: wayland_capture.sh PATH/TO/Lantrove PATH/TO/wayland_input
set -euo pipefail
program=$1
input=${2:-}
source "$(dirname "$0")/sway_session.sh"
require_sway "$input" firefox-esr chromium

fail() {
  echo "FAIL: $*"
  if "${as_user[@]}" "${user_env[@]}" grim "$work/failed.png" 2>/dev/null; then
    cp "$work/failed.png" "${TMPDIR:-/tmp}/wayland_capture_failed.png" &&
      echo "the screen at the end: ${TMPDIR:-/tmp}/wayland_capture_failed.png"
  fi
  for log in "$work"/*.log "$work"/app/*.log; do
    [[ -s $log ]] && { echo "--- $log"; tail -15 "$log"; }
  done
  [[ -z ${KEEP_ON_FAILURE:-} ]] || { echo "kept: $work"; sleep "$KEEP_ON_FAILURE"; }
  exit 1
}
home=$work/home
pages=$work/pages
# The program floats above the tiled browsers, as a small window would on
# a desktop that does not tile.
start_sway_session "$home" "output HEADLESS-1 resolution 1600x900 position 0 0
focus_on_window_activation focus
for_window [title=\"^Lantrove Plus\"] floating enable, move position 860 420"
mkdir -p "$pages" "$work/app"
cp "$program" "$work/app/Lantrove"
cp "$input" "$work/wayland_input"
: >"$work/app/favoris.fvx"
: >"$work/app/Urlcapture.txt"
page() { # NAME TITLE [BODY]
  printf '<!DOCTYPE html><html><head><meta charset="utf-8"><title>%s</title></head><body>%s</body></html>\n' \
    "$2" "${3:-$2}" >"$pages/$1.html"
}
# The link fills the top of the page, so that a click there follows it.
page a "Page A" '<a href="b.html" style="display:block;height:400px;font-size:60px">Vers B</a>'
page b "Page B"
page c "Page C"
page d "Page D"
page e "Page E"
page f "Page F"
url() { echo "file://$pages/$1.html"; }
[[ $(id -u) == 0 ]] && chown -R 65534:65534 "$pages" "$work/app"

# The accessibility bus's switch; what the program asks of it is watched.
a11y() { # get
  "${as_user[@]}" "${user_env[@]}" dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.freedesktop.DBus.Properties.Get string:org.a11y.Status string:IsEnabled | grep -o 'boolean [a-z]*'
}
(cd / && exec "${as_user[@]}" "${user_env[@]}" dbus-monitor "member='Set'") >"$work/monitor.out" 2>&1 &
pids+=($!)
turned_on() { grep -c 'boolean true' "$work/monitor.out" || true; }
turned_off() { grep -c 'boolean false' "$work/monitor.out" || true; }
x_display=$(xwayland_display)
[[ -n $x_display ]] || { echo "SKIP: sway runs no XWayland here"; exit 77; }
# Both displays are set, and the session's type, as on a desktop: the
# browsers choose Wayland.
user_env+=("DISPLAY=$x_display" XDG_SESSION_TYPE=wayland)

# "ID X Y WIDTH HEIGHT SHELL PID TITLE" of each window, or of those with
# this title.
windows() { # [TITLE]
  sway_msg -t get_tree | python3 -c '
import json, sys
def walk(node):
    if node.get("pid") and (len(sys.argv) < 2 or node.get("name") == sys.argv[1]):
        r, w = node["rect"], node["window_rect"]
        print(node["id"], r["x"] + w["x"], r["y"] + w["y"], w["width"], w["height"],
              node.get("shell"), node["pid"], node.get("name") or "")
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child)
walk(json.load(sys.stdin))' "$@"
}
window_line() { windows "$1" | head -1; }
window_pid() { local pid; read -r _ _ _ _ _ _ pid _ <<<"$1"; echo "$pid"; }
windows_seen() { windows | tr '\n' ';'; }
focus() { # TITLE: the user brings that browser window forward
  local id
  read -r id _ < <(wait_for_window "$1")
  sway_msg "[con_id=$id] focus" >/dev/null
}


coproc INPUT { cd / && exec "${as_user[@]}" "${user_env[@]}" "$work/wayland_input" 1600 900 2>"$work/input.log"; }
pids+=("$INPUT_PID")
send() { echo "$1" >&"${INPUT[1]}"; read -r -t 10 answer <&"${INPUT[0]}" || fail "the input client did not answer '$1'"; }

read -r _ _ _ _ _ shell _ < <(start_firefox "$(url a)" "Page A — Mozilla Firefox")
[[ $shell == xdg_shell ]] || fail "Firefox runs under XWayland ($shell), not natively ($(windows | tr "\n" ";"))"
start_browser chromium -- chromium "$(url c)"
read -r _ _ _ _ _ shell _ < <(wait_for_window "Page C - Chromium")
[[ $shell == xdg_shell ]] || fail "Chromium runs under XWayland ($shell), not natively ($(windows | tr "\n" ";"))"

(cd / && exec "${as_user[@]}" "${user_env[@]}" QT_QPA_PLATFORM=wayland "$work/app/Lantrove") >"$work/app.log" 2>&1 &
app=$!
pids+=("$app")
wait_for_window "Lantrove Plus v1.0" >/dev/null
# The only floating window.
for _ in $(seq 100); do sway_msg -t get_tree | grep -q '"type": "floating_con"' && break; sleep 0.1; done

# The pixels of the capture list, as text to compare.
list_pixels() {
  "${as_user[@]}" "${user_env[@]}" grim -t ppm -g "$((app_x + 12)),$((app_y + 175)) 380x200" - | md5sum
}
expected=()
# Clicks "Capture URL Navigateur" and waits for the list to show one more
# address; fails on a message. The addresses are compared at the end, when
# the program has saved its list.
capture() { # EXPECTED ADDRESS
  local before until_ms
  # Where the window is now: sway floats it a moment after it shows.
  read -r _ app_x app_y _ < <(wait_for_window "Lantrove Plus v1.0")
  before=$(list_pixels)
  send "click $((app_x + 224)) $((app_y + 68))"
  expected+=("$1")
  until_ms=$(($(date +%s%3N) + 30000))
  while [[ $(list_pixels) == "$before" ]]; do
    [[ -n $(windows Lantrove) ]] && fail "capture ${#expected[@]} (expected $1) showed a message instead"
    (($(date +%s%3N) < until_ms)) || fail "capture ${#expected[@]} (expected $1) added nothing"
    sleep 0.1
  done
  [[ -z $(windows Lantrove) ]] || fail "capture ${#expected[@]} (expected $1) showed a message instead"
}

# The browser used last, not the one started last.
focus "Page A — Mozilla Firefox"
capture "$(url a)"
focus "Page C - Chromium"
capture "$(url c)"

# Right after a navigation in native Firefox: a link followed, then a tab
# opened from outside; the session store is seconds behind both.
read -r _ x y width _ < <(wait_for_window "Page A — Mozilla Firefox")
focus "Page A — Mozilla Firefox"
send "click $((x + width / 3)) $((y + 200))"
wait_for_window "Page B — Mozilla Firefox" >/dev/null
capture "$(url b)"
# Read on the accessibility bus, which was off: turned on once, as the
# program started, and held on for every read since.
[[ $(a11y get) == "boolean true" && $(turned_on) == 1 && $(turned_off) == 0 ]] ||
  fail "the accessibility bus was not held on ($(turned_on) on, $(turned_off) off)"
start_browser firefox_second -- firefox-esr "$(url e)"
wait_for_window "Page E — Mozilla Firefox" >/dev/null
capture "$(url e)"

# A tab chosen with the keyboard, captured at once: Firefox's files still
# name the tab shown before.
focus "Page E — Mozilla Firefox"
send "key alt+1"
wait_for_window "Page B — Mozilla Firefox" >/dev/null
capture "$(url b)"
# The same in Chromium, on a tab that a second `chromium URL` opened.
start_browser chromium_second -- chromium "$(url f)"
wait_for_window "Page F - Chromium" >/dev/null
focus "Page F - Chromium"
send "key ctrl+1"
wait_for_window "Page C - Chromium" >/dev/null
capture "$(url c)"

# An XWayland browser window beside the native ones.
start_browser xchromium -- chromium --ozone-platform=x11 "--user-data-dir=$home/x-chromium" "$(url d)"
read -r _ _ _ _ _ shell _ < <(wait_for_window "Page D - Chromium")
[[ $shell == xwayland ]] || fail "the second Chromium is not under XWayland ($shell)"
focus "Page B — Mozilla Firefox"
capture "$(url b)"
focus "Page D - Chromium"
capture "$(url d)"
focus "Page C - Chromium"
capture "$(url c)"

# The program saves its list as it closes.
sway_msg "[pid=$app] kill" >/dev/null
for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app" 2>/dev/null && fail "the program did not close"
# and turns the accessibility bus off again, as it found it.
[[ $(a11y get) == "boolean false" && $(turned_on) == 1 && $(turned_off) == 1 ]] ||
  fail "the accessibility bus was not left as the program found it ($(turned_on) on, $(turned_off) off)"
printf '%s\r\n' "${expected[@]}" >"$work/expected"
if ! cmp -s "$work/expected" "$work/app/Urlcapture.txt"; then
  diff <(tr -d '\r' <"$work/expected") <(tr -d '\r' <"$work/app/Urlcapture.txt") || true
  fail "the captures added other addresses (above: expected, then added)"
fi
echo "${#expected[@]} captures right"
