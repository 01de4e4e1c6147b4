#!/bin/bash
# The address menu and the find box of the real program under Xvfb and a
# window manager, by mouse and keyboard as a user would: a right-click opens
# a captured address in the default web browser (a desktop entry named by
# mimeapps.list in the test's own folders, whose program notes what it is
# given), and a file: address too; a javascript: address is refused with a
# box and never reaches the browser; Ctrl+F finds a favourite by part of its
# address, case and accents aside, and shows it selected in its category,
# where Shift+F10 and the entries' letters copy it to the clipboard and
# delete it after the question.
# Usage: address_menu.sh PATH/TO/Lantrove PATH/TO/drag_source
set -euo pipefail
program=$1
helper=$2
source "$(dirname "$0")/xsession.sh" 420 439 iconv

fail() { echo "FAIL: $*"; cat "$work/log" 2>/dev/null; exit 1; }

mkdir -p "$work/app"
cp "$program" "$work/app/Lantrove"
fake_default_browser '%u'
crlf > "$work/app/Urlcapture.txt" <<'TEXT'
http://ouvrir.example/page?a=1&b=2
javascript:alert(1)
file:///etc/hostname
TEXT
crlf > "$work/app/favoris.fvx" <<'TEXT'
F0!http://premier.example/
F5!http://www.Jardinage.example/été
F5!http://autre.example/
TEXT

start_with_test_desktop
read -r x y < <(origin "$window")
xdotool windowactivate --sync "$window" 2>/dev/null || true

# Waits until a file holds the given number of lines.
lines_in() { # FILE COUNT
  for _ in $(seq 100); do
    [[ -f $1 && $(wc -l < "$1") -ge $2 ]] && return 0
    sleep 0.1
  done
  return 1
}
# Opens the menu with the given keys or click, then picks an entry by its
# letter: o Ouvrir, c Copier, s Supprimer.
choose() { # LETTER XDOTOOL_ARGS...
  local letter=$1
  shift
  open_menu "$@"
  sleep 0.2
  xdotool key "$letter"
}

# A right-click on the first captured address, its first entry.
xdotool mousemove $((x + 40)) $((y + 175)) click 1; sleep 0.3
choose o click 3
lines_in "$work/opened" 1 || fail "the browser was not started"
[[ $(cat "$work/opened") == 'http://ouvrir.example/page?a=1&b=2' ]] ||
  fail "the browser was given '$(cat "$work/opened")'"

# The next address, from the keyboard: refused, with a box.
xdotool key Down; sleep 0.3
choose o key shift+F10
box=$(wait_for '^Lantrove$')
xdotool windowactivate --sync "$box" 2>/dev/null || true; xdotool key Return
sleep 0.5
[[ $(wc -l < "$work/opened") == 1 ]] || fail "a javascript: address reached the browser"

# A file: address goes to the browser as well, not to the file's program.
xdotool windowactivate --sync "$window" 2>/dev/null || true
xdotool key Down; sleep 0.3
choose o key shift+F10
lines_in "$work/opened" 2 || fail "the browser was not given the file address"
[[ $(sed -n 2p "$work/opened") == 'file:///etc/hostname' ]] ||
  fail "the browser was given '$(sed -n 2p "$work/opened")' for the file"

# Ctrl+F, part of the address in capitals and without its accent.
xdotool windowactivate --sync "$window" 2>/dev/null || true
xdotool key ctrl+f
finder=$(wait_for '^Rechercher une adresse$')
xdotool windowactivate --sync "$finder" 2>/dev/null || true
xdotool type --delay 60 'JARDINAGE.EXAMPLE/ETE'
sleep 0.5
xdotool key Return
for _ in $(seq 50); do
  [[ -z $(xdotool search --onlyvisible --name '^Rechercher une adresse$' 2>/dev/null) ]] && break
  sleep 0.1
done
# The match shown selected in its list: copied from its menu.
choose c key shift+F10
sleep 0.5
"$helper" clipboard "$work/clipboard"
[[ $(cat "$work/clipboard") == 'http://www.Jardinage.example/été' ]] ||
  fail "the clipboard holds '$(cat "$work/clipboard")' after the find"

# And deleted from its menu, after the question.
choose s key shift+F10
question=$(wait_for '^Avertissement$')
xdotool windowactivate --sync "$question" 2>/dev/null || true; xdotool key Return
sleep 0.5
close_program "$app" || fail "the window did not close"
app=""
printf 'F0!http://premier.example/\r\nF5!http://autre.example/\r\n' > "$work/expected"
cmp -s "$work/expected" "$work/app/favoris.fvx" ||
  { od -c "$work/app/favoris.fvx" | head; fail "the favourites after the deletion differ"; }
echo "5 passed, 0 failed"
