#!/bin/bash
# make install / make uninstall for a user whose home is a scratch folder:
# everything lands in its place, the launcher starts the installed program's
# folder, and uninstalling leaves the user's files alone.
# Usage: install_uninstall.sh SOURCE_DIR PATH/TO/Lantrove
set -euo pipefail
source_dir=$1
program=$2
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME=$home
unset XDG_DATA_HOME
data=$home/.local/share

"$source_dir/scripts/install.sh" "$program" >/dev/null
for file in "$data/lantrove/Lantrove" "$home/.local/bin/lantrove" \
            "$data/applications/lantrove.desktop" "$data/icons/hicolor/scalable/apps/lantrove.svg"; do
  [[ -f $file ]] || { echo "FAIL: $file is missing"; exit 1; }
done
grep -q "^Exec=$home/.local/bin/lantrove$" "$data/applications/lantrove.desktop" \
  || { echo "FAIL: the desktop entry does not start the launcher"; exit 1; }
grep -q "$data/lantrove/Lantrove" "$home/.local/bin/lantrove" \
  || { echo "FAIL: the launcher does not start the installed program"; exit 1; }
cmp -s "$program" "$data/lantrove/Lantrove" || { echo "FAIL: the installed program differs"; exit 1; }

printf 'F0!http://garde.example/\r\n' > "$data/lantrove/favoris.fvx"
"$source_dir/scripts/install.sh" "$program" >/dev/null   # an update keeps the files
"$source_dir/scripts/uninstall.sh" >/dev/null
for file in "$data/lantrove/Lantrove" "$home/.local/bin/lantrove" "$data/applications/lantrove.desktop"; do
  [[ ! -e $file ]] || { echo "FAIL: $file is still there"; exit 1; }
done
[[ $(cat "$data/lantrove/favoris.fvx") == $'F0!http://garde.example/\r' ]] \
  || { echo "FAIL: the user's favourites were touched"; exit 1; }
echo "1 passed, 0 failed"
