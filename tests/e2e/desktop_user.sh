# Sourced after xsession.sh: programs started as a desktop starts them, as the
# script's own user ("self") or, by root, as the user "nobody", with a fresh
# home and a session bus of their own.
# Usage: as_desktop_user USER; launch LOG PROGRAM...; end_buses

source "$(dirname "${BASH_SOURCE[0]}")/sanitizer_env.sh"

buses=()
trap 'end_buses; cleanup' EXIT
# Sets as_user and user_env for the programs that launch starts after it.
as_desktop_user() { # USER
  as_user=()
  mkdir -p "$work/home"
  if [[ $1 == nobody ]]; then
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    chmod 755 "$work"
    chown -R 65534:65534 "$work/home"
  fi
  sanitizer_env "$work"
  user_env=(env -i "HOME=$work/home" "DISPLAY=$DISPLAY" "PATH=/usr/bin:/bin" LANG=C.UTF-8 "${sanitizer_vars[@]}")
  # The web engine's sandbox cannot start as root.
  [[ $(id -u) == 0 && $1 != nobody ]] && user_env+=(QTWEBENGINE_DISABLE_SANDBOX=1)
  local bus
  bus=$("${as_user[@]}" "${user_env[@]}" dbus-launch --sh-syntax)
  buses+=("$(sed -n 's/^DBUS_SESSION_BUS_PID=\([0-9]*\);$/\1/p' <<<"$bus")")
  user_env+=("DBUS_SESSION_BUS_ADDRESS=$(sed -n "s/^DBUS_SESSION_BUS_ADDRESS='\(.*\)';$/\1/p" <<<"$bus")")
}

# Starts a program in the background from /, its output in LOG; sets launched.
launch() { # LOG PROGRAM [ARGUMENTS...]
  local log=$1
  shift
  (cd / && exec "${as_user[@]}" "${user_env[@]}" "$@") >"$log" 2>&1 &
  launched=$!
}

end_buses() {
  local pid
  for pid in "${buses[@]}"; do kill "$pid" 2>/dev/null || true; done
  buses=()
trap 'end_buses; cleanup' EXIT
}
