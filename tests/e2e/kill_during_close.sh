#!/bin/bash
# The real program, under Xvfb with a window manager, asked to close and
# killed with SIGKILL at a random moment of its close, while it saves its
# three files, again and again. After every kill each file must be wholly the
# one it read at start-up or wholly the one a finished close writes; a
# leftover of a replacement may only hold a whole file too.
# Usage: kill_during_close.sh PATH/TO/Lantrove [KILLS]
set -euo pipefail
program=$1
kills=${2:-16}
source "$(dirname "$0")/xsession.sh" 260 299 cmp

files=(favoris.fvx Urlcapture.txt WebIni.ini)
mkdir "$work/before" "$work/after" "$work/app"
cp "$program" "$work/app/Lantrove"

# Files as a hand or an older program may leave them (LF line ends, the
# categories interleaved, settings without the program's keys): a finished
# close rewrites each of them, large enough for the save to take a while.
awk 'BEGIN { for (i = 0; i < 400000; i++)
               printf "F%d!http://rubrique-%d.example/page/%d?x=%d\n", 9 - i % 10, i % 10, i, i * 7919 }' \
  > "$work/before/favoris.fvx"
awk 'BEGIN { for (i = 0; i < 150000; i++) printf "http://capture.example/%d/lien?n=%d\n", i, i * 31 }' \
  > "$work/before/Urlcapture.txt"
printf '[General]\nTitre Page Html=Mes adresses\n' > "$work/before/WebIni.ini"

lay_old_files() {
  for file in "${files[@]}"; do
    rm -f "$work/app/$file" "$work/app/$file".*
    cp "$work/before/$file" "$work/app/$file"
  done
}

start_program() {
  (cd / && exec "$work/app/Lantrove") >"$work/log" 2>&1 &
  app=$!
  window=$(wait_for '^Lantrove Plus v1\.0$')
  sleep 0.5
}

ask_to_close() {
  xdotool windowactivate --sync "$window" 2>/dev/null || true
  xdotool key --window "$window" alt+F4
}

# A file replaced whole gets a new inode: hard links to the laid files tell,
# without starting a process, when the close has replaced all three.
link_laid_files() {
  rm -rf "$work/laid" && mkdir "$work/laid"
  for file in "${files[@]}"; do ln "$work/app/$file" "$work/laid/$file"; done
}
all_replaced() {
  local file
  for file in "${files[@]}"; do [[ ! $work/app/$file -ef $work/laid/$file ]] || return 1; done
}
now_ms() { local us=${EPOCHREALTIME/./}; echo $(( us / 1000 )); }

# One close to its end: what it writes, and how long its saves take.
lay_old_files
start_program
link_laid_files
ask_to_close
begin=$(now_ms)
first=$begin asked=$begin
# On a busy machine the window may not have the focus yet, and the key goes
# nowhere: asked again until the close begins.
until all_replaced; do
  (( $(now_ms) - first < 30000 )) || { echo "FAIL: the close did not replace the three files"; exit 1; }
  if (( $(now_ms) - asked > 2000 )) && [[ $work/app/favoris.fvx -ef $work/laid/favoris.fvx ]]; then
    ask_to_close
    begin=$(now_ms) asked=$(now_ms)
  fi
done
save_ms=$(( $(now_ms) - begin + 1 ))
for _ in $(seq 300); do kill -0 "$app" 2>/dev/null || break; sleep 0.01; done
kill -0 "$app" 2>/dev/null && { echo "FAIL: the window did not close"; exit 1; }
wait "$app" || true
app=""
for file in "${files[@]}"; do
  cp "$work/app/$file" "$work/after/$file"
  cmp -s "$work/before/$file" "$work/after/$file" && { echo "FAIL: the close left $file as it was"; exit 1; }
done
echo "the close replaces its three files within ${save_ms} ms"

whole() { # FILE PATH: "old", "new" or nothing
  if cmp -s "$work/before/$1" "$2"; then echo old
  elif cmp -s "$work/after/$1" "$2"; then echo new
  fi
}

RANDOM=20261215
mixed=0 untouched=0 finished=0 leftovers=0
for kill in $(seq "$kills"); do
  lay_old_files
  start_program
  ask_to_close
  # Waited out in the shell, a few milliseconds being the whole span.
  deadline=$(( $(now_ms) + RANDOM % save_ms ))
  while (( $(now_ms) < deadline )); do :; done
  kill -KILL "$app" 2>/dev/null || true
  wait "$app" 2>/dev/null || true
  app=""

  states=""
  for file in "${files[@]}"; do
    state=$(whole "$file" "$work/app/$file")
    [[ -n $state ]] || { echo "FAIL: $file after kill $kill is neither the old file nor the new one"; exit 1; }
    states+=" $state"
    for leftover in "$work/app/$file".*; do
      [[ -e $leftover ]] || continue
      leftovers=$((leftovers + 1))
      [[ -n $(whole "$file" "$leftover") ]] || { echo "FAIL: $(basename "$leftover") holds a part of a file"; exit 1; }
    done
  done
  case $states in
    *old*new* | *new*old*) mixed=$((mixed + 1)) ;;
    *new*) finished=$((finished + 1)) ;;
    *) untouched=$((untouched + 1)) ;;
  esac
done
echo "$kills kills: $mixed between two files, $untouched before the first was replaced," \
     "$finished after the last; $leftovers leftovers"
echo "$kills passed, 0 failed"
