#!/bin/bash
# The window on GNOME Shell (headless, as an unprivileged user with a
# runtime folder, a session bus and settings of their own), which draws no
# frame around Wayland windows: the program's window draws its own title
# bar, with a close box that closes it (its files saved) and no minimise or
# maximise button; a second copy on the same folder launched as the dash
# does (with the startup id of the shell's launch, DESKTOP_STARTUP_ID, and
# no activation token, as Debian 12's GLib hands over) ends and brings the
# first window to the front, above another one.
# Usage: gnome_window.sh PATH/TO/Lantrove PATH/TO/gnome_input
set -euo pipefail
program=$1
input=${2:-}
source "$(dirname "$0")/gnome_session.sh"
require_gnome
[[ -x $input ]] || { echo "SKIP: no input client for GNOME was built"; exit 77; }


start_gnome_session "$work/home" no-x11 absent
cp "$program" "$work/Lantrove"
cp "$input" "$work/gnome_input"
coproc INPUT { cd / && exec "${as_user[@]}" "${user_env[@]}" "$work/gnome_input" 2>>"$work/input.log"; }
pids+=("$INPUT_PID")
send() { echo "$1" >&"${INPUT[1]}"; read -r -t 10 answer <&"${INPUT[0]}" || fail "the input client did not answer '$1'"; }

# "FOCUS|X Y WIDTH HEIGHT" of the window of this process.
window_of() { gnome_windows | awk -F'|' -v pid="$1" '$1 == pid {print $3 "|" $4}' | head -1; }
focused_pid() { gnome_windows | awk -F'|' '$3 == "focus" {print $1}'; }
has_focus() { [[ $(focused_pid) == "$1" ]]; }
wait_until() { # SECONDS WHAT COMMAND...: fails after SECONDS
  local until_ms=$(($(date +%s%3N) + $1 * 1000))
  until "${@:3}"; do
    (($(date +%s%3N) < until_ms)) || fail "$2"
    sleep 0.1
  done
}

lay_folder() { # FOLDER
  mkdir -p "$1"
  cp "$work/Lantrove" "$1/Lantrove"
  printf 'F3!http://premier.example/\r\n' >"$1/favoris.fvx"
  : >"$1/Urlcapture.txt"
  [[ $(id -u) == 0 ]] && chown -R 65534:65534 "$1"
  true
}
# Starts the program on FOLDER, as from a terminal, and waits for its
# window; sets started.
start_copy() { # FOLDER
  (cd / && exec "${as_user[@]}" "${user_env[@]}" QT_QPA_PLATFORM=wayland "$1/Lantrove") >"$1.log" 2>&1 &
  started=$!
  pids+=("$started")
  wait_until 15 "no window for the copy on $1" eval "[[ -n \$(window_of $started) ]]"
}
colours() { gnome_tests Colours "$1 $2 $3 $4"; }

passed=0
lay_folder "$work/a"
start_copy "$work/a"
first=$started
# Where the program's window is once it has drawn itself at its size.
wait_until 10 "the window has no size" eval "[[ \$(window_of $first) =~ \\|-?[0-9]+\\ -?[0-9]+\\ [1-9] ]]"
sleep 0.5
read -r x y width height < <(window_of "$first" | cut -d'|' -f2)
gnome_tests Screenshot "$runtime/window.png" >/dev/null &&
  cp "$runtime/window.png" "${TMPDIR:-/tmp}/gnome_window.png" 2>/dev/null || true

# Its own title bar: the close box at its right end, nothing but the bar's
# colour where a minimise and a maximise button would stand beside it, nor
# at its left end.
for strip in "$((x + width - 100)) 70" "$((x + 2)) 40"; do
  read -r left strip_width <<<"$strip"
  plain=$(colours "$left" $((y + 4)) "$strip_width" 20)
  [[ $plain == 1 ]] || fail "$plain colours beside the close box or at the title bar's left end"
done
(($(colours $((x + width - 24)) $((y + 4)) 20 20) > 1)) || fail "no close box at the title bar's right end"
# Clicks where a minimise and a maximise button would stand change nothing.
send "click $((x + width - 64)) $((y + 14))"
send "click $((x + width - 41)) $((y + 14))"
sleep 0.5
[[ $(window_of "$first" | cut -d'|' -f2) == "$x $y $width $height" ]] ||
  fail "a click beside the close box changed the window ($(window_of "$first"))"
passed=$((passed + 1))

# Another window on top, then a second copy on the first folder, launched by
# the shell.
lay_folder "$work/b"
start_copy "$work/b"
other=$started
wait_until 10 "the window on another folder did not take the focus" has_focus "$other"
cp "$work/a/favoris.fvx" "$work/favoris.laid"
[[ $(gnome_tests Launch "sh -c 'env >$runtime/launched.env; exec $work/a/Lantrove'") == true ]] ||
  fail "the shell did not launch the second copy"
wait_until 10 "the second copy did not start" test -s "$runtime/launched.env"
grep -q '^DESKTOP_STARTUP_ID=.' "$runtime/launched.env" || fail "the shell gave the second copy no startup id"
grep -q '^XDG_ACTIVATION_TOKEN=' "$runtime/launched.env" && fail "the shell gave an activation token: not as on Debian 12"
wait_until 10 "the second copy did not end" eval '! pgrep -P "$shell_pid" -f "$work/a/Lantrove" >/dev/null'
wait_until 10 "the first window did not come to the front ($(gnome_windows | tr '\n' ';'))" has_focus "$first"
kill -0 "$other" || fail "the copy on another folder ended"
cmp -s "$work/favoris.laid" "$work/a/favoris.fvx" || fail "the second copy wrote the favourites"
passed=$((passed + 1))

# The close box ends the program, its files saved.
kill "$other"
send "click $((x + width - 14)) $((y + 14))"
wait_until 10 "the close box did not close the window" eval "! kill -0 $first 2>/dev/null"
status=0
wait "$first" || status=$?
[[ $status == 0 ]] || fail "the program ended with $status after its close box"
grep -q 'F3!http://premier.example/' "$work/a/favoris.fvx" || fail "the favourites were not saved at the close box"
passed=$((passed + 1))
echo "$passed passed, 0 failed"
