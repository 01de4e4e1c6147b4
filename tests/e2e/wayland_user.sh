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
  for _ in $(seq 50); do
    pgrep -u 65534 -f "$work" >/dev/null 2>&1 || break
    sleep 0.1
  done
  rm -rf "$work" 2>/dev/null || true
}
trap cleanup EXIT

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
