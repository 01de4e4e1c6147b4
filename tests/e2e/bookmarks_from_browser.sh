#!/bin/bash
# Bookmarks that a real Chromium wrote, brought into the real program: the
# user bookmarks two pages with Ctrl+D in Chromium, started normally with a
# fresh profile (Chromium files them in its other bookmarks; Debian's own
# lie in the bar); then, in the program, « Importer des favoris… » from the
# shown category's menu, the Chromium profile chosen in the list, the other
# bookmarks chosen among the folders, the question answered Oui. At close
# the category holds the two pages, in order, and none of the bar's.
# Exported for a browser from the same menu, each goes under the name it had
# in Chromium: the page's French title, markup and all.
# As root, the browser and the program run as "nobody".
# Usage: bookmarks_from_browser.sh PATH/TO/Lantrove PATH/TO/screen_grab
set -euo pipefail
source "$(dirname "$0")/browsercapture.sh" 440 459 "$1" chromium "$2"

fail() { echo "FAIL: $*"; cat "$work/log" 2>/dev/null; grep -sE "\"(name|type|url)\"" "$bookmarks" || true; exit 1; }

page() { # NAME TITLE
  printf '<!DOCTYPE html><html><head><meta charset="utf-8"><title>%s</title></head><body>%s</body></html>\n' \
    "$2" "$2" > "$pages/$1.html"
}
# The title as the browser reads it: « Page à garder « <b>gras</b> » & co ».
page garder "Page à garder « &lt;b&gt;gras&lt;/b&gt; » &amp; co"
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

# A chooser of the given title other than the one that was just answered.
wait_for_next() { # TITLE PREVIOUS_ID
  local found=""
  for _ in $(seq 150); do
    found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | grep -vx "$2" | head -1) && [[ -n $found ]] && break
    sleep 0.1
  done
  [[ -n $found ]] || fail "no second window '$1'"
  echo "$found"
}

start_browser "$(url garder)"
browser_window=$(wait_for_long '^Page à garder')
sleep 1
bookmark "$browser_window" "$(url garder)"
go_to "$browser_window" "$(url aussi)"
wait_for_long '^Page aussi, gardée' >/dev/null
bookmark "$browser_window" "$(url aussi)"
grep -q '"type": "url"' <(sed -n '/"bookmark_bar"/,/"other"/p' "$bookmarks") ||
  fail "no bookmark of Chromium's own in its bar: there is no folder to choose"

start_program
sleep 1
read -r x y < <(origin "$window")
# The menu of the shown (empty) category list, then the profile Chromium
# wrote.
import_first_profile "$x" "$y"
# Then the folders: all of them first, the bar, the other bookmarks.
folders=$(wait_for_next '^Importer des favoris$' "$chooser")
xdotool windowactivate --sync "$folders" 2>/dev/null || true; sleep 0.3
xdotool key --delay 100 Down Down Return
question=$(wait_for '^Avertissement$')
xdotool windowactivate --sync "$question" 2>/dev/null || true; sleep 0.3
xdotool key Return
for _ in $(seq 100); do xdotool search --onlyvisible --name '^Avertissement$' >/dev/null 2>&1 || break; sleep 0.1; done

# The export, last in the same menu; the file dialog takes the full path,
# then a message says what was written.
exported=$work/app/exported.html # where the program may write
xdotool windowactivate --sync "$window" 2>/dev/null || true
xdotool mousemove $((x + 590)) $((y + 280)); sleep 0.2
open_menu click 3
xdotool key --delay 100 Up Return
dialog=$(wait_for '^Exporter les favoris pour un navigateur')
sleep 0.5
xdotool windowactivate --sync "$dialog" 2>/dev/null || true; xdotool key ctrl+a
xdotool type --delay 20 "$exported"
xdotool key Return
box=$(wait_for '^Lantrove$')
for _ in $(seq 100); do [[ -s $exported ]] && break; sleep 0.1; done
xdotool windowactivate --sync "$box" 2>/dev/null || true; xdotool key Return
sleep 0.5
xdotool windowactivate --sync "$window" 2>/dev/null || true; xdotool key alt+F4
for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app" 2>/dev/null && fail "the window did not close"
app=""

# The two pages of the folder chosen, in one category, in Chromium's order.
mapfile -t filed < <(tr -d '\r' < "$work/app/favoris.fvx")
n=${#filed[@]}
(( n == 2 )) || { printf '%s\n' "${filed[@]}"; fail "$n favourites for the folder's 2 bookmarks"; }
[[ ${filed[0]%%!*} == "${filed[1]%%!*}" ]] || { printf '%s\n' "${filed[@]}"; fail "two categories"; }
[[ ${filed[0]#*!} == "$(url garder)" && ${filed[1]#*!} == "$(url aussi)" ]] ||
  { printf '%s\n' "${filed[@]}"; fail "the two pages are not there, in order"; }

# Named in the export as in Chromium, escaped once.
for link in "<A HREF=\"$(url garder)\">Page à garder « &lt;b&gt;gras&lt;/b&gt; » &amp; co</A>" \
            "<A HREF=\"$(url aussi)\">Page aussi, gardée</A>"; do
  grep -qF "$link" "$exported" || { grep -F "$pages" "$exported"; fail "the export does not name: $link"; }
done
echo "1 passed, 0 failed"
