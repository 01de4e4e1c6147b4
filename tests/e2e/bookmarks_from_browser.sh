#!/bin/bash
# Bookmarks that a real Chromium wrote, brought into the real program: the
# user bookmarks two pages with Ctrl+D in Chromium, started normally with a
# fresh profile; then, in the program, « Importer des favoris… » from the
# shown category's menu, the Chromium profile chosen in the list, the
# question answered Oui. At close the category holds the profile's bookmarks,
# both pages last, in order.
# As root, the browser and the program run as "nobody".
# Usage: bookmarks_from_browser.sh PATH/TO/Lantrove PATH/TO/screen_grab
set -euo pipefail
source "$(dirname "$0")/browsercapture.sh" 440 459 "$1" chromium "$2"

fail() { echo "FAIL: $*"; cat "$work/log" 2>/dev/null; exit 1; }

page() { # NAME TITLE
  printf '<!DOCTYPE html><html><head><meta charset="utf-8"><title>%s</title></head><body>%s</body></html>\n' \
    "$2" "$2" > "$pages/$1.html"
}
page garder "Page à garder"
page aussi "Page aussi, gardée"
bookmarks=$home/.config/chromium/Default/Bookmarks

# Ctrl+D in the shown tab; Chromium writes its file a moment later.
bookmark() { # WINDOW ADDRESS
  xdotool windowactivate --sync "$1" 2>/dev/null || true; sleep 0.5
  xdotool key ctrl+d
  for _ in $(seq 300); do grep -qsF "\"$2\"" "$bookmarks" && break; sleep 0.1; done
  grep -qsF "\"$2\"" "$bookmarks" || fail "Chromium did not write the bookmark of $2"
  xdotool key Escape
}

start_browser "$(url garder)"
browser_window=$(wait_for_long '^Page à garder')
sleep 1
bookmark "$browser_window" "$(url garder)"
go_to "$browser_window" "$(url aussi)"
wait_for_long '^Page aussi, gardée' >/dev/null
bookmark "$browser_window" "$(url aussi)"

start_program
sleep 1
read -r x y < <(origin "$window")
xdotool windowactivate --sync "$window" 2>/dev/null || true
# The menu of the shown (empty) category list; its last two entries are the
# import and the export.
xdotool mousemove $((x + 590)) $((y + 280)); sleep 0.2
open_menu click 3
xdotool key --delay 100 Up Up Return
chooser=$(wait_for '^Importer des favoris$')
xdotool windowactivate --sync "$chooser" 2>/dev/null || true; sleep 0.3
# The first choice is a file; the next, the profile Chromium wrote.
xdotool key --delay 100 Down Return
question=$(wait_for '^Avertissement$')
xdotool windowactivate --sync "$question" 2>/dev/null || true; sleep 0.3
xdotool key Return
sleep 0.5
xdotool windowactivate --sync "$window" 2>/dev/null || true; xdotool key alt+F4
for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app" 2>/dev/null && fail "the window did not close"
app=""

# Every bookmark of the profile (Debian's Chromium starts with some of its
# own) in one category, in Chromium's order: the two pages last.
mapfile -t filed < <(tr -d '\r' < "$work/app/favoris.fvx")
written=$(grep -c '"type": "url"' "$bookmarks")
n=${#filed[@]}
(( n == written && n >= 2 )) || { printf '%s\n' "${filed[@]}"; fail "$n favourites for $written bookmarks"; }
[[ $(printf '%s\n' "${filed[@]%%!*}" | sort -u | wc -l) == 1 ]] ||
  { printf '%s\n' "${filed[@]}"; fail "the bookmarks went into several categories"; }
[[ ${filed[n - 2]#*!} == "$(url garder)" && ${filed[n - 1]#*!} == "$(url aussi)" ]] ||
  { printf '%s\n' "${filed[@]}"; fail "the two pages are not last, in order"; }
echo "1 passed, 0 failed"
