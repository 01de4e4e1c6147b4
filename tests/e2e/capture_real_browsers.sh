#!/bin/bash
# The capture with a real browser as people run it: started normally, with a
# fresh profile of a fresh home, on a desktop with a window manager and a
# session bus. The user browses (types addresses, clicks a link, opens a tab
# and a second window, switches between them) and captures after each step
# with the real program; at close the capture list must hold, in order, the
# page shown each time. As root, the browser and the program run as the user
# "nobody", as on a desktop; with AS_ROOT=1 they run as root.
# Usage: capture_real_browsers.sh PATH/TO/Lantrove chromium|firefox-esr
set -euo pipefail
program=$1
browser=$2
[[ ${AS_ROOT:-0} == 1 && $(id -u) != 0 ]] && { echo "SKIP: AS_ROOT=1 is for a run as root"; exit 77; }
source "$(dirname "$0")/xsession.sh" 300 359 "$browser" dbus-launch

chmod 755 "$work"
home=$work/home
pages=$work/pages
mkdir -p "$home" "$pages" "$work/app"
cp "$program" "$work/app/Lantrove"
: > "$work/app/favoris.fvx"
: > "$work/app/Urlcapture.txt"

page() { # NAME TITLE [BODY]
  printf '<!DOCTYPE html><html><head><meta charset="utf-8"><title>%s</title></head><body>%s</body></html>\n' \
    "$2" "${3:-$2}" > "$pages/$1.html"
}
# The link fills the top of the page, so that a click there follows it.
page a "Page A, la première" '<a href="b.html" style="display:block;height:300px;font-size:60px">Vers B</a>'
page b "Page B"
page c "Page C"
page d "Page D"
url() { echo "file://$pages/$1.html"; }

user_env=(env -i "HOME=$home" "DISPLAY=$DISPLAY" "PATH=/usr/local/bin:/usr/bin:/bin" LANG=C.UTF-8)
as_user=()
if [[ $(id -u) == 0 && ${AS_ROOT:-0} != 1 ]]; then
  chown -R 65534:65534 "$home" "$work/app"
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
run() { "${as_user[@]}" "${user_env[@]}" "$@"; }

# The user's session bus, as every desktop has one.
bus=$(run dbus-launch --sh-syntax)
bus_address=$(sed -n "s/^DBUS_SESSION_BUS_ADDRESS='\(.*\)';$/\1/p" <<<"$bus")
bus_pid=$(sed -n 's/^DBUS_SESSION_BUS_PID=\([0-9]*\);$/\1/p' <<<"$bus")
user_env+=("DBUS_SESSION_BUS_ADDRESS=$bus_address")
[[ $(id -u) == 0 && ${AS_ROOT:-0} == 1 ]] && user_env+=(QTWEBENGINE_DISABLE_SANDBOX=1)
stop_all() {
  [[ -n ${browser_pid:-} ]] && kill "$browser_pid" 2>/dev/null || true
  [[ -n ${bus_pid:-} ]] && kill "$bus_pid" 2>/dev/null || true
  sleep 1
  cleanup
}
trap stop_all EXIT

# The key that shows a window's first tab.
first_tab_key=ctrl+1
[[ $browser == firefox* ]] && first_tab_key=alt+1
browser_args=()
# Chromium's sandbox cannot start as root: the one switch root needs.
[[ $browser == chromium && $(id -u) == 0 && ${#as_user[@]} == 0 ]] && browser_args+=(--no-sandbox)
(cd "$home" && exec "${as_user[@]}" "${user_env[@]}" "$browser" "${browser_args[@]}" "$(url a)") \
  >"$work/browser.log" 2>&1 &
browser_pid=$!

# The browser's first window; a fresh profile may open a welcome tab beside
# the page: the page's own tab is brought forward by its title.
first=$(wait_for_long 'Page A, la première')
# The user looks at the page a moment before the first capture.
sleep 2

(cd / && exec "${as_user[@]}" "${user_env[@]}" "$work/app/Lantrove") >"$work/log" 2>&1 &
app=$!
window=$(wait_for '^Lantrove Plus v1\.0$')
sleep 1

expected=()
# Activates the program, clicks "Capture URL Navigateur" and waits for the
# capture to end (a browser that has not written its session yet is waited
# for, a few seconds at most).
capture() {
  xdotool windowactivate --sync "$window" 2>/dev/null || true
  sleep 0.3
  read -r x y < <(origin "$window")
  xdotool mousemove $((x + 224)) $((y + 68)); sleep 0.2; xdotool click 1
  sleep "${CAPTURE_WAIT:-8}"
  expected+=("$1")
  # A capture that reads nothing says so in a box titled with the program's name.
  if xdotool search --onlyvisible --name '^Lantrove$' >/dev/null 2>&1; then
    echo "FAIL: capture ${#expected[@]} (expected $1) showed a message instead"
    exit 1
  fi
  [[ -z ${SHOTS:-} ]] || import -window root "$SHOTS/capture-${#expected[@]}.png"
}
in_browser() { # WINDOW KEYS...
  xdotool windowactivate --sync "$1" 2>/dev/null || true
  sleep 0.5
  shift
  xdotool key --delay 100 "$@"
}
go_to() { # WINDOW URL: typed in the address bar
  in_browser "$1" ctrl+l
  sleep 0.3
  xdotool type --delay 20 "$2"
  xdotool key Return
}

capture "$(url a)"
# A click on the link.
read -r bx by < <(origin "$first")
xdotool windowactivate --sync "$first" 2>/dev/null || true
sleep 0.5
xdotool mousemove $((bx + 200)) $((by + 200)); sleep 0.3; xdotool click 1
wait_for_long '^Page B' >/dev/null
capture "$(url b)"
# A new tab, its address typed.
in_browser "$first" ctrl+t; sleep 1
go_to "$first" "$(url c)"
wait_for_long '^Page C' >/dev/null
capture "$(url c)"
# A second window.
in_browser "$first" ctrl+n
second=$(wait_for_new_window "$first")
go_to "$second" "$(url d)"
wait_for_long '^Page D' >/dev/null
capture "$(url d)"
# Back to the first window, then to its tab with page B.
xdotool windowactivate --sync "$first" 2>/dev/null || true; sleep 0.5
capture "$(url c)"
in_browser "$first" "$first_tab_key"
wait_for_long '^Page B' >/dev/null
capture "$(url b)"
# And the second window again.
xdotool windowactivate --sync "$second" 2>/dev/null || true; sleep 0.5
capture "$(url d)"

xdotool windowactivate --sync "$window" 2>/dev/null || true; xdotool key alt+F4
for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app" 2>/dev/null && { echo "FAIL: the window did not close"; exit 1; }

printf '%s\r\n' "${expected[@]}" > "$work/expected"
if cmp -s "$work/expected" "$work/app/Urlcapture.txt"; then
  echo "1 passed, 0 failed"
  exit 0
fi
echo "FAIL: the capture list holds:"
diff <(tr -d '\r' < "$work/expected") <(tr -d '\r' < "$work/app/Urlcapture.txt") || true
echo "--- program:"; tail -20 "$work/log"
exit 1
