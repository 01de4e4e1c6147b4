# Sourced by the tests on a real Wayland compositor: sway, headless, as an
# unprivileged user with a runtime folder and a session bus of their own.

source "$(dirname "${BASH_SOURCE[0]}")/wayland_user.sh"

# Ends the test as skipped where the tools, the tests' input client or Qt's
# Wayland platform are missing.
require_sway() { # INPUT_CLIENT TOOLS...
  local tool
  for tool in sway swaymsg python3 dbus-launch setpriv "${@:2}"; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
  done
  [[ -x $1 ]] || { echo "SKIP: no input client for Wayland was built"; exit 77; }
  ls /usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so >/dev/null 2>&1 ||
    { echo "SKIP: Qt's Wayland platform is not installed"; exit 77; }
}

# Starts it with this configuration, for a user with this home folder; sets
# as_user, runtime, base_env, socket, ipc and user_env (Wayland and the
# session bus). Ends the test as skipped where sway does not start.
start_sway_session() { # HOME CONFIGURATION
  wayland_user "$1"
  printf '%s\n' "$2" >"$work/sway.config"
  (cd / && exec "${as_user[@]}" "${base_env[@]}" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 \
    WLR_RENDERER=pixman WLR_HEADLESS_OUTPUTS=1 sway -c "$work/sway.config") >"$work/sway.log" 2>&1 &
  pids+=($!)
  socket="" ipc=""
  for _ in $(seq 100); do
    socket=$(cd "$runtime" && ls wayland-[0-9]* 2>/dev/null | grep -v lock | head -1) || true
    ipc=$(ls "$runtime"/sway-ipc.*.sock 2>/dev/null | head -1) || true
    [[ -n $socket && -n $ipc ]] && break
    sleep 0.1
  done
  [[ -n $socket && -n $ipc ]] || { cat "$work/sway.log"; echo "SKIP: sway does not start here"; exit 77; }

  local bus
  bus=$("${as_user[@]}" "${base_env[@]}" dbus-launch --sh-syntax)
  pids+=("$(sed -n 's/^DBUS_SESSION_BUS_PID=\([0-9]*\);$/\1/p' <<<"$bus")")
  user_env=("${base_env[@]}" "WAYLAND_DISPLAY=$socket"
    "DBUS_SESSION_BUS_ADDRESS=$(sed -n "s/^DBUS_SESSION_BUS_ADDRESS='\(.*\)';$/\1/p" <<<"$bus")")
}

sway_msg() { "${as_user[@]}" "${base_env[@]}" "SWAYSOCK=$ipc" swaymsg "$@"; }

# The display of sway's XWayland, which starts it; empty without one.
xwayland_display() {
  sway_msg exec "echo \$DISPLAY > $runtime/x_display" >/dev/null
  for _ in $(seq 50); do [[ -s $runtime/x_display ]] && break; sleep 0.1; done
  cat "$runtime/x_display" 2>/dev/null || true
}
