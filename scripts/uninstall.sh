#!/bin/bash
# Removes what install.sh put in place and leaves the user's files (the
# favourites, the settings and the capture list) where they are.
set -euo pipefail
data=${XDG_DATA_HOME:-$HOME/.local/share}
folder=$data/lantrove

rm -f "$folder/Lantrove" "$HOME/.local/bin/lantrove" "$data/applications/lantrove.desktop" \
      "$data/icons/hicolor/scalable/apps/lantrove.svg"
rmdir "$folder" 2>/dev/null || echo "Your files stay in $folder."
command -v update-desktop-database >/dev/null && update-desktop-database -q "$data/applications" || true
echo "Lantrove Plus is uninstalled."
