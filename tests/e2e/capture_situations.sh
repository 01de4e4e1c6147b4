#!/bin/bash
# The capture where the browser's files cannot tell the shown page at once,
# with a real browser as people run it (fresh profile and home, a window
# manager and a session bus, started normally): a private window, pages that
# share a title, a page without a title, two profiles, a restart after a
# crash. Each capture must add the shown page or show a message: never
# another address. As root, the browser and the program run as "nobody";
# with AS_ROOT=1 as root.
# Usage: capture_situations.sh PATH/TO/Lantrove chromium|firefox-esr PATH/TO/screen_grab
set -euo pipefail
source "$(dirname "$0")/browsercapture.sh" 360 419 "$@"

page() { # NAME TITLE: no title when TITLE is empty
  local head=""
  [[ -n $2 ]] && head="<title>$2</title>"
  printf '<!DOCTYPE html><html><head><meta charset="utf-8">%s</head><body>%s</body></html>\n' \
    "$head" "$1" > "$pages/$1.html"
}
page start "Depart"
page same1 "Meme titre"
page same2 "Meme titre"
page notitle ""
page secret "Page secrete"
page profil "Page du profil"
page profil_prive "Page du profil"
page apres "Apres le plantage"
page appli "Mon appli"
# A link to a part of the page that retitles it by script, as single-page
# sites do: the browser writes the new address with the title before.
printf '%s\n' '<!DOCTYPE html><html><head><meta charset="utf-8"><title>Partie 0</title></head><body>' \
  '<a href="#suite" onclick="setTimeout(() => document.title = &quot;Partie suite&quot;, 10)"' \
  ' style="display:block;height:300px;font-size:60px">Suite</a></body></html>' > "$pages/partie.html"

[[ $browser == chromium ]] && browser_args+=(--no-first-run)
# The newest visible window whose name matches (the one opened last).
newest() { xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -1; }
wait_newest() {
  local found=""
  for _ in $(seq 600); do found=$(newest "$1") && [[ -n $found ]] && break; sleep 0.1; done
  [[ -n $found ]] || { echo "FAIL: no window '$1'"; exit 1; }
  echo "$found"
}

start_browser "$(url start)"
first=$(wait_for_long 'Depart')
sleep 3
start_program
sleep 1

# What each capture may end in: "PAGE" the shown page's address, "message" a
# message only; "PAGE|message" either.
allowed=()
outcomes=()
capture() { # ALLOWED
  click_capture
  allowed+=("$1")
  outcomes+=("$outcome")
  if [[ $outcome == message ]]; then
    xdotool windowactivate --sync "$box" 2>/dev/null || true; sleep 0.3; xdotool key Return
    for _ in $(seq 50); do xdotool search --onlyvisible --name '^Lantrove$' >/dev/null 2>&1 || break; sleep 0.1; done
  fi
  echo "capture ${#allowed[@]}: $outcome (allowed: $1)"
}

if [[ $browser == firefox* ]]; then
  # Pages that share a title: one, 20 s later the next in the same tab (a
  # tab of its own: a fresh profile opens a welcome tab a while after start).
  sleep 5
  xdotool windowactivate --sync "$first"; sleep 0.3; xdotool key ctrl+t; sleep 1
  go_to "$first" "$(url same1)"
  wait_for_long '^Meme titre' >/dev/null
  sleep 20
  go_to "$first" "$(url same2)"; sleep 3
  capture "$(url same2)|message"
  # A page without a title, in a new tab.
  xdotool windowactivate --sync "$first"; sleep 0.3; xdotool key ctrl+t; sleep 1
  go_to "$first" "$(url notitle)"; sleep 2
  capture "$(url notitle)|message"
  # Tabs that share a title: a third one opened, saved by Firefox a while
  # later as shown; then back to the first of that title by the keyboard,
  # which Firefox's store does not say yet.
  xdotool windowactivate --sync "$first"; sleep 0.3; xdotool key ctrl+t; sleep 1
  go_to "$first" "$(url same1)"
  sleep 20
  xdotool windowactivate --sync "$first"; sleep 0.3; xdotool key ctrl+Page_Up ctrl+Page_Up; sleep 1.5
  capture "$(url same2)|message"
  # A private window.
  start_browser --private-window "$(url secret)"
  wait_for_long 'Page secrete' >/dev/null; sleep 2
  capture message
  # A second instance on a profile folder of its own, in German where its
  # language pack is installed; then a private window of it, on a page with
  # the title of the second instance's page.
  profile=$home/profil2
  mkdir -p "$profile"
  echo 'user_pref("intl.locale.requested", "de");' > "$profile/user.js"
  ((${#as_user[@]} == 0)) || chown -R 65534:65534 "$profile"
  start_browser --profile "$profile" "$(url profil)"
  second_instance=${browser_pids[-1]}
  wait_newest 'Page du profil' >/dev/null; sleep 2
  capture "$(url profil)|message"
  start_browser --profile "$profile" --private-window "$(url profil_prive)"
  private=$(wait_newest 'Page du profil.*Privat'); sleep 2
  echo "private window: $(xdotool getwindowname "$private")"
  capture message
  kill "$second_instance"
  # Killed, then started again on a new page a while later.
  kill -9 "${browser_pids[0]}"
  sleep 8
  start_browser "$(url apres)"
  wait_for_long 'Apres le plantage' >/dev/null; sleep 1
  capture "$(url apres)|message"
else
  # Another window shows a page of the same title as the one opened now.
  go_to "$first" "$(url same1)"; wait_for_long '^Meme titre' >/dev/null
  sleep 4
  xdotool windowactivate --sync "$first"; sleep 0.3; xdotool key ctrl+n
  second=$(wait_for_new_window "$first")
  go_to "$second" "$(url same2)"; sleep 1
  capture "$(url same2)|message"
  # A new tab, nothing typed yet: the browser shows no web page.
  xdotool windowactivate --sync "$second"; sleep 0.3; xdotool key ctrl+t; sleep 1
  capture message
  # In it, a page that goes to a part of itself and retitles itself by
  # script, read a while later: its new address, never the page before.
  go_to "$second" "$(url partie)"; wait_for_long '^Partie 0' >/dev/null; sleep 1
  read -r px py < <(origin "$second")
  xdotool mousemove $((px + 200)) $((py + 200)); sleep 0.3; xdotool click 1
  wait_for_long '^Partie suite' >/dev/null; sleep 4
  capture "$(url partie)#suite"
  xdotool windowactivate --sync "$second"; sleep 0.3; xdotool key ctrl+w; sleep 1
  # A page opened as an application, in a window of its own that the
  # browser writes in a file of its own.
  start_browser --app="$(url appli)"
  wait_newest '^Mon appli$' >/dev/null; sleep 4
  capture "$(url appli)"
  # An incognito window.
  start_browser --incognito "$(url secret)"
  wait_for_long 'Page secrete' >/dev/null; sleep 2
  capture message
  # A second profile in the same browser.
  start_browser --profile-directory="Profile 1" "$(url profil)"
  profile_window=$(wait_newest 'Page du profil')
  sleep 2
  capture "$(url profil)|message"
  xdotool windowactivate --sync "$second" 2>/dev/null || true; sleep 1
  capture "$(url same2)|message"
  # Killed, then started again on a new page a while later.
  # The browser's main process (the first started); its helpers end with it.
  kill -9 "${browser_pids[0]}"
  sleep 8
  start_browser "$(url apres)"
  wait_for_long 'Apres le plantage' >/dev/null; sleep 1
  capture "$(url apres)|message"
fi

xdotool windowactivate --sync "$window" 2>/dev/null || true; xdotool key alt+F4
for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app" 2>/dev/null && { echo "FAIL: the window did not close"; exit 1; }

# The capture list must hold, in order, the page of each capture that showed
# no message, each one allowed there.
mapfile -t added < <(tr -d '\r' < "$work/app/Urlcapture.txt")
fail=0
n=0
for i in "${!allowed[@]}"; do
  if [[ ${outcomes[$i]} == message ]]; then
    [[ "|${allowed[$i]}|" == *"|message|"* ]] || { echo "FAIL: capture $((i + 1)) showed a message"; fail=1; }
    continue
  fi
  got=${added[$n]:-}
  n=$((n + 1))
  [[ "|${allowed[$i]}|" == *"|$got|"* && $got != message ]] ||
    { echo "FAIL: capture $((i + 1)) added '$got', allowed: ${allowed[$i]}"; fail=1; }
done
(( ${#added[@]} == n )) || { echo "FAIL: the list holds ${#added[@]} addresses for $n captures"; fail=1; }
if (( fail )); then
  echo "--- capture list:"; printf '%s\n' "${added[@]}"; echo "--- program:"; tail -20 "$work/log"
  exit 1
fi
echo "1 passed, 0 failed"
