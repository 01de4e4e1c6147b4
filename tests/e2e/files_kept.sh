#!/bin/bash
# The real program under Xvfb and a window manager keeps what the user filed
# when its files misbehave: a file changed on disk while it runs is merged at
# close, a pipe in place of the favourites neither blocks the start nor is
# replaced (the run's favourites go beside it), and, as root, a folder owned
# by root that holds files the user may write gets them written in place.
# Files an editor saved with a byte-order mark lose nothing; a link planted
# over the favourites during the run is not written through; a settings
# file deleted during the run comes back whole; a signal while the close's
# box is open keeps one copy beside, not two.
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

# 4. Files with a UTF-8 byte-order mark, as some editors save them.
mkdir "$work/mark"
cp "$program" "$work/mark/Lantrove"
printf '\xef\xbb\xbfF0!http://premier.example/\r\nF0!http://second.example/\r\n' > "$work/mark/favoris.fvx"
printf '\xef\xbb\xbfhttp://glisse.example/\r\n' > "$work/mark/Urlcapture.txt"
printf '\xef\xbb\xbf[General]\r\nTitre Page Html=Marqu\xc3\xa9\r\n' > "$work/mark/WebIni.ini"
start_in "$work/mark"
drag_first_capture_to_category "$x" "$y"
close_window
wait_for_end
expect_file "$work/mark/favoris.fvx" <<'TEXT'
F0!http://premier.example/
F0!http://second.example/
F3!http://glisse.example/
TEXT
[[ $(grep -c '^\[General\]' "$work/mark/WebIni.ini") == 1 ]] || { echo "FAIL: a second [General]"; failed=1; }
grep -q $'^Titre Page Html=Marqu\xc3\xa9\r$' "$work/mark/WebIni.ini" || { echo "FAIL: the title is lost"; failed=1; }
for name in favoris.fvx WebIni.ini; do
  [[ $(head -c 3 "$work/mark/$name" | od -An -tx1 | tr -d ' ') != efbbbf ]] || { echo "FAIL: $name has a mark"; failed=1; }
done

# 5. A link planted over the favourites during the run, and the settings
# file deleted: what the link leads to is left as it was, and the settings
# come back with their other section.
mkdir "$work/link"
cp "$program" "$work/link/Lantrove"
printf 'F0!http://lue.example/\r\n' > "$work/link/favoris.fvx"
printf 'http://glisse.example/\r\n' > "$work/link/Urlcapture.txt"
printf '[General]\r\nTitre Page Html=Titre\r\n[Autre]\r\nCl\xe9=1\r\n' > "$work/link/WebIni.ini"
printf 'root:x:0:0:root:/root:/bin/bash\n' > "$work/target"
start_in "$work/link"
rm "$work/link/favoris.fvx" "$work/link/WebIni.ini"
ln -s "$work/target" "$work/link/favoris.fvx"
drag_first_capture_to_category "$x" "$y"
close_window
wait_for_end
[[ $(cat "$work/target") == 'root:x:0:0:root:/root:/bin/bash' ]] || { echo "FAIL: written through the link"; failed=1; }
[[ -f $work/link/favoris.fvx && ! -L $work/link/favoris.fvx ]] || { echo "FAIL: favoris.fvx is no file"; failed=1; }
expect_file "$work/link/favoris.fvx" <<'TEXT'
F0!http://lue.example/
F3!http://glisse.example/
TEXT
grep -q $'^Cl\xe9=1\r$' "$work/link/WebIni.ini" || { echo "FAIL: the settings lost their section"; failed=1; }

# 6. The close's box of a file changed elsewhere, and SIGTERM while it is
# open: the favourites are written, their version kept beside once.
mkdir "$work/box"
cp "$program" "$work/box/Lantrove"
printf 'F0!http://a.example/\r\nF0!http://b.example/\r\nF0!http://c.example/\r\n' > "$work/box/favoris.fvx"
printf 'http://glisse.example/\r\n' > "$work/box/Urlcapture.txt"
start_in "$work/box"
printf 'F8!http://leur.example/\r\n' > "$work/box/favoris.fvx"
close_window
wait_for '^Lantrove$' >/dev/null
kill -TERM "$app"
wait_for_end
expect_file "$work/box/favoris.fvx" <<'TEXT'
F0!http://a.example/
F0!http://b.example/
F0!http://c.example/
TEXT
expect_file "$work/box/favoris.fvx.nouveau" <<'TEXT'
F8!http://leur.example/
TEXT
[[ ! -e $work/box/favoris.fvx.nouveau-2 ]] || { echo "FAIL: a second copy beside"; failed=1; }

[[ $failed == 0 ]] || exit 1
echo "passed"
