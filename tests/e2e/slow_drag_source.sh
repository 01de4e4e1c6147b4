#!/bin/bash
# Drags from a source that answers late, or never, as a busy or hung program
# does, onto the real program under Xvfb and a window manager. Each question
# to such a source holds the window up to the toolkit's bound: it is asked
# once per drag, not again at the drop, and a silent one nothing more.
# Usage: slow_drag_source.sh PATH/TO/Lantrove PATH/TO/drag_source
set -euo pipefail
program=$1
source_helper=$2
source "$(dirname "$0")/xsession.sh" 340 359

failed=0
fail() { echo "FAIL: $*"; failed=1; }

mkdir "$work/p"
cp "$program" "$work/p/Lantrove"
: >"$work/p/favoris.fvx"
: >"$work/p/Urlcapture.txt"
(cd / && exec env QTWEBENGINE_DISABLE_SANDBOX=1 "$work/p/Lantrove") >"$work/log" 2>&1 &
app=$!
window=$(wait_for '^Lantrove Plus v1\.0$')
xdotool windowmove "$window" 0 0; sleep 0.5
read -r wx wy < <(origin "$window")

# Drags from the helper, answering after DELAY ms (or never), onto the
# capture list, held there for HOLD seconds; prints what the program took,
# then the longest the window took to answer in the 1.5 s after the drop,
# in milliseconds. The helper's questions go to $work/asked.
drag_slow() { # DELAY HOLD FORMAT FILE...
  local delay=$1 hold=$2 hx hy step helper took longest=0
  shift 2
  DRAG_SOURCE_DELAY_MS=$delay "$source_helper" drag 'Source lente' "$@" >"$work/source.out" 2>"$work/source.err" &
  local source_pid=$!
  helper=$(wait_for '^Source lente$')
  xdotool windowmove "$helper" 900 40; sleep 0.5
  read -r hx hy < <(origin "$helper")
  xdotool mousemove $((hx + 100)) $((hy + 60)); sleep 0.3
  xdotool mousedown 1; sleep 0.3
  for step in $(seq 1 12); do
    xdotool mousemove $((hx + 100 + (wx + 228 - hx - 100) * step / 12)) $((hy + 60 + (wy + 300 - hy - 60) * step / 12))
    sleep 0.1
  done
  xdotool mousemove $((wx + 229)) $((wy + 301)); sleep "$hold"
  xdotool mousemove $((wx + 228)) $((wy + 300)); sleep 0.3
  xdotool mouseup 1
  for _ in 1 2 3 4 5 6; do
    sleep 0.25
    took=$("$source_helper" ping "$window") || took=30000
    ((took > longest)) && longest=$took
  done
  for _ in $(seq 300); do [[ -s $work/source.out ]] && break; sleep 0.1; done
  kill "$source_pid" 2>/dev/null || true; wait "$source_pid" 2>/dev/null || true
  grep '^asked ' "$work/source.err" >"$work/asked" || true
  echo "$(cat "$work/source.out") $longest"
}

asked() { grep -c "^asked $1\$" "$work/asked" || true; }

# Never answers: one question, at the drag's entry; refused, and the window
# answers at once after the drop.
printf 'http://muette.example/\r\n' >"$work/silent"
read -r taken ms < <(drag_slow never 6 text/uri-list "$work/silent")
[[ $taken == none ]] || fail "the silent source's drop was answered '$taken'"
[[ $(wc -l <"$work/asked") == 1 ]] || fail "the silent source was asked $(wc -l <"$work/asked") times: $(tr '\n' ' ' <"$work/asked")"
(( ms < 2000 )) || fail "after the silent source's drop, the window took $ms ms to answer"
echo "silent source: $(tr '\n' ' ' <"$work/asked")then the window answered in $ms ms"

# Answers each question 1.5 s late: its link is filed, each format asked
# once, at the drag's entry.
printf 'http://lente.example/\r\n' >"$work/slow"
read -r taken ms < <(drag_slow 1500 5 text/uri-list "$work/slow")
[[ $taken == copy ]] || fail "the slow source's drop was answered '$taken'"
for format in text/x-moz-url text/uri-list; do
  [[ $(asked "$format") == 1 ]] || fail "the slow source was asked $(asked "$format") times for $format"
done
(( ms < 2000 )) || fail "after the slow source's drop, the window took $ms ms to answer"
echo "slow source: $(tr '\n' ' ' <"$work/asked")then the window answered in $ms ms"

# And a source that answers at once, after them: taken as always.
printf 'http://vive.example/\r\n' >"$work/quick"
read -r taken ms < <(drag_slow "" 0.3 text/uri-list "$work/quick")
[[ $taken == copy ]] || fail "the quick source's drop was answered '$taken'"

kill -TERM "$app"
for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
expected=$'http://lente.example/\r\nhttp://vive.example/\r'
[[ $(cat "$work/p/Urlcapture.txt") == "$expected" ]] ||
  fail "the capture list holds: $(cat -v "$work/p/Urlcapture.txt")"

[[ $failed == 0 ]] && echo "slow drag sources: all passed"
exit $failed
