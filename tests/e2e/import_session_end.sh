#!/bin/bash
# The end of the session during an import, with the real program under Xvfb
# and a window manager: a favourite filed with the mouse, then an import from
# a Firefox profile whose database never ends its read (its bookmarks table
# a view that recurses for ever), started from the category's menu. SIGTERM,
# SIGHUP and SIGINT each save the favourite at once and end the program by
# that signal, the import dropped, no copy of the database left behind.
# Usage: import_session_end.sh PATH/TO/Lantrove
set -euo pipefail
program=$1
source "$(dirname "$0")/xsession.sh" 460 479 dbus-launch iconv sqlite3
source "$(dirname "$0")/desktop_user.sh"
set -m

fail() { echo "FAIL: $*"; cat "$work/log" 2>/dev/null; exit 1; }
# What the program put in its temporary folder, Qt's runtime folder aside.
copies() { ls -A "$work/tmp" | grep -v '^runtime-' || true; }

crlf > "$work/favoris.laid" <<<'F0!http://prog.example/'
crlf > "$work/Urlcapture.laid" <<<'http://glisse.example/page?a=1'
crlf > "$work/favoris.expected" <<'TEXT'
F0!http://prog.example/
F3!http://glisse.example/page?a=1
TEXT

lay_home() {
  local profile=$work/home/.mozilla/firefox/piege
  mkdir -p "$profile"
  printf '[Profile0]\nName=piege\nIsRelative=1\nPath=piege\n' > "$work/home/.mozilla/firefox/profiles.ini"
  sqlite3 "$profile/places.sqlite" <<'SQL'
CREATE TABLE moz_places (id INTEGER PRIMARY KEY, url TEXT);
CREATE VIEW moz_bookmarks AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n)
  SELECT i AS id, 0 AS parent, 2 AS type, 0 AS position, '' AS title, 0 AS fk, '' AS guid FROM n WHERE i < 0;
SQL
}

passed=0
for end in TERM HUP INT; do
  what="SIG$end during an import"
  rm -rf "$work/app" "$work/home" "$work/tmp" && mkdir "$work/app" "$work/home" "$work/tmp"
  cp "$program" "$work/app/Lantrove"
  cp "$work/favoris.laid" "$work/app/favoris.fvx"; cp "$work/Urlcapture.laid" "$work/app/Urlcapture.txt"
  lay_home
  as_desktop_user self
  user_env+=("TMPDIR=$work/tmp")
  launch "$work/log" "$work/app/Lantrove"
  app=$launched
  window=$(wait_for '^Lantrove Plus v1\.0$')
  sleep 1
  read -r x y < <(origin "$window")
  drag_first_capture_to_category "$x" "$y"

  # The category's menu, « Importer des favoris… », then the Firefox profile.
  import_first_profile "$x" "$y"
  wait_for '^Importation des favoris$' >/dev/null
  sleep 1
  [[ -n $(copies) ]] || fail "$what: the import made no copy to read"
  kill -0 "$app" 2>/dev/null || fail "$what: the program ended by itself"

  start=$(date +%s%N)
  kill -"$end" "$app"
  for _ in $(seq 200); do kill -0 "$app" 2>/dev/null || break; sleep 0.05; done
  kill -0 "$app" 2>/dev/null && fail "$what: the program still runs 10 s after the signal"
  took=$(( ($(date +%s%N) - start) / 1000000 ))
  status=0
  wait "$app" || status=$?
  app=""
  end_buses
  echo "measured: $what, the program ended $took ms after the signal"
  (( took < 3000 )) || fail "$what: the end took $took ms"
  [[ $status == $((128 + $(kill -l "$end"))) ]] || fail "$what: exit status $status"
  cmp -s "$work/favoris.expected" "$work/app/favoris.fvx" ||
    { od -c "$work/app/favoris.fvx" | head; fail "$what: favoris.fvx is not the favourites of the window"; }
  [[ -z $(copies) ]] || fail "$what: left in the temporary folder: $(copies)"
  passed=$((passed + 1))
done
echo "$passed passed, 0 failed"
