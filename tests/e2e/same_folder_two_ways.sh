#!/bin/bash
# One copy per folder, whatever the way to it: a second copy started on the
# same folder by another path (bind: a bind mount of the folder, root only,
# 77 when mounting is refused) or with another runtime folder (runtime: the
# first copy with XDG_RUNTIME_DIR, the second without, as from ssh or cron)
# shows the first one's window again and ends without touching the files.
# Usage: same_folder_two_ways.sh bind|runtime PATH/TO/Lantrove
set -euo pipefail
mode=$1 program=$2
[[ $mode == bind || $mode == runtime ]] || { echo "usage: $0 bind|runtime PROGRAM"; exit 2; }
source "$(dirname "$0")/xsession.sh" 160 199 dbus-launch xprop
source "$(dirname "$0")/desktop_user.sh"

fail() { echo "FAIL: $*"; cat "$work"/*.log 2>/dev/null; exit 1; }
title='^Lantrove Plus v1\.0$'
mounted="" first=""
finish() {
  [[ -n $first ]] && kill "$first" 2>/dev/null || true
  [[ -n $mounted ]] && { umount "$mounted" 2>/dev/null || umount -l "$mounted" 2>/dev/null || true; }
  end_buses
  cleanup
}
trap finish EXIT

folder=$work/app
mkdir -p "$folder"
cp "$program" "$folder/Lantrove"
printf 'F3!http://premier.example/\r\n' > "$folder/favoris.fvx"
: > "$folder/Urlcapture.txt"
cp "$folder/favoris.fvx" "$work/favoris.laid"
as_desktop_user self

second=$folder/Lantrove first_env=()
if [[ $mode == bind ]]; then
  [[ $(id -u) == 0 ]] || { echo "SKIP: a bind mount needs root"; exit 77; }
  mkdir "$work/view"
  mount --bind "$folder" "$work/view" 2>/dev/null || { echo "SKIP: mount --bind is not permitted here"; exit 77; }
  mounted=$work/view
  second=$work/view/Lantrove
else
  mkdir -m 700 "$work/run"
  first_env=("XDG_RUNTIME_DIR=$work/run")
fi

# The first copy, its window minimised.
(cd / && exec "${as_user[@]}" "${user_env[@]}" "${first_env[@]}" "$folder/Lantrove") >"$work/first.log" 2>&1 &
first=$!
window=""
for _ in $(seq 150); do
  window=$(xdotool search --onlyvisible --name "$title" 2>/dev/null | head -1) && [[ -n $window ]] && break
  sleep 0.1
done
[[ -n $window ]] || fail "no window for the first copy"
sleep 1
xdotool windowminimize "$window"; sleep 0.5
state_of() { xprop -id "$1" WM_STATE | sed -n 's/.*window state: //p'; }
[[ $(state_of "$window") == Iconic ]] || fail "the window could not be minimised"

# The second copy, the other way: it must end by itself, at once, and well.
launch "$work/second.log" "$second"
for _ in $(seq 100); do kill -0 "$launched" 2>/dev/null || break; sleep 0.1; done
kill -0 "$launched" 2>/dev/null && { kill "$launched"; fail "a second copy ($mode) did not end: both run"; }
status=0
wait "$launched" || status=$?
[[ $status == 0 ]] || fail "the second copy ($mode) ended with $status"
sleep 0.5
[[ $(state_of "$window") == Normal ]] || fail "the first window stays minimised ($mode)"
kill -0 "$first" || fail "the first copy ended"
cmp -s "$work/favoris.laid" "$folder/favoris.fvx" || fail "the second copy wrote the favourites"
echo "1 passed, 0 failed"
