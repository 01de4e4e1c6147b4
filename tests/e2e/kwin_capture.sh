#!/bin/bash
# The capture on KDE's compositor (kwin_wayland, headless, as an unprivileged
# user with a runtime folder and a session bus of their own), which lists its
# windows to its scripts only: firefox-esr and chromium started with no
# switch, so native, and a chromium under XWayland. Each capture must add the
# page of the browser window used last, both ways, and bring that window to
# the front; nothing of the program's is left loaded in KWin. The user's
# clicks on the browsers are activations through KWin's scripting; the
# program's button is clicked through KWin's fake input.
# Usage: kwin_capture.sh PATH/TO/Lantrove PATH/TO/wayland_input
set -euo pipefail
program=$1
input=${2:-}
here=$(dirname "$0")
source "$here/kwin_session.sh"
require_kwin firefox-esr chromium
[[ -x $input ]] || { echo "SKIP: no input client for Wayland was built"; exit 77; }

fail() {
  echo "FAIL: $*"
  echo "--- windows, bottom to top"
  kwin_windows 2>/dev/null || true
  for log in "$work"/*.log; do
    [[ -s $log ]] && { echo "--- $log"; tail -15 "$log"; }
  done
  exit 1
}
home=$work/home
pages=$work/pages
start_kwin_session "$home"
mkdir -p "$pages" "$work/app"
cp "$program" "$work/app/Lantrove"
: >"$work/app/favoris.fvx"
: >"$work/app/Urlcapture.txt"
page() { # NAME TITLE
  printf '<!DOCTYPE html><html><head><meta charset="utf-8"><title>%s</title></head><body>%s</body></html>\n' \
    "$2" "$2" >"$pages/$1.html"
}
page a "Page A"
page c "Page C"
page d "Page D"
url() { echo "file://$pages/$1.html"; }
[[ $(id -u) == 0 ]] && chown -R 65534:65534 "$pages" "$work/app"

window_line() { kwin_windows | awk -F'|' -v caption="$1" '$5 == caption' | head -1; }
window_pid() { cut -d'|' -f2 <<<"$1"; }
windows_seen() { kwin_windows | tr '\n' ';'; }

[[ $(start_firefox "$(url a)" "Page A — Mozilla Firefox" | cut -d'|' -f3) == native ]] ||
  fail "Firefox runs under XWayland, not natively"
start_browser chromium -- chromium "$(url c)"
[[ $(wait_for_window "Page C - Chromium" | cut -d'|' -f3) == native ]] ||
  fail "Chromium runs under XWayland, not natively"

cp "$input" "$work/wayland_input"
coproc INPUT { cd / && exec "${as_user[@]}" "${user_env[@]}" "$work/wayland_input" 1600 900 2>"$work/input.log"; }
pids+=("$INPUT_PID")
send() { echo "$1" >&"${INPUT[1]}"; read -r -t 10 answer <&"${INPUT[0]}" || fail "the input client did not answer '$1'"; }

program_title="Lantrove Plus v1.0"
start_program() {
  (cd / && exec "${as_user[@]}" "${user_env[@]}" QT_QPA_PLATFORM=wayland "$work/app/Lantrove") \
    >>"$work/app.log" 2>&1 &
  app=$!
  apps+=("$app")
  pids+=("$app")
  wait_for_window "$program_title" >/dev/null
}
apps=()
start_program

# "X Y" of the program's window inside its frame.
program_origin() {
  kwin_script "for (const w of workspace.clientList()) if (w.caption === \"$program_title\")
    out(Math.round(w.frameGeometry.x + (w.clientPos ? w.clientPos.x : 0)) + \" \" +
        Math.round(w.frameGeometry.y + (w.clientPos ? w.clientPos.y : 0)));" | head -1
}
wait_until() { # SECONDS WHAT COMMAND...: fails after SECONDS
  local until_ms=$(($(date +%s%3N) + $1 * 1000))
  until "${@:3}"; do
    (($(date +%s%3N) < until_ms)) || fail "$2"
    sleep 0.2
  done
}
is_active() { [[ $(window_line "$1" | cut -d'|' -f4) == active ]]; }
program_ended() { ! kill -0 "$app" 2>/dev/null; }
message_shown() { [[ -n $(window_line Lantrove) ]]; }

expected=()
# The user brings this browser window forward, then clicks "Capture URL
# Navigateur" in the program: the window comes to the front. The program is
# closed then, which waits for the capture: the list it saves must end with
# the page, and no message may show. It is started again for the next one.
capture() { # BROWSER_CAPTION EXPECTED_ADDRESS
  local x y n=$((${#expected[@]} + 1))
  kwin_activate "$1"
  kwin_activate "$program_title"
  is_active "$program_title" || fail "the program could not be activated"
  read -r x y < <(program_origin) || fail "KWin does not tell where the program's window is"
  send "click $((x + 224)) $((y + 68))"
  expected+=("$2")
  wait_until 30 "capture $n: '$1' was not brought to the front" is_active "$1"
  kwin_script "for (const w of workspace.clientList()) if (w.caption === \"$program_title\") w.closeWindow();" \
    >/dev/null
  local until_ms=$(($(date +%s%3N) + 30000))
  until program_ended; do
    message_shown && fail "capture $n (expected $2) showed a message instead"
    (($(date +%s%3N) < until_ms)) || fail "capture $n: the program did not close"
    sleep 0.2
  done
  printf '%s\r\n' "${expected[@]}" >"$work/expected"
  if ! cmp -s "$work/expected" "$work/app/Urlcapture.txt"; then
    diff <(tr -d '\r' <"$work/expected") <(tr -d '\r' <"$work/app/Urlcapture.txt") || true
    fail "capture $n added another address (above: expected, then the list)"
  fi
  start_program
}

# The browser used last among two, both ways.
capture "Page A — Mozilla Firefox" "$(url a)"
capture "Page C - Chromium" "$(url c)"
capture "Page A — Mozilla Firefox" "$(url a)"

# An XWayland browser window beside the native ones.
if [[ -n $x_display ]]; then
  start_browser xchromium -- chromium --ozone-platform=x11 "--user-data-dir=$home/x-chromium" "$(url d)"
  [[ $(wait_for_window "Page D - Chromium" | cut -d'|' -f3) == x11 ]] || fail "the second Chromium is not under XWayland"
  capture "Page D - Chromium" "$(url d)"
  capture "Page C - Chromium" "$(url c)"
  capture "Page D - Chromium" "$(url d)"
else
  echo "KWin runs no XWayland here: the XWayland case is not run"
fi

# Each capture's scripts were unloaded.
for pid in "${apps[@]}"; do
  for run in $(seq 1 10); do
    [[ $(kwin_call /Scripting org.kde.kwin.Scripting.isScriptLoaded "lantrove-$pid-$run") == "(false,)" ]] ||
      fail "the program's script lantrove-$pid-$run is still loaded in KWin"
  done
done
echo "${#expected[@]} captures right"
