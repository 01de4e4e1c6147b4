#!/bin/bash
# The capture where the browser's files cannot tell the shown page at once,
# with a real browser as people run it (fresh profile and home, a window
# manager and a session bus, started normally): a private window, pages that
# share a title, a page without a title, two profiles, a restart after a
# crash. Each capture must add the shown page or show a message: never
# another address. As root, the browser and the program run as "nobody";
# with AS_ROOT=1 as root.
# Usage: capture_situations.sh PATH/TO/Lantrove chromium|firefox-esr
set -euo pipefail
program=$1
browser=$2
[[ ${AS_ROOT:-0} == 1 && $(id -u) != 0 ]] && { echo "SKIP: AS_ROOT=1 is for a run as root"; exit 77; }
source "$(dirname "$0")/xsession.sh" 360 419 "$browser" dbus-launch

chmod 755 "$work"
home=$work/home
pages=$work/pages
mkdir -p "$home" "$pages" "$work/app"
cp "$program" "$work/app/Lantrove"
: > "$work/app/favoris.fvx"
: > "$work/app/Urlcapture.txt"

page() { # NAME TITLE: no title when TITLE is empty
  local head=""
  [[ -n $2 ]] && head="<title>$2</title>"
  printf '<!DOCTYPE html><html><head><meta charset="utf-8">%s</head><body>%s</body></html>\n' \
    "$head" "$1" > "$pages/$1.html"
}
page start "Depart"
page same1 "Meme titre"
page same2 "Meme titre"
page notitle ""
page secret "Page secrete"
page profil "Page du profil"
page apres "Apres le plantage"
url() { echo "file://$pages/$1.html"; }

user_env=(env -i "HOME=$home" "DISPLAY=$DISPLAY" "PATH=/usr/local/bin:/usr/bin:/bin" LANG=C.UTF-8)
as_user=()
if [[ $(id -u) == 0 && ${AS_ROOT:-0} != 1 ]]; then
  chown -R 65534:65534 "$home" "$work/app"
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
bus=$("${as_user[@]}" "${user_env[@]}" dbus-launch --sh-syntax)
bus_address=$(sed -n "s/^DBUS_SESSION_BUS_ADDRESS='\(.*\)';$/\1/p" <<<"$bus")
bus_pid=$(sed -n 's/^DBUS_SESSION_BUS_PID=\([0-9]*\);$/\1/p' <<<"$bus")
user_env+=("DBUS_SESSION_BUS_ADDRESS=$bus_address")
[[ $(id -u) == 0 && ${AS_ROOT:-0} == 1 ]] && user_env+=(QTWEBENGINE_DISABLE_SANDBOX=1)
browser_pids=()
stop_all() {
  for pid in "${browser_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  [[ -n ${bus_pid:-} ]] && kill "$bus_pid" 2>/dev/null || true
  sleep 1
  cleanup
}
trap stop_all EXIT

browser_args=()
[[ $browser == chromium && $(id -u) == 0 && ${#as_user[@]} == 0 ]] && browser_args+=(--no-sandbox)
[[ $browser == chromium ]] && browser_args+=(--no-first-run)
start_browser() { # ARGS...: in the background, its pid in browser_pids
  (cd "$home" && exec "${as_user[@]}" "${user_env[@]}" "$browser" "${browser_args[@]}" "$@") \
    >>"$work/browser.log" 2>&1 &
  browser_pids+=($!)
}
# The newest visible window whose name matches (the one opened last).
newest() { xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -1; }
wait_newest() {
  local found=""
  for _ in $(seq 600); do found=$(newest "$1") && [[ -n $found ]] && break; sleep 0.1; done
  [[ -n $found ]] || { echo "FAIL: no window '$1'"; exit 1; }
  echo "$found"
}
go_to() { # WINDOW URL, typed in the address bar
  xdotool windowactivate --sync "$1" 2>/dev/null || true; sleep 0.5
  xdotool key ctrl+l; sleep 0.3
  xdotool type --delay 20 "$2"; xdotool key Return
}

start_browser "$(url start)"
first=$(wait_for_long 'Depart')
sleep 3
(cd / && exec "${as_user[@]}" "${user_env[@]}" "$work/app/Lantrove") >"$work/log" 2>&1 &
app=$!
window=$(wait_for '^Lantrove Plus v1\.0$')
sleep 1

# What each capture may end in: "PAGE" the shown page's address, "message" a
# message only; "PAGE|message" either.
allowed=()
outcomes=()
capture() { # ALLOWED
  xdotool windowactivate --sync "$window" 2>/dev/null || true
  sleep 0.3
  read -r x y < <(origin "$window")
  xdotool mousemove $((x + 224)) $((y + 68)); sleep 0.2; xdotool click 1
  sleep "${CAPTURE_WAIT:-8}"
  allowed+=("$1")
  local box
  if box=$(xdotool search --onlyvisible --name '^Lantrove$' 2>/dev/null | head -1) && [[ -n $box ]]; then
    outcomes+=(message)
    xdotool windowactivate --sync "$box" 2>/dev/null || true; sleep 0.3; xdotool key Return; sleep 0.5
  else
    outcomes+=(page)
  fi
  echo "capture ${#allowed[@]}: ${outcomes[-1]} (allowed: $1)"
}

if [[ $browser == firefox* ]]; then
  # Pages that share a title: one, 20 s later the next in the same tab (a
  # tab of its own: a fresh profile opens a welcome tab a while after start).
  sleep 5
  xdotool windowactivate --sync "$first"; sleep 0.3; xdotool key ctrl+t; sleep 1
  go_to "$first" "$(url same1)"
  wait_for_long '^Meme titre' >/dev/null || { import -window root "$work/../situations.png" 2>/dev/null; exit 1; }
  sleep 20
  go_to "$first" "$(url same2)"; sleep 3
  capture "$(url same2)|message"
  # A page without a title, in a new tab.
  xdotool windowactivate --sync "$first"; sleep 0.3; xdotool key ctrl+t; sleep 1
  go_to "$first" "$(url notitle)"; sleep 2
  capture "$(url notitle)|message"
  # A private window.
  start_browser --private-window "$(url secret)"
  wait_for_long 'Page secrete' >/dev/null; sleep 2
  capture message
else
  # Another window shows a page of the same title as the one opened now.
  go_to "$first" "$(url same1)"; wait_for_long '^Meme titre' >/dev/null
  sleep 4
  xdotool windowactivate --sync "$first"; sleep 0.3; xdotool key ctrl+n
  second=$(wait_for_new_window "$first")
  go_to "$second" "$(url same2)"; sleep 1
  capture "$(url same2)|message"
  # An incognito window.
  start_browser --incognito "$(url secret)"
  wait_for_long 'Page secrete' >/dev/null; sleep 2
  capture message
  # A second profile in the same browser.
  start_browser --profile-directory="Profile 1" "$(url profil)"
  profile_window=$(wait_newest 'Page du profil')
  sleep 2
  capture "$(url profil)|message"
  xdotool windowactivate --sync "$second" 2>/dev/null || true; sleep 1
  capture "$(url same2)|message"
  # Killed, then started again on a new page a while later.
  # The browser's main process (the first started); its helpers end with it.
  kill -9 "${browser_pids[0]}"
  sleep 8
  start_browser "$(url apres)"
  wait_for_long 'Apres le plantage' >/dev/null; sleep 1
  capture "$(url apres)|message"
fi

xdotool windowactivate --sync "$window" 2>/dev/null || true; xdotool key alt+F4
for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app" 2>/dev/null && { echo "FAIL: the window did not close"; exit 1; }

# The capture list must hold, in order, the page of each capture that showed
# no message, each one allowed there.
mapfile -t added < <(tr -d '\r' < "$work/app/Urlcapture.txt")
fail=0
n=0
for i in "${!allowed[@]}"; do
  if [[ ${outcomes[$i]} == message ]]; then
    [[ "|${allowed[$i]}|" == *"|message|"* ]] || { echo "FAIL: capture $((i + 1)) showed a message"; fail=1; }
    continue
  fi
  got=${added[$n]:-}
  n=$((n + 1))
  [[ "|${allowed[$i]}|" == *"|$got|"* && $got != message ]] ||
    { echo "FAIL: capture $((i + 1)) added '$got', allowed: ${allowed[$i]}"; fail=1; }
done
(( ${#added[@]} == n )) || { echo "FAIL: the list holds ${#added[@]} addresses for $n captures"; fail=1; }
if (( fail )); then
  echo "--- capture list:"; printf '%s\n' "${added[@]}"; echo "--- program:"; tail -20 "$work/log"
  exit 1
fi
echo "1 passed, 0 failed"
