#!/bin/bash
# The capture on KDE's compositor (kwin_wayland, headless, as an unprivileged
# user with a runtime folder and a session bus of their own), which lists its
# windows to its scripts only: firefox-esr and chromium started with no
# switch, so native, and a chromium under XWayland. Each capture must add the
# page of the browser window used last, both ways, and bring that window to
# the front; nothing of the program's is left loaded in KWin. KWin offers the
# tests no pointer: the user's clicks on windows are activations through
# KWin's scripting, the program's button is pressed on the accessibility bus.
# Usage: kwin_capture.sh PATH/TO/Lantrove
set -euo pipefail
program=$1
here=$(dirname "$0")
source "$here/kwin_session.sh"
require_kwin firefox-esr chromium

work=$(mktemp -d)
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do
    pkill -P "$pid" 2>/dev/null || true
    kill "$pid" 2>/dev/null || true
  done
  for _ in $(seq 50); do
    pgrep -u 65534 -f "$work" >/dev/null 2>&1 || break
    sleep 0.1
  done
  rm -rf "$work" 2>/dev/null || true
}
trap cleanup EXIT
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
mkdir -p "$pages" "$work/app" "$work/atspi"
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
[[ $(id -u) == 0 ]] && chown -R 65534:65534 "$pages" "$work/app" "$work/atspi"

window_line() { kwin_windows | awk -F'|' -v caption="$1" '$5 == caption' | head -1; }
wait_for_window() { # CAPTION: its line
  local line until_ms=$(($(date +%s%3N) + 60000))
  while (($(date +%s%3N) < until_ms)); do
    line=$(window_line "$1")
    [[ -n $line ]] && { echo "$line"; return; }
    sleep 0.2
  done
  fail "no window titled '$1'"
}
# Started from the user's shell, as from a terminal.
start_browser() { # NAME PROGRAM ARGUMENTS...
  local name=$1
  shift
  (cd "$home" && exec "${as_user[@]}" "${user_env[@]}" sh -c '"$@"; exit $?' sh "$@") >"$work/$name.log" 2>&1 &
  pids+=($!)
}

start_browser firefox firefox-esr "$(url a)"
start_browser chromium chromium "$(url c)"
[[ $(wait_for_window "Page A — Mozilla Firefox" | cut -d'|' -f3) == native ]] ||
  fail "Firefox runs under XWayland, not natively"
[[ $(wait_for_window "Page C - Chromium" | cut -d'|' -f3) == native ]] ||
  fail "Chromium runs under XWayland, not natively"

# Qt's accessibility on, as under a screen reader.
(cd / && exec "${as_user[@]}" "${user_env[@]}" QT_QPA_PLATFORM=wayland QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
  "$work/app/Lantrove") >"$work/app.log" 2>&1 &
app=$!
pids+=("$app")
program_title="Lantrove Plus v1.0"
wait_for_window "$program_title" >/dev/null
atspi() { "${as_user[@]}" "${user_env[@]}" python3 "$here/atspi_client.py" "$work/atspi" Lantrove "$@"; }

expected=()
# The user brings this browser window forward, then clicks "Capture URL
# Navigateur" in the program: its page is added, the window in front.
capture() { # BROWSER_CAPTION EXPECTED_ADDRESS
  local before until_ms
  kwin_activate "$1"
  kwin_activate "$program_title"
  [[ $(window_line "$program_title" | cut -d'|' -f4) == active ]] || fail "the program could not be activated"
  before=$(atspi items | grep -cxF "$2" || true)
  # Not yet reached there: the window's tree shows no such button.
  atspi press "Capture URL Navigateur" ||
    { atspi dump | head -20; echo "SKIP: the program's button is not found on the accessibility bus"; exit 77; }
  expected+=("$2")
  until_ms=$(($(date +%s%3N) + 30000))
  while (($(atspi items | grep -cxF "$2" || true) == before)); do
    [[ -n $(window_line Lantrove) ]] && fail "capture ${#expected[@]} (expected $2) showed a message instead"
    (($(date +%s%3N) < until_ms)) || fail "capture ${#expected[@]} (expected $2) added nothing"
    sleep 0.2
  done
  [[ $(window_line "$1" | cut -d'|' -f4) == active ]] || fail "capture ${#expected[@]}: '$1' was not brought to the front"
}

# The browser used last among two, both ways.
capture "Page A — Mozilla Firefox" "$(url a)"
capture "Page C - Chromium" "$(url c)"
capture "Page A — Mozilla Firefox" "$(url a)"

# An XWayland browser window beside the native ones.
if [[ -n $x_display ]]; then
  start_browser xchromium chromium --ozone-platform=x11 "--user-data-dir=$home/x-chromium" "$(url d)"
  [[ $(wait_for_window "Page D - Chromium" | cut -d'|' -f3) == x11 ]] || fail "the second Chromium is not under XWayland"
  capture "Page D - Chromium" "$(url d)"
  capture "Page C - Chromium" "$(url c)"
  capture "Page D - Chromium" "$(url d)"
else
  echo "KWin runs no XWayland here: the XWayland case is not run"
fi

# Each capture's scripts were unloaded.
for run in $(seq 1 40); do
  [[ $(kwin_call /Scripting org.kde.kwin.Scripting.isScriptLoaded "lantrove-$app-$run") == "(false,)" ]] ||
    fail "the program's script lantrove-$app-$run is still loaded in KWin"
done

# The program saves its list as it closes.
kwin_script "for (const w of workspace.clientList()) if (w.caption === \"$program_title\") w.closeWindow();" >/dev/null
for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app" 2>/dev/null && fail "the program did not close"
printf '%s\r\n' "${expected[@]}" >"$work/expected"
if ! cmp -s "$work/expected" "$work/app/Urlcapture.txt"; then
  diff <(tr -d '\r' <"$work/expected") <(tr -d '\r' <"$work/app/Urlcapture.txt") || true
  fail "the captures added other addresses (above: expected, then added)"
fi
echo "${#expected[@]} captures right"
