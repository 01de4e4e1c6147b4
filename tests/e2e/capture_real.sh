#!/bin/bash
# The capture with a real browser as people run it: started normally, with a
# fresh profile of a fresh home, on a desktop with a window manager and a
# session bus. The user browses (types addresses, clicks a link, opens a tab
# and a second window, switches between them) and captures after each step
# with the real program; at close the capture list must hold, in order, the
# page shown each time, and the names file each page's title as its name. As root, the browser and the program run as the user
# "nobody", as on a desktop; with AS_ROOT=1 they run as root.
# Usage: capture_real.sh PATH/TO/Lantrove chromium|firefox-esr PATH/TO/screen_grab
set -euo pipefail
source "$(dirname "$0")/browsercapture.sh" 300 359 "$@"

page() { # NAME TITLE [BODY]
  printf '<!DOCTYPE html><html><head><meta charset="utf-8"><title>%s</title></head><body>%s</body></html>\n' \
    "$2" "${3:-$2}" > "$pages/$1.html"
}
# The link fills the top of the page, so that a click there follows it.
page a "Page A, la première" '<a href="b.html" style="display:block;height:300px;font-size:60px">Vers B</a>'
page b "Page B"
page c "Page C"
page d "Page D"

# The key that shows a window's first tab.
first_tab_key=ctrl+1
[[ $browser == firefox* ]] && first_tab_key=alt+1
start_browser "$(url a)"

# The browser's first window; a fresh profile may open a welcome tab beside
# the page: the page's own tab is brought forward by its title.
first=$(wait_for_long 'Page A, la première')
# The user looks at the page a moment before the first capture.
sleep 2

start_program
sleep 1

expected=()
# Each capture must add the shown page: a message fails the test.
capture() { # EXPECTED
  click_capture
  expected+=("$1")
  [[ $outcome == page ]] || { echo "FAIL: capture ${#expected[@]} (expected $1) showed a message instead"; exit 1; }
  [[ -z ${SHOTS:-} ]] || "$screen_grab" "$SHOTS/capture-${#expected[@]}.png"
}
in_browser() { # WINDOW KEYS...
  xdotool windowactivate --sync "$1" 2>/dev/null || true
  sleep 0.5
  shift
  xdotool key --delay 100 "$@"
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
# The same page, read for a while: the browser's files hold it already.
sleep 4
capture "$(url d)"

xdotool windowactivate --sync "$window" 2>/dev/null || true; xdotool key alt+F4
for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app" 2>/dev/null && { echo "FAIL: the window did not close"; exit 1; }

# Measured, not asserted: from the click to the address in the list, as the
# list is looked at every tenth of a second.
echo "click to address (ms), each capture: ${capture_times[*]} (the last: a page shown for a while)"
printf '%s\r\n' "${expected[@]}" > "$work/expected"
if ! cmp -s "$work/expected" "$work/app/Urlcapture.txt"; then
  echo "FAIL: the capture list holds:"
  diff <(tr -d '\r' < "$work/expected") <(tr -d '\r' < "$work/app/Urlcapture.txt") || true
  echo "--- program:"; tail -20 "$work/log"
  exit 1
fi
printf '%s\t%s\r\n' "Page A, la première" "$(url a)" "Page B" "$(url b)" "Page C" "$(url c)" "Page D" "$(url d)" |
  sort > "$work/names.expected"
sort "$work/app/noms.txt" 2>/dev/null > "$work/names.sorted" || true
if ! cmp -s "$work/names.expected" "$work/names.sorted"; then
  echo "FAIL: the names file holds:"
  diff <(tr -d '\r' < "$work/names.expected") <(tr -d '\r' < "$work/names.sorted") || true
  exit 1
fi
echo "1 passed, 0 failed"
