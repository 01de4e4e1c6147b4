#!/bin/bash
# The real program under Xvfb and a window manager keeps what the user filed
# when its files misbehave: a file changed on disk while it runs is merged at
# close, a pipe in place of the favourites neither blocks the start nor is
# replaced (the run's favourites go beside it), and, as root, a folder owned
# by root that holds files the user may write gets them written in place.
# Usage: files_kept.sh PATH/TO/Lantrove
set -euo pipefail
program=$1
source "$(dirname "$0")/xsession.sh" 190 199 iconv setpriv

failed=0
expect_file() { # FILE, then the expected lines on stdin
  if ! cmp -s <(crlf) "$1"; then
    echo "FAIL: $1 holds:"; od -c "$1" | head -20; failed=1
  fi
}

# Starts the program of folder $1 (as the user $2 when given), answers the
# boxes of the start-up, and leaves the window's corner in x y.
start_in() {
  local as=()
  [[ -n ${2:-} ]] && as=(setpriv --reuid="$2" --regid="$2" --clear-groups env HOME=/tmp)
  (cd / && exec "${as[@]}" "$1/Lantrove") >"$work/log" 2>&1 &
  app=$!
  window=$(wait_for '^Lantrove Plus v1\.0$')
  sleep 1
  read -r x y < <(origin "$window")
}

answer_box() {
  local box
  box=$(wait_for '^Lantrove$')
  sleep 0.5
  xdotool windowactivate --sync "$box" 2>/dev/null || true; xdotool key Return; sleep 0.5
}

close_window() {
  xdotool windowactivate --sync "$window" 2>/dev/null || true; xdotool key alt+F4
}

wait_for_end() {
  for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$app" 2>/dev/null && { echo "FAIL: the window did not close"; cat "$work/log"; exit 1; }
  app=""
}

# 1. Changed on disk while the window runs.
mkdir "$work/merge"
cp "$program" "$work/merge/Lantrove"
printf 'F3!http://ancienne.example/\r\nF0!http://effacée-ailleurs.example/\r\n' | iconv -f UTF-8 -t CP1252 \
  > "$work/merge/favoris.fvx"
printf 'http://glisse.example/\r\n' > "$work/merge/Urlcapture.txt"
crlf > "$work/merge/WebIni.ini" <<'TEXT'
[General]
Titre Page Html=Mes adresses
TEXT
start_in "$work/merge"
# The other side: a favourite deleted and one added, a capture added, the
# page title changed.
printf 'F3!http://ancienne.example/\r\nF5!http://ajoutée-ailleurs.example/\r\n' | iconv -f UTF-8 -t CP1252 \
  > "$work/merge/favoris.fvx"
printf 'http://glisse.example/\r\nhttp://capturée-ailleurs.example/\r\n' | iconv -f UTF-8 -t CP1252 \
  > "$work/merge/Urlcapture.txt"
crlf > "$work/merge/WebIni.ini" <<'TEXT'
[General]
Titre Page Html=Titre d'ailleurs
TEXT
# The window: the capture dragged into DELPHI, a personal category renamed.
drag_first_capture_to_category "$x" "$y"
xdotool mousemove $((x + 122)) $((y + 44)); sleep 0.2; xdotool click 1; sleep 0.5
xdotool mousemove $((x + 312)) $((y + 330)); sleep 0.2; xdotool click 1; sleep 0.3
xdotool type --delay 50 'Voyages'; xdotool key Return; sleep 0.3
close_window
wait_for_end
expect_file "$work/merge/favoris.fvx" <<'TEXT'
F3!http://ancienne.example/
F3!http://glisse.example/
F5!http://ajoutée-ailleurs.example/
TEXT
expect_file "$work/merge/Urlcapture.txt" <<'TEXT'
http://glisse.example/
http://capturée-ailleurs.example/
TEXT
expect_file "$work/merge/WebIni.ini" <<'TEXT'
[General]
Titre Page Html=Titre d'ailleurs
[Favoris]
Rubrique Perso1=Voyages
Titre Rubrique Perso1=Voyages
TEXT

# 2. A pipe named like the favourites file.
mkdir "$work/pipe"
cp "$program" "$work/pipe/Lantrove"
mkfifo "$work/pipe/favoris.fvx"
printf 'http://glisse.example/\r\n' > "$work/pipe/Urlcapture.txt"
(cd / && exec "$work/pipe/Lantrove") >"$work/log" 2>&1 &
app=$!
answer_box
window=$(wait_for '^Lantrove Plus v1\.0$')
sleep 1
read -r x y < <(origin "$window")
drag_first_capture_to_category "$x" "$y"
close_window
answer_box # the favourites went beside the pipe
wait_for_end
[[ -p $work/pipe/favoris.fvx ]] || { echo "FAIL: the pipe was replaced"; failed=1; }
expect_file "$work/pipe/favoris.fvx.nouveau" <<'TEXT'
F3!http://glisse.example/
TEXT

# 3. As root: a folder of root's holding files that an unprivileged user may
# write; the program runs as that user.
if [[ $(id -u) == 0 ]]; then
  shared="$work/shared"
  mkdir "$shared"
  chmod 755 "$work" "$shared"
  cp "$program" "$shared/Lantrove"
  printf 'http://glisse.example/\r\n' > "$shared/Urlcapture.txt"
  : > "$shared/favoris.fvx"
  : > "$shared/WebIni.ini"
  chmod 666 "$shared/Urlcapture.txt" "$shared/favoris.fvx" "$shared/WebIni.ini"
  start_in "$shared" 65534
  drag_first_capture_to_category "$x" "$y"
  close_window
  wait_for_end
  expect_file "$shared/favoris.fvx" <<'TEXT'
F3!http://glisse.example/
TEXT
  grep -q 'Couleur Visuelle=-2147483633' "$shared/WebIni.ini" || { echo "FAIL: settings not written"; failed=1; }
  [[ $(ls "$shared" | wc -l) == 4 ]] || { echo "FAIL: more files:"; ls -la "$shared"; failed=1; }
fi

[[ $failed == 0 ]] || exit 1
echo "passed"
