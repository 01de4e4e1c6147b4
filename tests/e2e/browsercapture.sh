# Sourced by the capture scripts with a real browser as people run it: an X
# session of their own (xsession.sh), a fresh home and the program's folder
# in $work, the user's environment and session bus, the browser started
# normally, and a click on the capture button that waits for the capture's
# end. As root, the browser and the program run as the user "nobody", as on
# a desktop; with AS_ROOT=1 as root.
# Usage: source browsercapture.sh FIRST_DISPLAY LAST_DISPLAY PROGRAM BROWSER SCREEN_GRAB

[[ ${AS_ROOT:-0} == 1 && $(id -u) != 0 ]] && { echo "SKIP: AS_ROOT=1 is for a run as root"; exit 77; }
program=$3
browser=$4
screen_grab=$5
source "$(dirname "${BASH_SOURCE[0]}")/xsession.sh" "$1" "$2" "$browser" dbus-launch

chmod 755 "$work"
home=$work/home
pages=$work/pages
mkdir -p "$home" "$pages" "$work/app"
cp "$program" "$work/app/Lantrove"
: > "$work/app/favoris.fvx"
: > "$work/app/Urlcapture.txt"
url() { echo "file://$pages/$1.html"; }

source "$(dirname "${BASH_SOURCE[0]}")/sanitizer_env.sh"
sanitizer_env "$work"
user_env=(env -i "HOME=$home" "DISPLAY=$DISPLAY" "PATH=/usr/local/bin:/usr/bin:/bin" LANG=C.UTF-8
  "${sanitizer_vars[@]}")
as_user=()
if [[ $(id -u) == 0 && ${AS_ROOT:-0} != 1 ]]; then
  chown -R 65534:65534 "$home" "$work/app"
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi

# The user's session bus, as every desktop has one.
bus=$("${as_user[@]}" "${user_env[@]}" dbus-launch --sh-syntax)
bus_address=$(sed -n "s/^DBUS_SESSION_BUS_ADDRESS='\(.*\)';$/\1/p" <<<"$bus")
bus_pid=$(sed -n 's/^DBUS_SESSION_BUS_PID=\([0-9]*\);$/\1/p' <<<"$bus")
user_env+=("DBUS_SESSION_BUS_ADDRESS=$bus_address")
[[ $(id -u) == 0 && ${AS_ROOT:-0} == 1 ]] && user_env+=(QTWEBENGINE_DISABLE_SANDBOX=1)

browser_pids=()
stop_all() {
  local pid
  for pid in "${browser_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  [[ -n ${bus_pid:-} ]] && kill "$bus_pid" 2>/dev/null || true
  sleep 1
  cleanup
}
trap stop_all EXIT

browser_args=()
# Chromium's sandbox cannot start as root: the one switch root needs.
[[ $browser == chromium && $(id -u) == 0 && ${#as_user[@]} == 0 ]] && browser_args+=(--no-sandbox)
start_browser() { # ARGS...: in the background, its pid added to browser_pids
  (cd "$home" && exec "${as_user[@]}" "${user_env[@]}" "$browser" "${browser_args[@]}" "$@") \
    >>"$work/browser.log" 2>&1 &
  browser_pids+=($!)
}

# The program, its window's id in $window.
start_program() {
  (cd / && exec "${as_user[@]}" "${user_env[@]}" "$work/app/Lantrove") >"$work/log" 2>&1 &
  app=$!
  window=$(wait_for '^Lantrove Plus v1\.0$')
}

go_to() { # WINDOW URL, typed in the address bar
  xdotool windowactivate --sync "$1" 2>/dev/null || true; sleep 0.5
  xdotool key ctrl+l; sleep 0.3
  xdotool type --delay 20 "$2"; xdotool key Return
}

# Where the text of the capture list ends: the lowest line inside its frame
# that is not blank, in pixels from its top (-1: an empty list).
capture_list_end() {
  local x y
  read -r x y < <(origin "$window")
  "$screen_grab" --last-line $((x + 16)) $((y + 172)) 424 280
}

# Clicks "Capture URL Navigateur" and waits for the capture's end: a box
# titled with the program's name (left open, its id in $box), or one more row
# in the capture list. The capture raises the browser over the program: once
# it has, the program's window is raised again, without taking the focus
# from the browser, for its list to be seen. The capture may wait for the browser's next
# write, some seconds; 20 s at most. Sets $outcome to "message" or "page".
# Each capture's time from the click to the address, in milliseconds.
capture_times=()
click_capture() {
  local x y end now deadline raised=""
  xdotool windowactivate --sync "$window" 2>/dev/null || true
  sleep 0.3
  read -r x y < <(origin "$window")
  xdotool mousemove $((x + 224)) $((y + 68)); sleep 0.2
  end=$(capture_list_end)
  xdotool click 1
  clicked_ms=$(date +%s%3N)
  deadline=$((SECONDS + 20))
  while ((SECONDS < deadline)); do
    # The list is looked at before the box is looked for: a box over the list
    # changes it too.
    now=-2
    [[ -n $raised ]] && now=$(capture_list_end)
    box=$(xdotool search --onlyvisible --name '^Lantrove$' 2>/dev/null | head -1) || true
    [[ -n $box ]] && { outcome=message; return 0; }
    ((now > end)) && { outcome=page; capture_times+=($(($(date +%s%3N) - clicked_ms))); return 0; }
    # Raised again each time: the browser's own raise may come late.
    if [[ -n $raised || $(xdotool getactivewindow 2>/dev/null) != "$window" ]]; then
      xdotool windowraise "$window"
      raised=1
    fi
    sleep 0.1
  done
  echo "FAIL: the capture had not ended after 20 s"
  exit 1
}
