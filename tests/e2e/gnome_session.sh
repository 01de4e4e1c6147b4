# Sourced by the tests on GNOME Shell: headless (its own virtual monitor),
# as an unprivileged user with a runtime folder, a session bus and settings
# (dconf in the test's home) of their own, and a stand-in system bus, as the
# shell will not start without one where the machine looks like a systemd
# one. The tests' own extension (gnome/lantrove-tests@tests) tells the
# windows, activates one as a click in the overview would, launches as the
# dash does and takes screenshots; the program's extension is installed from
# the source tree, enabled, or installed but left disabled, or absent.

gnome_here=$(dirname "${BASH_SOURCE[0]}")
source "$gnome_here/wayland_user.sh"
# The program's extension, from the source tree.
program_extension=$(cd "$gnome_here/../.." && pwd)/resources/gnome-shell/lantrove-windows@lantrove
program_uuid=lantrove-windows@lantrove
trap 'stop_gnome_session; cleanup' EXIT
tests_uuid=lantrove-tests@tests

# Ends the test as skipped where GNOME Shell, the tools or Qt's Wayland
# platform are missing.
require_gnome() { # TOOLS...
  local tool
  for tool in gnome-shell Xwayland dbus-daemon dbus-launch dbus-send gsettings setpriv "$@"; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
  done
  ls /usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so >/dev/null 2>&1 ||
    { echo "SKIP: Qt's Wayland platform is not installed"; exit 77; }
}

# Starts it for a user with this home folder, with its XWayland or without,
# the program's extension enabled, disabled or absent; sets as_user,
# runtime, base_env, shell_pid, gnome_log, x_display (empty without
# XWayland) and user_env (Wayland, X, the session bus, the desktop's
# names). Ends the test as skipped where the shell does not start. A
# session already running is stopped first.
start_gnome_session() { # HOME x11|no-x11 enabled|disabled|absent
  [[ -z ${shell_pid:-} ]] || stop_gnome_session
  wayland_user "$1"
  rm -rf "${runtime:?}"/* "$runtime"/.[!.]* 2>/dev/null || true
  [[ -d /tmp/.X11-unix ]] || mkdir -m 1777 /tmp/.X11-unix 2>/dev/null || true
  local bus address system_bus extensions=$1/.local/share/gnome-shell/extensions enabled
  bus=$("${as_user[@]}" "${base_env[@]}" dbus-launch --sh-syntax)
  pids+=("$(sed -n 's/^DBUS_SESSION_BUS_PID=\([0-9]*\);$/\1/p' <<<"$bus")")
  address=$(sed -n "s/^DBUS_SESSION_BUS_ADDRESS='\(.*\)';$/\1/p" <<<"$bus")

  # Nothing answers there: the shell only needs to connect.
  system_bus=$runtime/system_bus_socket
  cat >"$work/system-bus.conf" <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=$system_bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/><allow eavesdrop="true"/><allow own="*"/>
  </policy>
</busconfig>
EOF
  chmod 644 "$work/system-bus.conf"
  (cd / && exec "${as_user[@]}" "${base_env[@]}" dbus-daemon --config-file="$work/system-bus.conf" --nofork --nopidfile) \
    >"$work/system-bus.log" 2>&1 &
  pids+=($!)

  mkdir -p "$extensions"
  ln -sfn "$(cd "$gnome_here/gnome/$tests_uuid" && pwd)" "$extensions/$tests_uuid"
  enabled="'$tests_uuid'"
  case $3 in
    enabled) ln -sfn "$program_extension" "$extensions/$program_uuid"; enabled+=",'$program_uuid'" ;;
    disabled) ln -sfn "$program_extension" "$extensions/$program_uuid" ;;
    absent) rm -f "$extensions/$program_uuid" ;;
  esac
  # Told once a user, over the windows: no lock screen without GDM.
  touch "$1/.local/share/gnome-shell/lock-warning-shown"
  [[ $(id -u) == 0 ]] && chown -R -h 65534:65534 "$1/.local"
  user_env=("${base_env[@]}" "DBUS_SESSION_BUS_ADDRESS=$address" "DBUS_SYSTEM_BUS_ADDRESS=unix:path=$system_bus"
    XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_DESKTOP=gnome XDG_SESSION_TYPE=wayland)
  # No animation to wait for, no overview when the pointer passes the top
  # left corner, no screen lock while the test runs.
  local schema key value
  while read -r schema key value; do
    "${as_user[@]}" "${user_env[@]}" gsettings set "$schema" "$key" "$value"
  done <<EOF
org.gnome.shell enabled-extensions [$enabled]
org.gnome.shell welcome-dialog-last-shown-version '99'
org.gnome.desktop.interface enable-animations false
org.gnome.desktop.interface enable-hot-corners false
org.gnome.desktop.session idle-delay 0
org.gnome.desktop.screensaver lock-enabled false
EOF

  # The shell asks its extensions' site for updates only where GNOME's
  # Extensions application is installed, which these packages leave out.
  gnome_log=$work/gnome-shell.log
  local x11=(--no-x11)
  [[ $2 == x11 ]] && x11=()
  for _ in $(seq 50); do [[ -S $system_bus ]] && break; sleep 0.1; done
  (cd / && exec "${as_user[@]}" "${user_env[@]}" gnome-shell --headless --wayland "${x11[@]}" \
    --virtual-monitor 1280x1024) >>"$gnome_log" 2>&1 &
  shell_pid=$!
  pids+=("$shell_pid")
  user_env+=(WAYLAND_DISPLAY=wayland-0)
  for _ in $(seq 300); do
    [[ -S $runtime/wayland-0 ]] && [[ $(gnome_tests Ready 2>/dev/null) == true ]] && break
    kill -0 "$shell_pid" 2>/dev/null || break
    sleep 0.1
  done
  [[ -S $runtime/wayland-0 && $(gnome_tests Ready 2>/dev/null) == true ]] ||
    { cat "$gnome_log"; echo "SKIP: gnome-shell does not start here"; exit 77; }

  # What the shell starts tells the display of its XWayland and its key.
  x_display=""
  if [[ $2 == x11 ]]; then
    gnome_tests Launch "sh -c 'echo \"\$DISPLAY \$XAUTHORITY\" > $runtime/x_display'" >/dev/null
    for _ in $(seq 100); do [[ -s $runtime/x_display ]] && break; sleep 0.1; done
    local authority
    read -r x_display authority <"$runtime/x_display" || true
    [[ -n $x_display ]] || { cat "$gnome_log"; echo "SKIP: gnome-shell runs no XWayland here"; exit 77; }
    user_env+=("DISPLAY=$x_display" "XAUTHORITY=$authority")
  fi
}

# Stops every program of the test, then the shell and all it started, then
# the buses (the shell crashes when its bus goes first).
stop_gnome_session() {
  local index pid
  for ((index = ${#pids[@]} - 1; index >= 0; index--)); do
    pid=${pids[index]}
    pkill -P "$pid" 2>/dev/null || true
    kill "$pid" 2>/dev/null || true
    [[ $pid != "${shell_pid:-}" ]] || wait "$pid" 2>/dev/null || true
  done
  stop_left_over
  pids=()
  shell_pid=""
}

# Calls the tests' extension; prints its answer as it is.
gnome_tests() { # METHOD [STRING...]
  local argument arguments=()
  for argument in "${@:2}"; do arguments+=("string:$argument"); done
  "${as_user[@]}" "${user_env[@]}" dbus-send --session --print-reply=literal --reply-timeout=5000 \
    --dest=org.lantrove.Tests /org/lantrove/Tests "org.lantrove.Tests.$1" "${arguments[@]}" |
    sed '1s/^   //; 1s/^boolean //; 1s/^uint32 //'
}

# The shell's own interface for extensions.
shell_extensions() { # METHOD ARGUMENTS...
  "${as_user[@]}" "${user_env[@]}" gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell \
    --method "org.gnome.Shell.Extensions.$1" "${@:2}"
}

# "PID|x11 or native|focus, attention (asked to be activated, and refused)
# or nothing|X Y WIDTH HEIGHT|TITLE" of each window, bottom to top.
gnome_windows() { gnome_tests Windows | grep -v '^$' || true; }
gnome_activate() { # TITLE: as a click on it in the overview
  [[ $(gnome_tests Activate "$1") == true ]]
}

# Ends the test as failed, with what the desktop showed: its windows, the
# screen (kept as /tmp/<test>_failed.png) and the end of each log.
fail() {
  local shot
  shot=${TMPDIR:-/tmp}/$(basename "$0" .sh)_failed.png
  echo "FAIL: $*"
  echo "--- windows, bottom to top"
  gnome_windows 2>/dev/null || true
  if gnome_tests Screenshot "$runtime/failed.png" >/dev/null 2>&1; then
    cp "$runtime/failed.png" "$shot" && echo "the screen at the end: $shot"
  fi
  for log in "$work"/*.log; do
    [[ -s $log ]] && { echo "--- $log"; tail -15 "$log"; }
  done
  [[ -z ${KEEP_ON_FAILURE:-} ]] || { echo "kept: $work"; sleep "$KEEP_ON_FAILURE"; }
  exit 1
}
