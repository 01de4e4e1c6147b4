#!/bin/bash
# The end of a desktop session or of a terminal with the real program under
# Xvfb, a window manager and a session bus: after changes made with mouse and
# keyboard, SIGTERM, SIGHUP and SIGINT each save the three files as a close
# does, without a box, and end the program by that signal. A session
# manager's log-off has the files saved when it asks, and the program ended
# when it says so; its checkpoint has them saved, and the program goes on.
# A save that fails is told on the standard error output, in French, and the
# program still ends. Signals sent again and again while large files are
# being saved leave them exactly as a close writes them. As root, every case
# runs again as the user "nobody".
# Usage: session_end.sh PATH/TO/Lantrove [PATH/TO/session_manager]
set -euo pipefail
program=$1
session_manager=${2:-}
source "$(dirname "$0")/xsession.sh" 180 199 dbus-launch iconv cmp
source "$(dirname "$0")/desktop_user.sh"
# The program runs as a job of its own: a background job of a script without
# job control would start with SIGINT ignored.
set -m

fail() { echo "FAIL: $*"; cat "$work/log" 2>/dev/null; exit 1; }

users=(self)
[[ $(id -u) == 0 ]] && users+=(nobody)

# With a second argument, the program runs in a session of the test's session
# manager ($app is then the manager, which ends with the program's status).
start_program() { # USER [SESSION_MANAGER]
  as_desktop_user "$1"
  launch "$work/log" ${2:+"$2"} "$work/app/Lantrove"
  app=$launched
  window=$(wait_for '^Lantrove Plus v1\.0$')
  sleep 1
}

# Waits for the program's end; sets status to its exit status.
ended() {
  status=0
  for _ in $(seq 200); do kill -0 "$app" 2>/dev/null || break; sleep 0.05; done
  kill -0 "$app" 2>/dev/null && fail "the program did not end"
  wait "$app" || status=$?
  app=""
  end_buses
}

lay_files() { # FAVOURITES CAPTURES SETTINGS
  rm -rf "$work/app" "$work/home" && mkdir "$work/app" "$work/home"
  cp "$program" "$work/app/Lantrove"
  cp "$1" "$work/app/favoris.fvx"; cp "$2" "$work/app/Urlcapture.txt"; cp "$3" "$work/app/WebIni.ini"
}

same_files() { # EXPECTED_FAVOURITES EXPECTED_CAPTURES EXPECTED_SETTINGS WHAT
  local file expected
  for pair in "favoris.fvx $1" "Urlcapture.txt $2" "WebIni.ini $3"; do
    read -r file expected <<<"$pair"
    cmp -s "$expected" "$work/app/$file" ||
      { diff <(od -c "$expected") <(od -c "$work/app/$file") | head -10; fail "$4: $file differs"; }
  done
  # A running program holds its lock file beside them; an ended one leaves none.
  local extra kept=(-e Lantrove -e favoris.fvx -e Urlcapture.txt -e WebIni.ini)
  [[ -n ${app:-} ]] && kill -0 "$app" 2>/dev/null && kept+=(-e .lantrove.lock)
  extra=$(ls -A "$work/app" | grep -vx "${kept[@]}" || true)
  [[ -z $extra ]] || fail "$4: files left beside the three: $extra"
}

# Small files, changed by the user: an address dragged into the shown
# category, the first personal category renamed.
crlf > "$work/favoris.laid" <<<'F0!http://prog.example/'
crlf > "$work/Urlcapture.laid" <<'TEXT'
http://glisse.example/page?a=1
http://reste.example/
TEXT
crlf > "$work/WebIni.laid" <<'TEXT'
[General]
Titre Page Html=Mes adresses
[Favoris]
Rubrique Perso2=Jardin
Titre Rubrique Perso2=Jardin
TEXT
crlf > "$work/favoris.expected" <<'TEXT'
F0!http://prog.example/
F3!http://glisse.example/page?a=1
TEXT
crlf > "$work/WebIni.expected" <<'TEXT'
[General]
Titre Page Html=Mes adresses
Couleur Page Html=
Couleur Visuelle=-2147483633
[Favoris]
Rubrique Perso2=Jardin
Titre Rubrique Perso2=Jardin
Rubrique Perso1=Voyages
Titre Rubrique Perso1=Voyages
TEXT

# Waits until the program has answered the session manager's second request
# to save (the first comes when it joins the session).
saved_for_session() {
  for _ in $(seq 100); do
    (( $(grep -c 'client saved\|client could not save' "$work/log") >= 2 )) && return
    sleep 0.1
  done
  fail "$what: no answer to the session manager"
}

change_with_mouse_and_keyboard() {
  read -r x y < <(origin "$window")
  drag_first_capture_to_category "$x" "$y"
  xdotool mousemove $((x + 122)) $((y + 44)) click 1; sleep 0.5
  xdotool mousemove $((x + 312)) $((y + 330)) click 1; sleep 0.3
  xdotool type --delay 30 'Voyages'; xdotool key Return; sleep 0.5
}

ends=(TERM HUP INT)
[[ -n $session_manager ]] && ends+=(log-off)
passed=0
for user in "${users[@]}"; do
  for end in "${ends[@]}"; do
    lay_files "$work/favoris.laid" "$work/Urlcapture.laid" "$work/WebIni.laid"
    [[ $user == nobody ]] && chown -R 65534:65534 "$work/app"
    if [[ $end == log-off ]]; then
      what="a log-off as $user"
      start_program "$user" "$session_manager"
      change_with_mouse_and_keyboard
      kill -USR1 "$app"
      saved_for_session
      same_files "$work/favoris.expected" "$work/Urlcapture.laid" "$work/WebIni.expected" "$what, when asked"
      ended
      [[ $status == 0 ]] || fail "$what: exit status $status"
      grep -q 'die sent' "$work/log" || fail "$what: the program ended before it was told to"
    else
      what="SIG$end as $user"
      start_program "$user"
      change_with_mouse_and_keyboard
      kill -"$end" "$app"
      ended
      [[ $status == $((128 + $(kill -l "$end"))) ]] || fail "$what: exit status $status"
    fi
    same_files "$work/favoris.expected" "$work/Urlcapture.laid" "$work/WebIni.expected" "$what"
    passed=$((passed + 1))
  done
done

# A checkpoint of a session that goes on: the files saved, the program runs.
if [[ -n $session_manager ]]; then
  what="a checkpoint"
  lay_files "$work/favoris.laid" "$work/Urlcapture.laid" "$work/WebIni.laid"
  start_program self "$session_manager"
  change_with_mouse_and_keyboard
  kill -USR2 "$app"
  saved_for_session
  same_files "$work/favoris.expected" "$work/Urlcapture.laid" "$work/WebIni.expected" "$what"
  sleep 6
  [[ -n $(xdotool search --onlyvisible --name '^Lantrove Plus v1\.0$') ]] || fail "$what: the window went"
  grep -q 'program ended' "$work/log" && fail "$what: the program ended"
  xdotool windowactivate --sync "$window" 2>/dev/null || true
  xdotool key alt+F4
  ended
  [[ $status == 0 ]] || fail "$what: exit status $status after the close"
  passed=$((passed + 1))
fi

# Whether the program has started the web engine's processes.
web_engine_runs() { grep -qs "^[0-9]* (QtWebEngineProc) . $app " /proc/[0-9]*/stat; }

# A box open at the end (the help of "Aide", Alt+A) does not hold it up; the
# built-in browser, once made, leaves the signals to the program.
for state in "a box open" "the browser page shown"; do
  what="SIGTERM with $state"
  lay_files "$work/favoris.laid" "$work/Urlcapture.laid" "$work/WebIni.laid"
  start_program self
  change_with_mouse_and_keyboard
  if [[ $state == *box* ]]; then
    xdotool windowactivate --sync "$window" 2>/dev/null || true; xdotool key alt+a
    wait_for '^Lantrove$' >/dev/null
  else
    xdotool mousemove $((x + 190)) $((y + 44)) click 1
    for _ in $(seq 100); do web_engine_runs && break; sleep 0.1; done
    web_engine_runs || fail "$what: the web engine did not start"
    sleep 2
  fi
  kill -TERM "$app"
  ended
  [[ $status == 143 ]] || fail "$what: exit status $status"
  same_files "$work/favoris.expected" "$work/Urlcapture.laid" "$work/WebIni.expected" "$what"
  passed=$((passed + 1))
done

# Files the program may read but not replace, in a folder where it may not
# make a file: the failure goes to the standard error output and the program
# ends, with no box that would wait for an answer.
if [[ $(id -u) != 0 ]] || [[ " ${users[*]} " == *" nobody "* ]]; then
  user=self
  [[ $(id -u) == 0 ]] && user=nobody
  for end in TERM log-off; do
    [[ $end == log-off && -z $session_manager ]] && continue
    what="a failed save at a ${end/TERM/SIGTERM} as $user"
    lay_files "$work/favoris.laid" "$work/Urlcapture.laid" "$work/WebIni.laid"
    chmod 444 "$work/app"/{favoris.fvx,Urlcapture.txt,WebIni.ini}
    chmod 555 "$work/app"
    if [[ $end == log-off ]]; then
      start_program "$user" "$session_manager"
      change_with_mouse_and_keyboard
      kill -USR1 "$app"
    else
      start_program "$user"
      change_with_mouse_and_keyboard
      kill -TERM "$app"
    fi
    ended
    chmod 755 "$work/app"
    [[ $status == 1 ]] || fail "$what: exit status $status"
    grep -q "^Lantrove : Impossible de créer le fichier $work/app/favoris.fvx\.$" "$work/log" ||
      fail "$what: the failure is not on the standard error output"
    same_files "$work/favoris.laid" "$work/Urlcapture.laid" "$work/WebIni.laid" "$what"
    passed=$((passed + 1))
  done
fi

# Large files, which a close rewrites (categories in order, CR LF): what a
# close writes, then the same after a storm of signals during the save.
awk 'BEGIN { for (i = 0; i < 300000; i++)
               printf "F%d!http://rubrique-%d.example/page/%d\n", 9 - i % 10, i % 10, i }' > "$work/favoris.big"
awk 'BEGIN { for (i = 0; i < 100000; i++) printf "http://capture.example/%d\n", i }' > "$work/Urlcapture.big"
printf '[General]\nTitre Page Html=Beaucoup\n' > "$work/WebIni.big"
lay_files "$work/favoris.big" "$work/Urlcapture.big" "$work/WebIni.big"
start_program self
close_program "$app" || fail "the close did not end the program"
ended
[[ $status == 0 ]] || fail "the close did not end the program"
for file in favoris.fvx Urlcapture.txt WebIni.ini; do cp "$work/app/$file" "$work/$file.closed"; done
cmp -s "$work/favoris.big" "$work/favoris.fvx.closed" && fail "the close left the favourites as they were"

for user in "${users[@]}"; do
  what="signals during the save as $user"
  lay_files "$work/favoris.big" "$work/Urlcapture.big" "$work/WebIni.big"
  [[ $user == nobody ]] && chown -R 65534:65534 "$work/app"
  start_program "$user"
  kill -TERM "$app"
  storms=0
  for _ in $(seq 200); do
    kill -TERM "$app" 2>/dev/null && kill -INT "$app" 2>/dev/null && kill -HUP "$app" 2>/dev/null || break
    storms=$((storms + 1))
    sleep 0.005
  done
  ended
  [[ $status == 143 ]] || fail "$what: exit status $status"
  echo "$what: $storms rounds of signals before the end"
  same_files "$work/favoris.fvx.closed" "$work/Urlcapture.txt.closed" "$work/WebIni.ini.closed" "$what"
  passed=$((passed + 1))
done
echo "$passed passed, 0 failed"
