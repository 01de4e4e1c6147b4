# Sourced by the Wayland sessions of the tests: the test's scratch folder in
# $work, whose programs (their pids in $pids, the browsers' helpers with
# them) are stopped and which is removed at the end, and a user with a
# runtime folder of their own. Compositors refuse to run as root: as root,
# everything runs as "nobody".

source "$(dirname "${BASH_SOURCE[0]}")/sanitizer_env.sh"

work=$(mktemp -d)
pids=()
cleanup() {
  local pid
  # The browsers are the children of the shells that started them; their
  # helpers end with them, and let their files go.
  for pid in "${pids[@]}"; do
    pkill -P "$pid" 2>/dev/null || true
    kill "$pid" 2>/dev/null || true
  done
  stop_left_over
  rm -rf "$work" 2>/dev/null || true
}
trap cleanup EXIT

# What the test started and still runs: a browser started in a subshell
# (its pid never reached pids), or one that left its shell. One left running
# would take the next test's start of the same browser for a second window.
stop_left_over() {
  pkill -u 65534 -f "$work" 2>/dev/null || true
  for _ in $(seq 50); do
    pgrep -u 65534 -f "$work" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  pkill -9 -u 65534 -f "$work" 2>/dev/null || true
}

# Sets as_user, runtime and base_env (a sanitizer build's options included)
# for a user with this home folder.
wayland_user() { # HOME
  chmod 755 "$work"
  as_user=()
  [[ $(id -u) == 0 ]] && as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  runtime=$work/runtime
  mkdir -p "$runtime" "$1"
  chmod 700 "$runtime"
  [[ $(id -u) == 0 ]] && chown -R 65534:65534 "$runtime" "$1"
  base_env=(env -i "PATH=/usr/bin:/bin" "HOME=$1" "XDG_RUNTIME_DIR=$runtime" LANG=C.UTF-8)
  sanitizer_env "$work"
  base_env+=("${sanitizer_vars[@]}")
}

# The helpers below need of the test: fail MESSAGE; window_line TITLE, the
# compositor's line for the window with this title (empty when there is
# none); window_pid LINE, the process of that line; windows_seen, every
# window on one line; and home.

# Started from the user's shell, as from a terminal: the shell stays their
# parent.
start_browser() { # NAME [VARIABLE=VALUE...] -- PROGRAM ARGUMENTS...
  local name=$1
  shift
  local variables=()
  while [[ $1 != -- ]]; do variables+=("$1"); shift; done
  shift
  (cd "$home" && exec "${as_user[@]}" "${user_env[@]}" "${variables[@]}" sh -c '"$@"; exit $?' sh "$@") \
    >"$work/$name.log" 2>&1 &
  pids+=($!)
}

wait_for_window() { # TITLE: the window's line, once there is one
  local line until_ms=$(($(date +%s%3N) + 60000))
  while (($(date +%s%3N) < until_ms)); do
    line=$(window_line "$1")
    [[ -n $line ]] && { echo "$line"; return; }
    sleep 0.1
  done
  fail "no window titled '$1' ($(windows_seen))"
}

# Firefox crashes now and then at its start on these headless desktops,
# before the program runs: its crash reporter is closed and it is started
# again. Where the reporter cannot show (no X display), Firefox's shell
# ends.
start_firefox() { # URL TITLE: its window's line
  local attempt line until_ms started
  for attempt in 1 2 3; do
    start_browser firefox -- firefox-esr "$1"
    started=${pids[-1]}
    until_ms=$(($(date +%s%3N) + 60000))
    while (($(date +%s%3N) < until_ms)); do
      line=$(window_line "$2")
      [[ -n $line ]] && { echo "$line"; return; }
      line=$(window_line "Firefox Crash Reporter")
      if [[ -n $line ]] || ! kill -0 "$started" 2>/dev/null; then
        [[ -z $line ]] || kill "$(window_pid "$line")" 2>/dev/null || true
        echo "Firefox crashed at its start (attempt $attempt)" >&2
        continue 2
      fi
      sleep 0.1
    done
    fail "no window titled '$2' ($(windows_seen))"
  done
  fail "Firefox crashed at each start"
}
