# Sourced by the end-to-end scripts: an X server of their own (Xvfb on the
# first free display in a range) with a window manager, a scratch folder in
# $work, and everything stopped and removed on exit ($app is the program's
# process, when one runs; keep_work=1 keeps the folder). Skips the test (77)
# when a tool is missing.
# Usage: source xsession.sh FIRST_DISPLAY LAST_DISPLAY [MORE TOOLS...]

for tool in Xvfb openbox xdotool xwininfo "${@:3}"; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
cleanup() {
  [[ -n ${app:-} ]] && kill "$app" 2>/dev/null || true
  [[ -n ${wm:-} ]] && kill "$wm" 2>/dev/null || true
  [[ -n ${xvfb:-} ]] && kill "$xvfb" 2>/dev/null || true
  # A failed test may keep its scratch folder for a look (keep_work=1).
  [[ -n ${keep_work:-} ]] && { echo "scratch folder kept: $work"; return 0; }
  # A browser that was just stopped may still be writing in its profile:
  # tidying up never fails a test.
  local attempt
  for attempt in 1 2 3 4 5; do
    rm -rf "$work" 2>/dev/null && break
    sleep 1
  done
  true
}
trap cleanup EXIT

# Text as the program's files hold it, from UTF-8 lines: Windows-1252, each
# line ended by CR LF (the scripts that use it ask for iconv).
crlf() { sed 's/$/\r/' | iconv -f UTF-8 -t CP1252; }

display=""
for n in $(seq "$1" "$2"); do
  if [[ ! -e /tmp/.X11-unix/X$n && ! -e /tmp/.X$n-lock ]]; then display=:$n; break; fi
done
[[ -n $display ]] || { echo "FAIL: no free display between :$1 and :$2"; exit 1; }
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=$display
for _ in $(seq 50); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
wm=$!
sleep 1

# The id of the first visible window whose name matches; fails the test after
# 15 s (or the given seconds), showing on stderr the program's output kept in
# $work/log.
wait_for() {
  local found=""
  for _ in $(seq $((${2:-15} * 10))); do
    found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1) && [[ -n $found ]] && break
    sleep 0.1
  done
  if [[ -z $found ]]; then
    { echo "FAIL: no window '$1'"; cat "$work/log" 2>/dev/null; } >&2
    exit 1
  fi
  echo "$found"
}

# A default web browser of the test's own, the desktop's handler of http
# addresses in the test's XDG folders: it appends the addresses it is given,
# one per line, to $work/opened. FIELD is its entry's field code: %u for one
# address, %U for several.
fake_default_browser() { # FIELD
  mkdir -p "$work/bin" "$work/config" "$work/data/applications"
  cat > "$work/bin/browser" <<SCRIPT
#!/bin/sh
printf '%s\n' "\$@" >> "$work/opened"
SCRIPT
  chmod +x "$work/bin/browser"
  printf '[Desktop Entry]\nType=Application\nName=Test\nExec=%s %s\n' "$work/bin/browser" "$1" \
    > "$work/data/applications/test-browser.desktop"
  printf '[Default Applications]\nx-scheme-handler/http=test-browser.desktop\n' > "$work/config/mimeapps.list"
}

# Starts the copy in $work/app with the test's XDG folders only; sets app
# and window.
start_with_test_desktop() {
  (cd / && exec env XDG_CONFIG_HOME="$work/config" XDG_CONFIG_DIRS="$work/none" XDG_DATA_HOME="$work/data" \
    XDG_DATA_DIRS="$work/none" "$work/app/Lantrove") >"$work/log" 2>&1 &
  app=$!
  window=$(wait_for '^Lantrove Plus v1\.0$')
  sleep 1
}

# « Importer des favoris… » from the shown category's menu (its last entries
# but one), then the source's first profile (the first choice is a file);
# sets chooser, the box of sources.
import_first_profile() { # X Y: the window's origin
  xdotool windowactivate --sync "$window" 2>/dev/null || true
  xdotool mousemove $(($1 + 590)) $(($2 + 280)); sleep 0.2
  open_menu click 3
  xdotool key --delay 100 Up Up Return
  chooser=$(wait_for '^Importer des favoris$')
  xdotool windowactivate --sync "$chooser" 2>/dev/null || true; sleep 0.3
  xdotool key --delay 100 Down Return
}

# Closes the program's window with Alt+F4 and waits for the program to end;
# false when it does not. The window is looked up anew at each try: the
# native window is replaced once the built-in browser is first made.
close_program() { # PID
  local main
  for _ in 1 2 3; do
    main=$(xdotool search --onlyvisible --name '^Lantrove Plus v1\.0$' 2>/dev/null | tail -1)
    if [[ -n $main ]]; then
      xdotool windowactivate --sync "$main" 2>/dev/null || true
      xdotool key alt+F4
    fi
    for _ in $(seq 100); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.1; done
  done
  return 1
}

# The same for windows that a browser shows: it may take a minute to start.
wait_for_long() { wait_for "$1" 60; }

# A visible window of the same class as the given one, other than it.
wait_for_new_window() {
  local class found=""
  class=$(xprop -id "$1" WM_CLASS | sed 's/.*= "\([^"]*\)".*/\1/')
  for _ in $(seq 300); do
    found=$(xdotool search --onlyvisible --classname "^$class\$" 2>/dev/null | grep -vx "$1" | head -1) &&
      [[ -n $found ]] && break
    sleep 0.1
  done
  [[ -n $found ]] || { echo "FAIL: no new window beside $1" >&2; exit 1; }
  echo "$found"
}

# "X Y": a window's upper-left corner on the screen.
origin() { xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print x, y}'; }

# With the mouse, in steps, from the first row of the capture list to the
# middle of the shown category list of the main window whose corner is X Y.
drag_first_capture_to_category() {
  local x=$1 y=$2 step
  xdotool mousemove $((x + 40)) $((y + 175)); sleep 0.3
  xdotool mousedown 1; sleep 0.3
  for step in $(seq 1 12); do xdotool mousemove $((x + 40 + step * 45)) $((y + 175 + step * 8)); sleep 0.1; done
  xdotool mousemove $((x + 590)) $((y + 280)); sleep 0.3
  xdotool mouseup 1; sleep 0.5
}

# Runs an xdotool command that opens a menu of the program ($app) and waits
# until the menu shows: one more visible window of its process.
open_menu() { # XDOTOOL_ARGS...
  local before
  before=$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | wc -l)
  xdotool "$@"
  for _ in $(seq 100); do
    (( $(xdotool search --onlyvisible --pid "$app" 2>/dev/null | wc -l) > before )) && return 0
    sleep 0.1
  done
  echo "FAIL: no menu after 'xdotool $*'" >&2
  exit 1
}
