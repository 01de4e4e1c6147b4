#!/bin/bash
# make install / make uninstall for a user whose home is a scratch folder:
# everything lands in its place (the GNOME Shell extension too), the launcher
# starts the installed program's folder, and uninstalling removes it all but
# the user's files.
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
# The GNOME Shell extension, where the user's shell looks for it, readable
# by it and the same as the source.
uuid=lantrove-windows@lantrove
extension=$data/gnome-shell/extensions/$uuid
for name in metadata.json extension.js; do
  cmp -s "$source_dir/resources/gnome-shell/$uuid/$name" "$extension/$name" \
    || { echo "FAIL: the extension's $name is missing or differs"; exit 1; }
  [[ $(stat -c %a "$extension/$name") == 644 ]] || { echo "FAIL: the extension's $name is not mode 644"; exit 1; }
done
grep -Eq "\"uuid\": *\"$uuid\"" "$extension/metadata.json" \
  || { echo "FAIL: the extension's folder is not named after its uuid"; exit 1; }

printf 'F0!http://garde.example/\r\n' > "$data/lantrove/favoris.fvx"
"$source_dir/scripts/install.sh" "$program" >/dev/null   # an update keeps the files
"$source_dir/scripts/uninstall.sh" >/dev/null
for file in "$data/lantrove/Lantrove" "$home/.local/bin/lantrove" "$data/applications/lantrove.desktop"; do
  [[ ! -e $file ]] || { echo "FAIL: $file is still there"; exit 1; }
done
[[ ! -e $extension ]] || { echo "FAIL: the GNOME Shell extension is still there"; exit 1; }
[[ $(cat "$data/lantrove/favoris.fvx") == $'F0!http://garde.example/\r' ]] \
  || { echo "FAIL: the user's favourites were touched"; exit 1; }
echo "1 passed, 0 failed"
