#!/bin/bash
# A user's session with the real program under Xvfb and a window manager,
# driven by mouse and keyboard: the start-up box for the missing favourites,
# a drag from the capture list into the shown category, a personal category
# renamed, the page of all categories converted and saved, the window closed.
# The three files and the saved page must then hold exactly what is expected.
# Usage: user_session.sh PATH/TO/Lantrove
set -euo pipefail
program=$1
source "$(dirname "$0")/xsession.sh" 200 259 iconv

mkdir "$work/app"
cp "$program" "$work/app/Lantrove"
crlf > "$work/app/Urlcapture.txt" <<'TEXT'
http://glisse.example/page?a=1&b=<2>
http://reste.example/
TEXT
crlf > "$work/app/WebIni.ini" <<'TEXT'
[General]
Titre Page Html=Mes adresses
Couleur Page Html=#FFFFCC
Couleur Visuelle=13434879
[Favoris]
Rubrique Perso1=
Rubrique Perso2=Jardin
Titre Rubrique Perso1=
Titre Rubrique Perso2=Jardin
TEXT

(cd / && exec env QTWEBENGINE_DISABLE_SANDBOX=1 "$work/app/Lantrove") >"$work/log" 2>&1 &
app=$!

click() { xdotool mousemove $((x + $1)) $((y + $2)); sleep 0.2; xdotool click 1; sleep 0.5; }

# The favourites file does not exist yet: its box comes first; Enter answers it.
box=$(wait_for '^Lantrove$')
sleep 0.5
xdotool windowactivate --sync "$box" 2>/dev/null || true; xdotool key Return

window=$(wait_for '^Lantrove Plus v1\.0$')
sleep 1
read -r x y < <(origin "$window")

# Drag the first captured address onto the shown category (DELPHI).
drag_first_capture_to_category "$x" "$y"

# Options: rename the first personal category, then convert all categories.
click 122 44
click 312 330
xdotool type --delay 50 'Voyages'
xdotool key Return; sleep 0.3
click 36 176
click 360 165
box=$(wait_for '^Lantrove$')
sleep 0.3
xdotool windowactivate --sync "$box" 2>/dev/null || true; xdotool key Return; sleep 0.5

# Save the page: the file dialog takes the full path.
click 216 230
dialog=$(wait_for 'Enregistrer la liste des Url au format HTML')
sleep 0.5
xdotool windowactivate --sync "$dialog" 2>/dev/null || true; xdotool key ctrl+a
xdotool type --delay 20 "$work/page.html"
xdotool key Return
# Saved, and the dialog gone, however busy the machine: the close goes to
# the window.
for _ in $(seq 300); do
  [[ -s $work/page.html ]] && ! xdotool search --onlyvisible --name 'Enregistrer la liste des Url' >/dev/null 2>&1 && break
  sleep 0.1
done

# The page shown made the built-in browser, and with it a new native window.
close_program "$app" || { echo "FAIL: the window did not close"; exit 1; }

crlf > "$work/favoris.expected" <<'TEXT'
F3!http://glisse.example/page?a=1&b=<2>
TEXT
crlf > "$work/Urlcapture.expected" <<'TEXT'
http://glisse.example/page?a=1&b=<2>
http://reste.example/
TEXT
crlf > "$work/WebIni.expected" <<'TEXT'
[General]
Titre Page Html=Mes adresses
Couleur Page Html=#FFFFCC
Couleur Visuelle=13434879
[Favoris]
Rubrique Perso1=Voyages
Rubrique Perso2=Jardin
Titre Rubrique Perso1=Voyages
Titre Rubrique Perso2=Jardin
TEXT
crlf > "$work/page.expected" <<'TEXT'
<p><HTML></p>
<p><HEAD></p>
<p><TITLE>Mes Adresses Favorites </TITLE></p>
<p></HEAD></p>
<p><BODY></p>
<body bgcolor="#FFFFCC">
<p align="center"><b><font face="Comic Sans MS" size="5" color="#0000FF"><u>Mes adresses</u></font></b></p>
<br></br>
<p><b><u>Rubrique Programmation</u></b></p>
<br></br>
<p><b><u>Rubrique Musique</u></b></p>
<br></br>
<p><b><u>Rubrique Logiciels</u></b></p>
<br></br>
<p><b><u>Rubrique DELPHI</u></b></p>
<p><a href="http://glisse.example/page?a=1&amp;b=&lt;2&gt;">http://glisse.example/page?a=1&amp;b=&lt;2&gt;</a></p>
<br></br>
<p><b><u>Rubrique Internet</u></b></p>
<br></br>
<p><b><u>Rubrique Personnel</u></b></p>
<br></br>
<p><b><u>Rubrique Ressources</u></b></p>
<br></br>
<p><b><u>Rubrique Divers</u></b></p>
<br></br>
<p><b><u>Rubrique Voyages</u></b></p>
<br></br>
<p><b><u>Rubrique Jardin</u></b></p>
<br></br>
<center>&#201;quipe Lantrove, d&#233;cembre 2026</center>
<p><center><a href="https://www.lantrove.example">www.lantrove.example</a></p></center>
<p></BODY></p>
<p></HTML></p>
TEXT

failed=0
for pair in "app/favoris.fvx favoris.expected" "app/Urlcapture.txt Urlcapture.expected" \
            "app/WebIni.ini WebIni.expected" "page.html page.expected"; do
  read -r actual expected <<<"$pair"
  if ! cmp -s "$work/$expected" "$work/$actual"; then
    echo "FAIL: $actual differs from what is expected:"
    diff <(od -c "$work/$expected") <(od -c "$work/$actual" 2>&1) | head -20
    failed=1
  fi
done
[[ $failed == 0 ]] || exit 1
echo "1 passed, 0 failed"
