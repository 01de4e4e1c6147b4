#!/bin/bash
# Installs the built program for the current user: its own folder under the
# user's data folder (its three files live beside it there), a launcher on
# the PATH, a desktop entry, the icon and the GNOME Shell extension that
# shows the program the windows. Usage: install.sh PATH/TO/Lantrove
set -euo pipefail
built=${1:?usage: install.sh PATH/TO/Lantrove}
here=$(cd "$(dirname "$0")/.." && pwd)
data=${XDG_DATA_HOME:-$HOME/.local/share}
folder=$data/lantrove
bin=$HOME/.local/bin
extension=$data/gnome-shell/extensions/lantrove-windows@lantrove

mkdir -p "$folder" "$bin" "$data/applications" "$data/icons/hicolor/scalable/apps" "$extension"
install -m 755 "$built" "$folder/Lantrove.new"
mv -f "$folder/Lantrove.new" "$folder/Lantrove"

cat > "$bin/lantrove" <<LAUNCHER
#!/bin/sh
exec "$folder/Lantrove" "\$@"
LAUNCHER
chmod 755 "$bin/lantrove"

sed "s|@LAUNCHER@|$bin/lantrove|" "$here/resources/lantrove.desktop.in" > "$data/applications/lantrove.desktop"
install -m 644 "$here/resources/pictures/app-icon.svg" "$data/icons/hicolor/scalable/apps/lantrove.svg"
install -m 644 "$here"/resources/gnome-shell/lantrove-windows@lantrove/{metadata.json,extension.js} "$extension/"
command -v update-desktop-database >/dev/null && update-desktop-database -q "$data/applications" || true

echo "Lantrove Plus is installed in $folder (its files live there)."
echo "Start it from the desktop's menu or with: lantrove"
case ":$PATH:" in *":$bin:"*) ;; *) echo "Note: add $bin to your PATH to start it by name." ;; esac
