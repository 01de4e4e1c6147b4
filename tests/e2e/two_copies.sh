#!/bin/bash
# Two copies of the real program on one folder, under Xvfb, a window manager
# and a session bus: a second copy started on the folder brings the first
# one's window to the front (shown again when it was minimised, above another
# window, with the focus) and ends without touching the files; copies on two
# folders both run; a first copy killed with SIGKILL does not stop the next
# start. A second copy started by a launcher with a startup notification id
# (DESKTOP_STARTUP_ID) brings the first window to the front with the
# launch's time and completes the notification. As root, every case runs
# again as the user "nobody".
# Usage: two_copies.sh PATH/TO/Lantrove PATH/TO/startup_watch
set -euo pipefail
program=$1
watch=$2
source "$(dirname "$0")/xsession.sh" 180 199 dbus-launch xprop
source "$(dirname "$0")/desktop_user.sh"

fail() { echo "FAIL: $*"; cat "$work"/*.log 2>/dev/null; exit 1; }
title='^Lantrove Plus v1\.0$'
others=()
trap 'for pid in "${others[@]}"; do kill "$pid" 2>/dev/null || true; done; end_buses; cleanup' EXIT

lay_folder() { # FOLDER
  rm -rf "$1" && mkdir -p "$1"
  cp "$program" "$1/Lantrove"
  printf 'F3!http://premier.example/\r\n' > "$1/favoris.fvx"
  : > "$1/Urlcapture.txt"
}

# Starts the copy in FOLDER; prints its pid, then the id of its new window.
start_copy() { # FOLDER
  local before found=""
  before=$(xdotool search --onlyvisible --name "$title" 2>/dev/null || true)
  launch "$1.log" "$1/Lantrove"
  others+=("$launched")
  for _ in $(seq 150); do
    found=$(xdotool search --onlyvisible --name "$title" 2>/dev/null | grep -vxF -e "${before:-none}" | head -1) &&
      [[ -n $found ]] && break
    sleep 0.1
  done
  [[ -n $found ]] || fail "no window for the copy in $1"
  sleep 1
  copy=$launched window=$found
}

# A second copy on FOLDER, started with that environment: it must end by
# itself, at once, and well.
second_copy_ends() { # FOLDER [VARIABLE=VALUE...]
  local status=0
  launch "$1.second.log" env "${@:2}" "$1/Lantrove"
  for _ in $(seq 100); do kill -0 "$launched" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$launched" 2>/dev/null && { kill "$launched"; fail "a second copy on $1 did not end"; }
  wait "$launched" || status=$?
  [[ $status == 0 ]] || fail "a second copy on $1 ended with $status"
  sleep 0.5
}

state_of() { xprop -id "$1" WM_STATE | sed -n 's/.*window state: //p'; }
top_window() { xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*, //; s/.*# //'; }
active_window() { printf '0x%x' "$(xdotool getactivewindow 2>/dev/null || echo 0)"; }
hex() { printf '0x%x' "$1"; }

users=(self)
[[ $(id -u) == 0 ]] && users+=(nobody)
passed=0
for user in "${users[@]}"; do
  a=$work/$user-a b=$work/$user-b
  lay_folder "$a"; lay_folder "$b"
  [[ $user == nobody ]] && chown -R 65534:65534 "$a" "$b"
  as_desktop_user "$user"
  cp "$a/favoris.fvx" "$work/favoris.laid"

  # The first copy, minimised: a second one shows it again, with the focus.
  start_copy "$a"
  first=$copy first_window=$window
  xdotool windowminimize "$first_window"; sleep 0.5
  [[ $(state_of "$first_window") == Iconic ]] || fail "the window could not be minimised"
  second_copy_ends "$a"
  [[ $(state_of "$first_window") == Normal ]] || fail "as $user: the first window stays minimised"
  [[ $(active_window) == $(hex "$first_window") ]] || fail "as $user: the first window has no focus"
  passed=$((passed + 1))

  # A copy on another folder runs beside it, above it; a second copy on the
  # first folder brings the first window above it.
  start_copy "$b"
  kill -0 "$first" || fail "as $user: the first copy ended"
  [[ $(top_window) == $(hex "$window") ]] || fail "as $user: the copy on another folder is not on top"
  second_copy_ends "$a"
  [[ $(top_window) == $(hex "$first_window") ]] || fail "as $user: the first window was not raised"
  [[ $(active_window) == $(hex "$first_window") ]] || fail "as $user: the first window has no focus"
  kill -0 "$copy" || fail "as $user: the copy on another folder ended"
  cmp -s "$work/favoris.laid" "$a/favoris.fvx" || fail "as $user: a second copy wrote the favourites"
  passed=$((passed + 1))

  # As a launcher starts it: the other window in front, then a second copy
  # with a startup id of the launch's time, as the launcher makes it.
  xdotool windowactivate --sync "$window" 2>/dev/null || true
  sleep 0.5
  [[ $(top_window) == $(hex "$window") ]] || fail "as $user: the other window did not come back on top"
  coproc WATCH { exec "$watch"; }
  read -r -t 10 ready <&"${WATCH[0]}" && [[ $ready == ready ]] || fail "the startup watcher did not start"
  id="launcher/Lantrove/$user-${RANDOM}_TIME$("$watch" time)"
  second_copy_ends "$a" "DESKTOP_STARTUP_ID=$id"
  [[ $(top_window) == $(hex "$first_window") ]] || fail "as $user: the launcher's copy did not raise the first window"
  [[ $(active_window) == $(hex "$first_window") ]] || fail "as $user: the launcher's copy did not focus the first window"
  message=""
  read -r -t 10 message <&"${WATCH[0]}" || true
  [[ $message == "remove: ID=$id" ]] || fail "as $user: the startup notification was not completed ('$message')"
  xprop -id "$first_window" _NET_STARTUP_ID | grep -qF "\"$id\"" || fail "as $user: the window does not name its launch"
  grep -rqF "$id" "$work"/*.log && fail "as $user: the startup id is in a log"
  kill "$WATCH_PID" 2>/dev/null || true
  wait "$WATCH_PID" 2>/dev/null || true
  passed=$((passed + 1))

  # The first copy killed: what it left does not stop a new start.
  kill -KILL "$first"; wait "$first" 2>/dev/null || true
  start_copy "$a"
  sleep 2
  kill -0 "$copy" || fail "as $user: no copy runs after the first was killed"
  second_copy_ends "$a"
  passed=$((passed + 1))

  for pid in "${others[@]}"; do kill "$pid" 2>/dev/null || true; done
  others=()
  end_buses
  sleep 1
done
echo "$passed passed, 0 failed"
