#!/bin/bash
# Removes what install.sh put in place and leaves the user's files (the
# favourites, the settings and the capture list) where they are.
set -euo pipefail
data=${XDG_DATA_HOME:-$HOME/.local/share}
folder=$data/lantrove
extension=$data/gnome-shell/extensions/lantrove-windows@lantrove

rm -f "$folder/Lantrove" "$HOME/.local/bin/lantrove" "$data/applications/lantrove.desktop" \
      "$data/icons/hicolor/scalable/apps/lantrove.svg" "$extension/metadata.json" "$extension/extension.js"
rmdir "$extension" 2>/dev/null || true
rmdir "$folder" 2>/dev/null || echo "Your files stay in $folder."
command -v update-desktop-database >/dev/null && update-desktop-database -q "$data/applications" || true
echo "Lantrove Plus is uninstalled."
