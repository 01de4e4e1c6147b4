#!/bin/bash
# Filing, moving, deleting and taking back by the keyboard alone, in the real
# window under Xvfb and a window manager (xdotool keys, no mouse): Ctrl+F
# finds each address, Shift+F10 and the entries' letters file a captured
# address into DELPHI (« Classer dans ») and move it on to Programmation
# (« Déplacer vers »), Delete and Oui delete a favourite from the middle of
# its list; Ctrl+Z takes the three steps back, Ctrl+Y and Ctrl+Shift+Z do the
# first two again. The default web browser, a desktop entry named by
# mimeapps.list in the test's own folders, gets an http and a file address.
# The files written at close must hold exactly the result.
# Usage: keyboard_filing.sh PATH/TO/Lantrove
set -euo pipefail
program=$1
source "$(dirname "$0")/xsession.sh" 460 479 iconv

fail() { echo "FAIL: $*"; cat "$work/log" 2>/dev/null; exit 1; }

mkdir -p "$work/app"
cp "$program" "$work/app/Lantrove"
fake_default_browser '%U'
crlf > "$work/app/Urlcapture.txt" <<'TEXT'
http://classe.example/page
file:///etc/hostname
TEXT
crlf > "$work/app/favoris.fvx" <<'TEXT'
F0!http://prog.example/
F3!http://delphi.example/a
F3!http://delphi.example/milieu
F3!http://delphi.example/z
TEXT
cp "$work/app/Urlcapture.txt" "$work/captures-before"

start_with_test_desktop
xdotool windowactivate --sync "$window" 2>/dev/null || true

# Ctrl+F, the text, Enter: the first match shown selected in its list, which
# takes the keyboard (the categories' matches come before the capture list's).
find_address() { # TEXT
  xdotool windowactivate --sync "$window" 2>/dev/null || true
  xdotool key ctrl+f
  local finder
  finder=$(wait_for '^Rechercher une adresse$')
  xdotool windowactivate --sync "$finder" 2>/dev/null || true
  xdotool key ctrl+a
  xdotool type --delay 40 "$1"
  sleep 0.3
  xdotool key Return
  for _ in $(seq 50); do
    [[ -z $(xdotool search --onlyvisible --name '^Rechercher une adresse$' 2>/dev/null) ]] && return 0
    sleep 0.1
  done
  fail "the find box stayed open"
}
# Shift+F10, then each letter: all but the last open a submenu.
menu_letters() { # LETTER...
  open_menu key shift+F10
  while (($# > 1)); do
    open_menu key "$1"
    shift
  done
  xdotool key "$1"
  sleep 0.3
}
lines_in() { # FILE COUNT
  for _ in $(seq 100); do
    [[ -f $1 && $(wc -l < "$1") -ge $2 ]] && return 0
    sleep 0.1
  done
  return 1
}

# File the captured address into DELPHI (C&lasser dans, &DELPHI), then move
# DELPHI's copy on to Programmation (&Déplacer vers, &Programmation).
find_address 'classe.example'
menu_letters l d
find_address 'classe.example'
menu_letters d p
# Delete a favourite from the middle of DELPHI, answering Oui.
find_address 'milieu'
xdotool key Delete
question=$(wait_for '^Avertissement$')
xdotool windowactivate --sync "$question" 2>/dev/null || true
xdotool key Return
for _ in $(seq 50); do
  [[ -z $(xdotool search --onlyvisible --name '^Avertissement$' 2>/dev/null) ]] && break
  sleep 0.1
done
xdotool windowactivate --sync "$window" 2>/dev/null || true

# Back three steps, forward two: the filing and the move stand, the
# deletion does not.
for key in ctrl+z ctrl+z ctrl+z ctrl+y ctrl+shift+z; do
  xdotool key "$key"
  sleep 0.2
done

# The default browser, from the keyboard: an http favourite and a file: capture.
# Enter at once on the first entry, chosen as the menu opens.
find_address 'prog.example'
menu_letters Return
find_address 'hostname'
menu_letters o
lines_in "$work/opened" 2 || fail "the browser did not get both addresses"
printf 'http://prog.example/\nfile:///etc/hostname\n' > "$work/opened-expected"
cmp -s "$work/opened-expected" "$work/opened" || fail "the browser got: $(cat "$work/opened")"

close_program "$app" || fail "the window did not close"
app=""
crlf > "$work/expected" <<'TEXT'
F0!http://prog.example/
F0!http://classe.example/page
F3!http://delphi.example/a
F3!http://delphi.example/milieu
F3!http://delphi.example/z
TEXT
cmp -s "$work/expected" "$work/app/favoris.fvx" ||
  { cat "$work/app/favoris.fvx"; fail "the favourites written at close differ"; }
cmp -s "$work/captures-before" "$work/app/Urlcapture.txt" ||
  { cat "$work/app/Urlcapture.txt"; fail "the capture list written at close differs"; }
echo "3 passed, 0 failed"
