# Sourced by the tests on KDE's compositor: kwin_wayland, headless (its
# virtual backend), as an unprivileged user with a runtime folder and a
# session bus of their own, its XWayland started with it.

source "$(dirname "${BASH_SOURCE[0]}")/wayland_user.sh"

# Ends the test as skipped where KWin, the tools or Qt's Wayland platform
# are missing.
require_kwin() { # TOOLS...
  local tool
  for tool in kwin_wayland Xwayland dbus-launch gdbus python3 setpriv "$@"; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
  done
  ls /usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so >/dev/null 2>&1 ||
    { echo "SKIP: Qt's Wayland platform is not installed"; exit 77; }
}

# Starts it for a user with this home folder; sets as_user, runtime,
# kwin_log, x_display (empty without XWayland) and user_env (Wayland, X and
# the session bus). Ends the test as skipped where KWin does not start.
start_kwin_session() { # HOME
  wayland_user "$1"
  # XWayland's sockets live there; a machine with no X server yet has none.
  [[ -d /tmp/.X11-unix ]] || mkdir -m 1777 /tmp/.X11-unix 2>/dev/null || true
  local bus address
  bus=$("${as_user[@]}" "${base_env[@]}" dbus-launch --sh-syntax)
  pids+=("$(sed -n 's/^DBUS_SESSION_BUS_PID=\([0-9]*\);$/\1/p' <<<"$bus")")
  address=$(sed -n "s/^DBUS_SESSION_BUS_ADDRESS='\(.*\)';$/\1/p" <<<"$bus")

  # Its file capability (a higher resource limit) is refused in a container
  # that may not grant it: a copy without it runs the same.
  cp "$(command -v kwin_wayland)" "$work/kwin_wayland"
  chmod 755 "$work/kwin_wayland"
  kwin_log=$work/kwin.log
  # One program, as KWin starts each of its arguments as one.
  printf '#!/bin/sh\necho "$DISPLAY" > %s/x_display\n' "$runtime" >"$work/tell_display"
  chmod 755 "$work/tell_display"
  # What KWin starts tells the display of its XWayland. Its fake input,
  # which gives the tests' input client its pointer, is otherwise only for
  # the programs of the desktop itself.
  (cd / && exec "${as_user[@]}" "${base_env[@]}" "DBUS_SESSION_BUS_ADDRESS=$address" \
    KWIN_COMPOSE=Q KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 "$work/kwin_wayland" --virtual --xwayland \
    --socket wayland-kwin --width 1600 --height 900 \
    --no-lockscreen --no-global-shortcuts --no-kactivities "$work/tell_display") >"$kwin_log" 2>&1 &
  pids+=($!)
  user_env=("${base_env[@]}" WAYLAND_DISPLAY=wayland-kwin "DBUS_SESSION_BUS_ADDRESS=$address"
    XDG_SESSION_TYPE=wayland)
  for _ in $(seq 150); do
    [[ -S $runtime/wayland-kwin ]] && kwin_call /Scripting org.kde.kwin.Scripting.isScriptLoaded none \
      >/dev/null 2>&1 && break
    sleep 0.1
  done
  kwin_call /Scripting org.kde.kwin.Scripting.isScriptLoaded none >/dev/null 2>&1 ||
    { cat "$kwin_log"; echo "SKIP: kwin_wayland does not start here"; exit 77; }
  x_display=""
  for _ in $(seq 100); do [[ -s $runtime/x_display ]] && break; sleep 0.1; done
  x_display=$(cat "$runtime/x_display" 2>/dev/null || true)
  [[ -z $x_display ]] || user_env+=("DISPLAY=$x_display")
}

kwin_call() { # PATH METHOD ARGUMENTS...
  "${as_user[@]}" "${user_env[@]}" gdbus call --session --dest org.kde.KWin --object-path "$1" --method "$2" "${@:3}"
}

# Runs a script in KWin and prints the lines it printed through out(text).
# Each run has a name of its own, from subshells too.
kwin_script() { # BODY
  local name file id runs
  runs=$(($(cat "$work/kwin_runs" 2>/dev/null || echo 0) + 1))
  echo "$runs" >"$work/kwin_runs"
  name=test$runs
  file=$work/$name.js
  printf 'function out(text) { print("%s " + text); }\n%s\nout("END");\n' "$name" "$1" >"$file"
  chmod 644 "$file"
  id=$(kwin_call /Scripting org.kde.kwin.Scripting.loadScript "$file" "$name" | tr -dc 0-9)
  kwin_call "/$id" org.kde.kwin.Script.run >/dev/null
  for _ in $(seq 100); do grep -aq "^js: $name END$" "$kwin_log" && break; sleep 0.05; done
  kwin_call /Scripting org.kde.kwin.Scripting.unloadScript "$name" >/dev/null
  grep -a "^js: $name " "$kwin_log" | grep -v " END$" | sed "s/^js: $name //" || true
}

# "CLASS|PID|X11|ACTIVE|CAPTION" of each normal window, bottom to top.
kwin_windows() {
  kwin_script 'workspace.clientList().filter(w => w.normalWindow)
    .sort((a, b) => a.stackingOrder - b.stackingOrder)
    .forEach(w => out([w.resourceClass, w.pid, typeof w.windowId === "number" ? "x11" : "native",
                       w.active ? "active" : "", w.caption].join("|")));'
}

# Activates the window with this caption, as a click on it would.
kwin_activate() { # CAPTION
  local caption=${1//\\/\\\\}
  kwin_script "for (const w of workspace.clientList()) if (w.caption === \"${caption//\"/\\\"}\") workspace.activeClient = w;" >/dev/null
}
