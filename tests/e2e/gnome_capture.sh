#!/bin/bash
# The capture on GNOME Shell (headless, as an unprivileged user with a
# runtime folder, a session bus and settings of their own), which shows its
# window list to no program: firefox-esr and chromium started with no
# switch, so native, and a chromium under XWayland. Two shell runs:
# - without the program's extension (no XWayland): one Firefox window, a tab
#   just switched to, is right; two browsers, or two Firefox windows, give
#   the message that the desktop does not tell which was used last, never a
#   page;
# - with its XWayland, the extension installed but disabled: with two
#   browsers the program offers to enable it, and once answered Oui, each
#   capture adds the page of the browser window used last and brings that
#   window to the front: two native browsers both ways, two windows of one
#   Firefox, an XWayland Chromium beside a native Firefox, a Chromium
#   launched as the dash does, a page typed into Firefox and captured at
#   once.
# The user's clicks and keys go through mutter's remote-desktop interface.
# Each capture must change the list on the screen, or show its message (read
# on the accessibility bus); the addresses are compared with the list the
# program saves at close.
# Usage: gnome_capture.sh PATH/TO/Lantrove PATH/TO/gnome_input
set -euo pipefail
program=$1
input=${2:-}
source "$(dirname "$0")/gnome_session.sh"
source "$(dirname "$0")/accessible_texts.sh"
require_gnome firefox-esr chromium
[[ -x $input ]] || { echo "SKIP: no input client for GNOME was built"; exit 77; }

pages=$work/pages
mkdir -p "$pages" "$work/app"
cp "$program" "$work/app/Lantrove"
: >"$work/app/favoris.fvx"
: >"$work/app/Urlcapture.txt"
cp "$input" "$work/gnome_input"
page() { # NAME TITLE
  printf '<!DOCTYPE html><html><head><meta charset="utf-8"><title>%s</title></head><body>%s</body></html>\n' \
    "$2" "$2" >"$pages/$1.html"
}
for name in a b c d e; do page "$name" "Page ${name^^}"; done
url() { echo "file://$pages/$1.html"; }
[[ $(id -u) == 0 ]] && chown -R 65534:65534 "$pages" "$work/app"

window_line() { gnome_windows | awk -F'|' -v title="$1" '$5 == title' | head -1; }
window_pid() { cut -d'|' -f1 <<<"$1"; }
windows_seen() { gnome_windows | tr '\n' ';'; }
wait_until() { # SECONDS WHAT COMMAND...: fails after SECONDS
  local until_ms=$(($(date +%s%3N) + $1 * 1000))
  until "${@:3}"; do
    (($(date +%s%3N) < until_ms)) || fail "$2"
    sleep 0.1
  done
}
has_focus() { [[ $(window_line "$1" | cut -d'|' -f3) == focus ]]; }
has_size() { [[ $(window_line "$1" | cut -d'|' -f4) =~ ^-?[0-9]+\ -?[0-9]+\ [1-9] ]]; }

# The input client of this session.
start_input() {
  [[ -z ${INPUT_PID:-} ]] || { kill "$INPUT_PID" 2>/dev/null || true; wait "$INPUT_PID" 2>/dev/null || true; }
  coproc INPUT { cd / && exec "${as_user[@]}" "${user_env[@]}" "$work/gnome_input" 2>>"$work/input.log"; }
  pids+=("$INPUT_PID")
}
send() { echo "$1" >&"${INPUT[1]}"; read -r -t 10 answer <&"${INPUT[0]}" || fail "the input client did not answer '$1'"; }

# Where the windows are, so that each click lands on the one it means: two
# browser windows side by side at the top, the program below.
left="0 32 640 480" right="640 32 640 480" program_place="279 520"
place() { # TITLE RECTANGLE
  wait_until 30 "'$1' did not get its size" has_size "$1"
  [[ $(gnome_tests Place "$1" "$2") == true ]] || fail "no window '$1' to place"
  wait_until 10 "'$1' was not moved to $2" placed_at "$1" "$2"
}
placed_at() { [[ $(window_line "$1" | cut -d'|' -f4) == "$2"* ]]; }
no_window() { [[ -z $(window_line "$1") ]]; }
# The user clicks in the middle of this window, which gets the focus.
click_window() { # TITLE
  local x y width height
  read -r x y width height < <(window_line "$1" | cut -d'|' -f4)
  send "click $((x + width / 2)) $((y + height / 2))"
  wait_until 10 "a click on '$1' did not give it the focus" has_focus "$1"
}

# Keys pressed until they have their effect, a window with this title: a
# browser window just shown takes a moment before it listens to the
# keyboard, while the desktop already gives it the focus.
keys_until() { # TITLE KEYS...
  local attempt command until_ms
  for attempt in 1 2 3 4 5; do
    for command in "${@:2}"; do send "$command"; done
    until_ms=$(($(date +%s%3N) + 3000))
    while (($(date +%s%3N) < until_ms)); do
      [[ -n $(window_line "$1") ]] && return
      sleep 0.1
    done
  done
  fail "no window '$1' after the keys ${*:2} ($(windows_seen))"
}
# The user opens a new window of the Firefox they use and types an address.
firefox_window() { # FROM_TITLE ADDRESS TITLE
  click_window "$1"
  keys_until "Mozilla Firefox" "key ctrl+n"
  wait_until 10 "the new Firefox window did not get the focus" has_focus "Mozilla Firefox"
  keys_until "$3" "key ctrl+l" "type $2" "key Return"
}

program_title="Lantrove Plus v1.0"
start_program() {
  # Its boxes are read on the accessibility bus.
  (cd / && exec "${as_user[@]}" "${user_env[@]}" QT_QPA_PLATFORM=wayland QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
    "$work/app/Lantrove") >>"$work/app.log" 2>&1 &
  app=$!
  pids+=("$app")
  wait_for_window "$program_title" >/dev/null
  place "$program_title" "$program_place"
}
program_ended() { ! kill -0 "$app" 2>/dev/null; }
message_shown() { [[ -n $(window_line Lantrove) ]]; }
message_text() { accessible_texts Lantrove | tr '\n' ' '; }
question_shown() { [[ -n $(window_line Avertissement) ]]; }

# Where the program's 716 x 467 form is: its window holds it inside the
# toolkit's frame, as wide at the bottom as at each side.
program_origin() {
  local x y width height side
  read -r x y width height < <(window_line "$program_title" | cut -d'|' -f4)
  side=$(((width - 716) / 2))
  echo "$((x + side)) $((y + height - side - 467))"
}
click_capture() {
  local x y
  read -r x y < <(program_origin)
  send "click $((x + 224)) $((y + 68))"
}
# The pixels of the capture list, as text to compare.
list_pixels() {
  local x y
  read -r x y < <(program_origin)
  gnome_tests Pixels "$((x + 12)) $((y + 175)) 380 200"
}
list_changed() { [[ $(list_pixels) != "$before" ]]; }

# The program saves its list as it closes: it must hold the expected
# addresses, in order.
close_and_check() { # WHAT
  [[ $(gnome_tests Close "$program_title") == true ]] || fail "$1: the program's window is gone"
  wait_until 30 "$1: the program did not close" program_ended
  printf '%s\r\n' "${expected[@]}" >"$work/expected"
  if ! cmp -s "$work/expected" "$work/app/Urlcapture.txt"; then
    diff <(tr -d '\r' <"$work/expected") <(tr -d '\r' <"$work/app/Urlcapture.txt") || true
    fail "$1 added other addresses (above: expected, then added)"
  fi
}

expected=()
captures=0
browser_of() { [[ $1 == *Firefox* ]] && echo Firefox || echo Chromium; }
# The user clicks in the browser window, then on the program's button: the
# list must show one more address, and no message may show. With the
# extension the browser window comes back to the front. The addresses are
# compared at the end, when the program has saved its list.
capture() { # BROWSER_TITLE EXPECTED_ADDRESS [brought-forward]
  local until_ms
  captures=$((captures + 1))
  click_window "$1"
  before=$(list_pixels)
  click_capture
  clicked_ms=$(date +%s%3N)
  expected+=("$2")
  until_ms=$((clicked_ms + 30000))
  until list_changed; do
    message_shown && fail "capture $captures (expected $2) showed a message instead: $(message_text)"
    (($(date +%s%3N) < until_ms)) || fail "capture $captures (expected $2) added nothing"
    sleep 0.1
  done
  # Measured, not asserted: from the click to the address on the screen.
  echo "capture $captures ($(browser_of "$1")): $(($(date +%s%3N) - clicked_ms)) ms from the click to the address"
  message_shown && fail "capture $captures (expected $2) showed a message instead: $(message_text)"
  if [[ ${3:-} == brought-forward ]]; then
    wait_until 10 "capture $captures: '$1' was not brought to the front" has_focus "$1"
  fi
}
# The same, when the desktop cannot tell which browser window was used last:
# the message, nothing added.
capture_refused() { # BROWSER_TITLE
  captures=$((captures + 1))
  click_window "$1"
  before=$(list_pixels)
  click_capture
  wait_until 30 "capture $captures: no message, where the window used last cannot be known" message_shown
  local text
  text=$(message_text)
  [[ $text == *"plusieurs fenêtres de navigateur sont ouvertes"* ]] ||
    fail "capture $captures: another message than that the window used last cannot be known: $text"
  send "key Return"
  wait_until 10 "capture $captures: the message did not close" eval '! message_shown'
  list_changed && fail "capture $captures added an address, where the window used last cannot be known"
  return 0
}

# Without the program's extension, and without XWayland.
start_gnome_session "$work/home-without" no-x11 absent
start_input
[[ $(shell_extensions GetExtensionInfo "$program_uuid") == "(@a{sv} {},)" ]] ||
  fail "the program's extension is known to the shell where it should be absent"
home=$work/home-without
[[ $(start_firefox "$(url a)" "Page A — Mozilla Firefox" | cut -d'|' -f2) == native ]] ||
  fail "Firefox runs under XWayland, not natively"
place "Page A — Mozilla Firefox" "$left"
# A second tab, as a second `firefox-esr URL` opens it; the user goes back
# to the first with the keyboard and captures at once.
start_browser firefox_tab -- firefox-esr "$(url b)"
wait_for_window "Page B — Mozilla Firefox" >/dev/null
start_program
click_window "Page B — Mozilla Firefox"
keys_until "Page A — Mozilla Firefox" "key alt+1"
capture "Page A — Mozilla Firefox" "$(url a)"
# Two browsers.
start_browser chromium -- chromium "$(url c)"
[[ $(wait_for_window "Page C - Chromium" | cut -d'|' -f2) == native ]] ||
  fail "Chromium runs under XWayland, not natively"
place "Page C - Chromium" "$right"
capture_refused "Page C - Chromium"
capture_refused "Page A — Mozilla Firefox"
# Two windows of one Firefox: the second opened by the user, its page typed.
pkill -P "$(window_pid "$(window_line "Page C - Chromium")")" 2>/dev/null || true
kill "$(window_pid "$(window_line "Page C - Chromium")")"
wait_until 30 "Chromium did not close" no_window "Page C - Chromium"
firefox_window "Page A — Mozilla Firefox" "$(url d)" "Page D — Mozilla Firefox"
place "Page D — Mozilla Firefox" "$right"
capture_refused "Page D — Mozilla Firefox"
capture_refused "Page A — Mozilla Firefox"
close_and_check "without the extension, the captures"
echo "without the extension: $captures captures right"

# With XWayland, the program's extension installed but disabled.
start_gnome_session "$work/home-with" x11 disabled
start_input
home=$work/home-with
expected=()
: >"$work/app/Urlcapture.txt"
[[ $(id -u) == 0 ]] && chown 65534:65534 "$work/app/Urlcapture.txt"
extension_state() { shell_extensions GetExtensionInfo "$program_uuid" | grep -o "'state': <[0-9.]*>" | tr -dc 0-9.; }
[[ $(extension_state) != 1.0 ]] || fail "the program's extension is enabled before it was asked"
[[ $(start_firefox "$(url a)" "Page A — Mozilla Firefox" | cut -d'|' -f2) == native ]] ||
  fail "Firefox runs under XWayland, not natively"
place "Page A — Mozilla Firefox" "$left"
start_browser chromium -- chromium "$(url c)"
[[ $(wait_for_window "Page C - Chromium" | cut -d'|' -f2) == native ]] ||
  fail "Chromium runs under XWayland, not natively"
place "Page C - Chromium" "$right"
start_program
# Two browsers and nothing to tell which was used last: the program offers
# to enable its extension; answered Oui with its mnemonic, the extension is
# enabled and the capture made again adds the page.
captures=$((captures + 1))
click_window "Page A — Mozilla Firefox"
before=$(list_pixels)
click_capture
wait_until 30 "the program did not offer to enable its extension" question_shown
question=$(accessible_texts Avertissement | tr '\n' ' ')
[[ $question == *"Voulez-vous l'activer"* ]] || fail "another question than whether to enable the extension: $question"
# A box just shown takes a moment before it listens to the keyboard.
for _ in 1 2 3 4 5; do
  send "key alt+o"
  for _ in $(seq 20); do question_shown || break; sleep 0.1; done
  question_shown || break
done
question_shown && fail "Alt+O did not answer the question"
wait_until 10 "the program's extension was not enabled" eval '[[ $(extension_state) == 1.0 ]]'
expected+=("$(url a)")
wait_until 30 "the capture after enabling the extension added nothing" list_changed
message_shown && fail "the capture after enabling the extension showed a message: $(message_text)"
wait_until 10 "the capture after enabling the extension did not bring Firefox to the front" \
  has_focus "Page A — Mozilla Firefox"

# Two native browsers, both ways.
capture "Page C - Chromium" "$(url c)" brought-forward
capture "Page A — Mozilla Firefox" "$(url a)" brought-forward
capture "Page C - Chromium" "$(url c)" brought-forward

# A second Firefox window, its page typed and captured at once, then each
# window of the two.
firefox_window "Page A — Mozilla Firefox" "$(url b)" "Page B — Mozilla Firefox"
place "Page B — Mozilla Firefox" "$right"
capture "Page B — Mozilla Firefox" "$(url b)" brought-forward
capture "Page A — Mozilla Firefox" "$(url a)" brought-forward
capture "Page B — Mozilla Firefox" "$(url b)" brought-forward

# The user's Chromium runs under XWayland, as in an X11 session (with a
# Wayland session's type it would not fall back to X11), beside the native
# Firefox.
stop_window_process() { # TITLE
  local pid
  pid=$(window_pid "$(window_line "$1")")
  pkill -P "$pid" 2>/dev/null || true
  kill "$pid"
  wait_until 30 "'$1' did not close" no_window "$1"
}
stop_window_process "Page C - Chromium"
start_browser xchromium -- env -u WAYLAND_DISPLAY -u XDG_SESSION_TYPE chromium "$(url d)"
[[ $(wait_for_window "Page D - Chromium" | cut -d'|' -f2) == x11 ]] || fail "Chromium does not run under XWayland"
place "Page D - Chromium" "$right"
place "Page A — Mozilla Firefox" "$left"
capture "Page D - Chromium" "$(url d)" brought-forward
capture "Page A — Mozilla Firefox" "$(url a)" brought-forward
capture "Page D - Chromium" "$(url d)" brought-forward

# A Chromium launched from the dash: a child of the shell.
stop_window_process "Page D - Chromium"
[[ $(gnome_tests Launch "chromium $(url e)") == true ]] || fail "the shell did not launch Chromium"
line=$(wait_for_window "Page E - Chromium")
[[ $(ps -o ppid= -p "$(window_pid "$line")" | tr -d ' ') == "$shell_pid" ]] ||
  fail "the launched Chromium is not a child of the shell"
place "Page E - Chromium" "$right"
capture "Page E - Chromium" "$(url e)" brought-forward
capture "Page A — Mozilla Firefox" "$(url a)" brought-forward
close_and_check "with the extension, the captures"
echo "$captures captures right"
