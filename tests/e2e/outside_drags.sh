#!/bin/bash
# Drags from other X clients onto the real program, with a real mouse, under
# Xvfb and a window manager: a helper of the tests that drags chosen data (as
# a browser or a file manager would), a link of a page in Firefox and in
# Chromium, and a second copy of the program; and drops on the parts of a
# control that are not its text (a scroll bar, the address box's arrow).
# Then the program's files must hold exactly what the drops gave, the names
# file the names that came with them, and the clipboard what the green box
# copied.
# Usage: outside_drags.sh PATH/TO/Lantrove PATH/TO/drag_source
set -euo pipefail
program=$1
source_helper=$2
source "$(dirname "$0")/xsession.sh" 300 339 setpriv dbus-launch

copy_a=""
source_pid=""
browser=""
user_bus=""
# A browser runs in a session of its own: all its processes end with it.
stop_browser() {
  [[ -n $browser ]] || return 0
  kill -- -"$browser" 2>/dev/null || true
  for _ in $(seq 50); do kill -0 -- -"$browser" 2>/dev/null || break; sleep 0.1; done
  browser=""
}
stop_others() {
  stop_browser
  for pid in $source_pid $copy_a $user_bus; do kill "$pid" 2>/dev/null || true; done
}
trap 'stop_others; cleanup' EXIT

failed=0
fail() { echo "FAIL: $*"; failed=1; }

# The program's windows all bear one title: the one that is not $1.
window_other_than() {
  local id
  for _ in $(seq 150); do
    for id in $(xdotool search --onlyvisible --name '^Lantrove Plus v1\.0$' 2>/dev/null); do
      [[ $id != "$1" ]] && { echo "$id"; return; }
    done
    sleep 0.1
  done
  echo "FAIL: no window of the program" >&2; cat "$work"/*/log >&2; exit 1
}

# With the mouse, in steps, from one point of the screen to another.
drag() {
  local x0=$1 y0=$2 x1=$3 y1=$4 step
  xdotool mousemove "$x0" "$y0"; sleep 0.3
  xdotool mousedown 1; sleep 0.3
  for step in $(seq 1 12); do
    xdotool mousemove $((x0 + (x1 - x0) * step / 12)) $((y0 + (y1 - y0) * step / 12)); sleep 0.1
  done
  xdotool mousemove $((x1 + 1)) $((y1 + 1)); sleep 0.3
  xdotool mousemove "$x1" "$y1"; sleep 0.3
  xdotool mouseup 1; sleep 0.8
}

# Drags the given formats and files from the helper to a point of the
# screen; prints what the target took (copy, move, link or none).
drag_from_helper() {
  local to_x=$1 to_y=$2 window hx hy
  shift 2
  "$source_helper" drag 'Source de glisser' "$@" >"$work/source.out" 2>>"$work/source.log" &
  source_pid=$!
  window=$(wait_for '^Source de glisser$')
  xdotool windowmove "$window" 900 40; sleep 0.5
  read -r hx hy < <(origin "$window")
  drag $((hx + 100)) $((hy + 60)) "$to_x" "$to_y"
  for _ in $(seq 30); do [[ -s $work/source.out ]] && break; sleep 0.1; done
  kill "$source_pid" 2>/dev/null || true; wait "$source_pid" 2>/dev/null || true
  source_pid=""
  cat "$work/source.out"
}

clipboard() { "$source_helper" clipboard "$work/clipboard"; cat "$work/clipboard"; }

expect_taken() { # WHAT EXPECTED ACTUAL
  [[ $3 == "$2" ]] || fail "$1: the drop was answered '$3', not '$2'"
}

start_copy() { # FOLDER
  cp "$program" "$1/Lantrove"
  (cd / && exec env QTWEBENGINE_DISABLE_SANDBOX=1 "$1/Lantrove") >"$1/log" 2>&1 &
}

close_copy() { # WINDOW PID
  xdotool windowactivate --sync "$1" 2>/dev/null || true; xdotool key alt+F4
  for _ in $(seq 100); do kill -0 "$2" 2>/dev/null || return 0; sleep 0.1; done
  fail "a copy of the program did not close"
}

# The copy that receives the drops (B), at the top left, and another copy
# (A), lower right. B's category DELPHI is long enough for a scroll bar.
mkdir "$work/a" "$work/b"
{
  printf 'F3!http://deja.example/\r\n'
  for n in $(seq 40); do printf 'F3!http://rempli.example/%s\r\n' "$n"; done
} >"$work/b/favoris.fvx"
printf 'http://capture.example/\r\n' >"$work/b/Urlcapture.txt"
cp "$work/b/favoris.fvx" "$work/b/favoris.before"
start_copy "$work/b"
app=$!
b=$(window_other_than none)
xdotool windowmove "$b" 0 0; sleep 0.5
read -r bx by < <(origin "$b")

printf 'F1!http://favori-a.example/\r\n' >"$work/a/favoris.fvx"
{
  printf 'http://copie-a.example/\r\n'
  printf 'http://long.example/?q='; head -c 5000000 /dev/zero | tr '\0' 'x'; printf '\r\n'
} >"$work/a/Urlcapture.txt"
cp "$work/a/favoris.fvx" "$work/a/favoris.before"
cp "$work/a/Urlcapture.txt" "$work/a/Urlcapture.before"
start_copy "$work/a"
copy_a=$!
a=$(window_other_than "$b")
xdotool windowmove "$a" 560 330; sleep 1
read -r ax ay < <(origin "$a")

# Links with a comment, a file among them, onto the capture list; the plain
# text beside them does not count, nor a line holding a lone CR. The helper
# proposes a move: the program takes a copy.
printf '# deux liens\r\nhttp://liste.example/1\r\nhttp://cass\xc3\xa9.example/pa\rge\r\nfile:///tmp/Mes%%20notes.txt\r\n' >"$work/links"
printf 'http://pas-ceci.example/' >"$work/decoy"
expect_taken "links onto the capture list" copy \
  "$(drag_from_helper $((bx + 228)) $((by + 300)) text/uri-list "$work/links" text/plain "$work/decoy")"

# Links the files' code page cannot hold, onto the capture list: two links
# of a text/x-moz-url offered alone (Qt shows it as a text/uri-list of the
# first), file names whose bytes are not UTF-8, and lines of text in other
# scripts. Each is kept as a browser writes it.
printf 'http://moz.example/1\nPremier\nhttp://moz.example/2\nSecond' | iconv -f UTF-8 -t UTF-16LE >"$work/moz"
expect_taken "two links of a text/x-moz-url" copy \
  "$(drag_from_helper $((bx + 228)) $((by + 300)) text/x-moz-url "$work/moz")"
# A link whose name comes in the HTML beside it, as a browser puts it.
printf 'http://html.example/1\r\n' >"$work/html-link"
printf '<meta charset="utf-8"><a href="http://html.example/1">Lien &amp; <b>texte</b>\n en &eacute;t&eacute;</a>' \
  >"$work/html"
expect_taken "a link named by its HTML" copy \
  "$(drag_from_helper $((bx + 228)) $((by + 300)) text/uri-list "$work/html-link" text/html "$work/html")"
printf 'file:///home/marie/a\xffb.txt\r\nfile:///home/marie/caf\xe9.txt\r\n' >"$work/bytes"
expect_taken "file names that are not UTF-8" copy \
  "$(drag_from_helper $((bx + 228)) $((by + 300)) text/uri-list "$work/bytes")"
printf 'http://ru.example/Москва\nhttp://jp.example/例え\nhttp://fr.example/été€\nhttp://москва.рф/\nпример.рф/путь\nwww.пример.рф\n' >"$work/scripts"
expect_taken "text in other scripts" copy \
  "$(drag_from_helper $((bx + 228)) $((by + 300)) text/plain "$work/scripts")"

# Plain text onto the button of another category: its usable lines, filed there.
printf '  http://texte.example/a  \n\n\thttp://texte.example/b\nune\007cloche\n' >"$work/text"
expect_taken "text onto a category button" copy \
  "$(drag_from_helper $((bx + 508)) $((by + 15)) text/plain "$work/text")"

# Onto the shown category list's scroll bar.
printf 'http://barre.example/1\r\nhttp://barre.example/2\r\n' >"$work/bar"
expect_taken "links onto a list's scroll bar" copy \
  "$(drag_from_helper $((bx + 696)) $((by + 200)) text/uri-list "$work/bar")"

# And the program's own drag, from its capture list, onto the same scroll bar.
drag $((bx + 40)) $((by + 175)) $((bx + 696)) $((by + 250))

# Text that holds no address is refused.
printf ' \n\t\n' >"$work/blank"
expect_taken "blank text onto a category list" none \
  "$(drag_from_helper $((bx + 590)) $((by + 200)) text/plain "$work/blank")"

# Onto the green box: the clipboard gets it.
printf 'http://vert.example/\r\n' >"$work/green"
expect_taken "a link onto the green box" copy \
  "$(drag_from_helper $((bx + 228)) $((by + 133)) text/uri-list "$work/green")"
[[ $(clipboard) == 'http://vert.example/' ]] || fail "the clipboard holds '$(clipboard)' after the green box"

# Onto the address box's arrow, on the browser page: the box shows it. The
# web view replaces the native window when it is first made.
xdotool mousemove $((bx + 185)) $((by + 44)) click 1; sleep 3
b=$(window_other_than "$a")
printf 'http://boite.example/' >"$work/box"
expect_taken "text onto the address box's arrow" copy \
  "$(drag_from_helper $((bx + 435)) $((by + 101)) text/plain "$work/box")"
xdotool mousemove $((bx + 200)) $((by + 101)) click 1; sleep 0.3
xdotool key ctrl+a ctrl+c; sleep 0.3
[[ $(clipboard) == 'http://boite.example/' ]] || fail "the address box shows '$(clipboard)'"
xdotool mousemove $((bx + 46)) $((by + 44)) click 1; sleep 0.5

# A link of a page, and the address bar's icon, in each real browser, run as
# a user would: an unprivileged user with a session bus and a normal profile
# of its own. Firefox files its link in the shown category, Chromium on the
# button of "Musique"; both icons go to the capture list. A browser that is
# not installed is left out.
mkdir "$work/home"
for name in firefox-esr chromium; do
  printf '<html><head><title>Page de %s</title></head><body style="font-size:40px">' "$name" >"$work/home/$name.html"
  printf '<a href="http://%s.example/page?x=1&y=2">Un lien de %s</a></body></html>' "$name" "$name" \
    >>"$work/home/$name.html"
done
chown -R 65534:65534 "$work/home"; chmod 755 "$work"
as_user() { setpriv --reuid=65534 --regid=65534 --clear-groups env HOME="$work/home" DISPLAY="$DISPLAY" "$@"; }
eval "$(as_user dbus-launch --sh-syntax)"
user_bus=$DBUS_SESSION_BUS_PID

# Shows the browser's page, then drags from points of its window to points
# of the screen. Usage: drag_from_browser BROWSER WINDOW_NAME [FROM_X FROM_Y TO_X TO_Y]...
drag_from_browser() {
  local window wx wy
  as_user setsid "$1" "file://$work/home/$1.html" >"$work/$1.log" 2>&1 &
  browser=$!
  window=$(wait_for "$2")
  shift 2
  sleep 8
  # One that opens maximised is restored by a double-click on its title bar.
  read -r wx wy < <(origin "$window")
  if [[ $wx -lt 10 ]]; then xdotool mousemove 640 $((wy - 10)) click --repeat 2 --delay 100 1; sleep 1; fi
  xdotool windowsize "$window" 540 280; xdotool windowmove "$window" 725 0; sleep 1.5
  read -r wx wy < <(origin "$window")
  while (($# >= 4)); do
    drag $((wx + $1)) $((wy + $2)) "$3" "$4"
    shift 4
  done
  stop_browser
}

from_firefox=""
from_chromium=""
icons=""
browser_names=""
if command -v firefox-esr >/dev/null; then
  drag_from_browser firefox-esr 'Mozilla Firefox' 60 118 $((bx + 590)) $((by + 220)) \
    141 64 $((bx + 228)) $((by + 320))
  from_firefox='F3!http://firefox-esr.example/page?x=1&y=2\r\n'
  icons+="file://$work/home/firefox-esr.html\r\n"
  browser_names+="Un lien de firefox-esr\thttp://firefox-esr.example/page?x=1&y=2\r\n"
  browser_names+="Page de firefox-esr\tfile://$work/home/firefox-esr.html\r\n"
else
  echo "note: firefox-esr is not installed, no drag from it"
fi
if command -v chromium >/dev/null; then
  drag_from_browser chromium 'Chromium' 60 152 $((bx + 668)) $((by + 15)) \
    195 63 $((bx + 228)) $((by + 320))
  from_chromium='F1!http://chromium.example/page?x=1&y=2\r\n'
  icons+="file://$work/home/chromium.html\r\n"
  browser_names+="Un lien de chromium\thttp://chromium.example/page?x=1&y=2\r\n"
  browser_names+="Page de chromium\tfile://$work/home/chromium.html\r\n"
else
  echo "note: chromium is not installed, no drag from it"
fi

# From the other copy: its first captured address onto this copy's shown
# list. It names the same controls as this copy's own drags: this copy must
# take the address it carries, not its own selected capture (nor show the
# list-index error when none is selected).
drag $((ax + 40)) $((ay + 175)) $((bx + 590)) $((by + 200))
if xdotool search --onlyvisible --name '^Lantrove$' >/dev/null 2>&1; then
  fail "a box showed after the drop from the other copy"
  xdotool key Return; sleep 0.5
fi

# The other copy's address of 5 MB onto its own green box: the clipboard
# gets it whole.
drag $((ax + 40)) $((ay + 188)) $((ax + 228)) $((ay + 133))
clipboard >/dev/null
head -c -2 "$work/a/Urlcapture.before" | tail -n 1 >"$work/long"
cmp -s "$work/long" "$work/clipboard" ||
  fail "the clipboard holds $(wc -c <"$work/clipboard") bytes of the address of $(wc -c <"$work/long")"

close_copy "$b" "$app"
close_copy "$a" "$copy_a"

{
  printf 'F0!http://texte.example/a\r\nF0!http://texte.example/b\r\n'
  printf '%b' "$from_chromium"
  cat "$work/b/favoris.before"
  printf 'F3!http://barre.example/1\r\nF3!http://barre.example/2\r\nF3!http://capture.example/\r\n'
  printf '%b' "$from_firefox"
  printf 'F3!http://copie-a.example/\r\n'
} >"$work/b/favoris.expected"
{
  printf 'http://capture.example/\r\nhttp://liste.example/1\r\nfile:///tmp/Mes%%20notes.txt\r\n'
  printf 'http://moz.example/1\r\nhttp://moz.example/2\r\nhttp://html.example/1\r\n'
  printf 'file:///home/marie/a%%FFb.txt\r\nfile:///home/marie/caf%%E9.txt\r\n'
  printf 'http://ru.example/%%D0%%9C%%D0%%BE%%D1%%81%%D0%%BA%%D0%%B2%%D0%%B0\r\n'
  printf 'http://jp.example/%%E4%%BE%%8B%%E3%%81%%88\r\nhttp://fr.example/\xe9t\xe9\x80\r\n'
  printf 'http://xn--80adxhks.xn--p1ai/\r\n'
  printf 'xn--e1afmkfd.xn--p1ai/%%D0%%BF%%D1%%83%%D1%%82%%D1%%8C\r\nwww.xn--e1afmkfd.xn--p1ai\r\n'
  printf '%b' "$icons"
} >"$work/b/Urlcapture.expected"
for pair in "b/favoris.fvx b/favoris.expected" "b/Urlcapture.txt b/Urlcapture.expected" \
            "a/favoris.fvx a/favoris.before" "a/Urlcapture.txt a/Urlcapture.before"; do
  read -r actual expected <<<"$pair"
  if ! cmp -s "$work/$expected" "$work/$actual"; then
    fail "$actual differs from what is expected:"
    diff <(cut -c1-100 "$work/$expected") <(cut -c1-100 "$work/$actual") | head -20
  fi
done
# The names that came with the addresses: the titles of a text/x-moz-url,
# the text of a link in HTML, a link's text and a page's title from each
# browser. Links, plain text and the other copy's drag name nothing.
{
  printf 'Premier\thttp://moz.example/1\r\nSecond\thttp://moz.example/2\r\n'
  printf 'Lien & texte en \xc3\xa9t\xc3\xa9\thttp://html.example/1\r\n'
  printf '%b' "$browser_names"
} | sort >"$work/b/noms.expected"
sort "$work/b/noms.txt" 2>/dev/null >"$work/b/noms.sorted" || true
cmp -s "$work/b/noms.expected" "$work/b/noms.sorted" ||
  { fail "the names file differs from what is expected:"; diff "$work/b/noms.expected" "$work/b/noms.sorted" || true; }
[[ ! -s $work/a/noms.txt ]] || fail "the other copy wrote names: $(cat "$work/a/noms.txt")"
[[ $failed == 0 ]] || exit 1
echo "1 passed, 0 failed"
