#!/bin/sh
# Runs a test binary as the user "nobody" when started as root, so that file
# permissions really stop the program; as another user it runs as it is. The
# binary is copied where "nobody" can reach it, whatever the build folder is.
set -e
if [ "$(id -u)" != 0 ]; then
  exec "$@"
fi
binary=$1
shift
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp "$binary" "$scratch/"
chmod 755 "$scratch" "$scratch/$(basename "$binary")"
setpriv --reuid=65534 --regid=65534 --clear-groups env HOME=/tmp TMPDIR=/tmp \
  "$scratch/$(basename "$binary")" "$@"
