#!/bin/bash
# The real program started from a folder whose name is not valid UTF-8
# (byte 0xFF): its three files are read and written in that folder, and
# nothing lands in / (where a program folder that could not be spelt used to
# lead). Then, as root, started where it cannot know its folder (no /proc):
# it says so in a box and ends, writing nothing.
# XSESSION_DISPLAYS="FIRST LAST" picks the displays to use.
# Usage: program_folder.sh PATH/TO/Lantrove
set -euo pipefail
program=$1
# shellcheck disable=SC2086
source "$(dirname "$0")/xsession.sh" ${XSESSION_DISPLAYS:-200 259}

folder=$work/bad$'\xff'
mkdir "$folder"
cp "$program" "$folder/Lantrove"
printf 'F4!http://garde.example/\r\n' > "$folder/favoris.fvx"
files=(favoris.fvx WebIni.ini Urlcapture.txt)
before=$(for name in "${files[@]}"; do stat -c '%n %Y %s' "/$name" 2>/dev/null || true; done)

(cd / && exec env QTWEBENGINE_DISABLE_SANDBOX=1 "$folder/Lantrove") >"$work/log" 2>&1 &
app=$!
# The missing capture list and settings: their start-up box is answered.
box=$(wait_for '^Lantrove$')
sleep 0.5
xdotool windowactivate --sync "$box" 2>/dev/null || true; xdotool key Return
window=$(wait_for '^Lantrove Plus v1\.0$')
sleep 1
xdotool windowactivate --sync "$window" 2>/dev/null || true; xdotool key alt+F4
for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app" 2>/dev/null && { echo "FAIL: the window did not close (a box?)"; cat "$work/log"; exit 1; }

failed=0
for name in "${files[@]}"; do
  [[ -f $folder/$name ]] || { echo "FAIL: $name was not written in the program's folder"; failed=1; }
done
[[ $(cat "$folder/favoris.fvx") == $'F4!http://garde.example/\r' ]] \
  || { echo "FAIL: the favourites were not read from the program's folder"; failed=1; }
after=$(for name in "${files[@]}"; do stat -c '%n %Y %s' "/$name" 2>/dev/null || true; done)
[[ $before == "$after" ]] || { echo "FAIL: a file was written in /"; failed=1; }
[[ $failed == 0 ]] || exit 1

if [[ $(id -u) == 0 ]] && unshare -m --propagation private true 2>/dev/null; then
  rm "$folder"/*.{fvx,ini,txt}
  (cd / && exec unshare -m --propagation private \
     sh -c 'umount -l /proc && exec env QTWEBENGINE_DISABLE_SANDBOX=1 "$1"' sh "$folder/Lantrove") \
    >"$work/log" 2>&1 &
  app=$!
  box=$(wait_for '^Lantrove$')
  sleep 0.5
  xdotool windowactivate --sync "$box" 2>/dev/null || true; xdotool key Return
  for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$app" 2>/dev/null && { echo "FAIL: the program goes on without its folder"; exit 1; }
  leftover=$(ls -A "$folder")
  [[ $leftover == Lantrove ]] || { echo "FAIL: files were written without a known folder: $leftover"; exit 1; }
  after=$(for name in "${files[@]}"; do stat -c '%n %Y %s' "/$name" 2>/dev/null || true; done)
  [[ $before == "$after" ]] || { echo "FAIL: a file was written in /"; exit 1; }
fi
echo "1 passed, 0 failed"
