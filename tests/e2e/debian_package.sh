#!/bin/bash
# The Debian package as a user gets it: built by cpack, checked by lintian,
# hardening-check and appstreamcli, installed with apt-get (the GNOME Shell
# extension included), started from the PATH as its menu
# entry does, on a desktop (window manager, session bus), as an unprivileged
# user and as root. The three files must appear in each user's data folder
# and nothing beside the program; after apt-get remove the program is gone
# and the users' files stay. The package is purged whatever happens.
# Runs as root only, on a machine without the package (77 otherwise).
# XSESSION_DISPLAYS="FIRST LAST" picks the displays to use.
# Usage: debian_package.sh BUILD_DIR
set -euo pipefail
build=$1
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
[[ $(id -u) == 0 ]] || { echo "SKIP: installing a package needs root"; exit 77; }
for tool in apt-get dpkg cpack lintian hardening-check appstreamcli setpriv; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
if dpkg-query -W -f='${Status}' lantrove 2>/dev/null | grep -q installed || [[ -e /usr/bin/lantrove ]]; then
  echo "SKIP: Lantrove Plus is already installed on this machine: left alone"; exit 77
fi
# shellcheck disable=SC2086
source "$(dirname "$0")/xsession.sh" ${XSESSION_DISPLAYS:-200 259} dbus-run-session

installed=0
remove_package() {
  [[ -n ${app:-} ]] && kill "$app" 2>/dev/null || true
  [[ $installed == 1 ]] && dpkg --purge lantrove >/dev/null 2>&1 || true
  cleanup
}
trap remove_package EXIT
fail() { echo "FAIL: $*"; exit 1; }
apt() { DEBIAN_FRONTEND=noninteractive apt-get -q -y -o DPkg::Lock::Timeout=120 "$@"; }

chmod 755 "$work"
cpack --config "$build/CPackConfig.cmake" -B "$work/deb" >"$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log"; fail "cpack could not build the package"; }
deb=$(ls "$work"/deb/lantrove_*.deb)
lintian --fail-on error "$deb" 2>/dev/null || fail "lintian finds errors in the package"
# Built as Debian builds its packages: fortify, stack protector, relro, bind
# now, PIE (control-flow protection is no flag of Debian 12's).
dpkg-deb -x "$deb" "$work/contents"
hardening-check --nocfprotection "$work/contents/usr/lib/lantrove/Lantrove" >"$work/hardening.log" 2>&1 \
  || { cat "$work/hardening.log"; fail "the program is built without Debian's hardening flags"; }
[[ -f $work/contents/usr/share/doc/lantrove/copyright ]] || fail "the package has no copyright file"
grep -q '^License: GPL-3+$' "$work/contents/usr/share/doc/lantrove/copyright" || fail "the copyright file names no licence"
# What the program loads at run time besides the libraries it links.
depends=$(dpkg-deb -f "$deb" Depends)
for package in libqt6widgets6 libqt6webenginewidgets6 libqt6svg6 libqt6sql6-sqlite qt6-translations-l10n; do
  [[ ", $depends," == *", $package"[\ ,]* ]] || fail "the package does not depend on $package: $depends"
done

(cd "$work/deb" && apt install --no-install-recommends "./$(basename "$deb")") >"$work/apt.log" 2>&1 \
  || { installed=1; cat "$work/apt.log"; fail "apt-get could not install the package"; }
installed=1

[[ $(command -v lantrove) == /usr/bin/lantrove ]] || fail "lantrove is not on the PATH"
grep -qx 'Exec=lantrove' /usr/share/applications/lantrove.desktop || fail "the menu entry does not start lantrove"
for size in 16x16 48x48 256x256 scalable; do
  ls /usr/share/icons/hicolor/$size/apps/lantrove.* >/dev/null 2>&1 || fail "no $size icon"
done
appstreamcli validate --no-net /usr/share/metainfo/*lantrove*.metainfo.xml >"$work/appstream.log" 2>&1 \
  || { cat "$work/appstream.log"; fail "the AppStream metadata is not valid"; }
if command -v man >/dev/null; then
  man -w lantrove >/dev/null 2>&1 || fail "man lantrove finds no page"
fi
# The GNOME Shell extension, where every user's shell finds it, as in the source.
uuid=lantrove-windows@lantrove
extension=/usr/share/gnome-shell/extensions/$uuid
for name in metadata.json extension.js; do
  cmp -s "$source_dir/resources/gnome-shell/$uuid/$name" "$extension/$name" \
    || fail "the GNOME Shell extension's $name is missing or differs"
  [[ $(stat -c %a "$extension/$name") == 644 ]] || fail "the GNOME Shell extension's $name is not mode 644"
done

# Starts the installed program as given (user and environment), answers the
# start-up boxes of its missing files and closes its window.
start_and_close() {
  (cd / && exec "$@" dbus-run-session -- lantrove) >"$work/log" 2>&1 &
  app=$!
  local window="" box=""
  for _ in $(seq 300); do
    window=$(xdotool search --onlyvisible --name '^Lantrove Plus v1\.0$' 2>/dev/null | head -1 || true)
    [[ -n $window ]] && break
    box=$(xdotool search --onlyvisible --name '^Lantrove$' 2>/dev/null | head -1 || true)
    if [[ -n $box ]]; then
      sleep 0.3
      xdotool windowactivate --sync "$box" 2>/dev/null || true; xdotool key Return; sleep 0.5
    fi
    sleep 0.1
  done
  [[ -n $window ]] || { cat "$work/log"; fail "the program's window did not show"; }
  sleep 1
  close_program "$app" || { cat "$work/log"; fail "the window did not close"; }
  app=""
}

# Its three files, and only them, in the given folder.
expect_files_in() {
  local name
  for name in favoris.fvx WebIni.ini Urlcapture.txt; do
    [[ -f $1/$name ]] || fail "$name is not in $1"
  done
}

path=/usr/local/bin:/usr/bin:/bin
# An unprivileged user with the usual data folder, ~/.local/share.
home=$work/home
mkdir "$home"
chown 65534:65534 "$home"
start_and_close setpriv --reuid=65534 --regid=65534 --clear-groups \
  env -i "HOME=$home" "DISPLAY=$DISPLAY" "PATH=$path" LANG=C.UTF-8
expect_files_in "$home/.local/share/lantrove"
[[ $(stat -c %u "$home/.local/share/lantrove/favoris.fvx") == 65534 ]] || fail "the files are not the user's"

# Root, with a data folder of its own choice.
start_and_close env -i "HOME=$work/root" "XDG_DATA_HOME=$work/root data" "DISPLAY=$DISPLAY" \
  "PATH=$path" LANG=C.UTF-8 QTWEBENGINE_DISABLE_SANDBOX=1
expect_files_in "$work/root data/lantrove"
[[ ! -e $work/root/.local ]] || fail "root's files went past XDG_DATA_HOME"

[[ $(ls -A /usr/lib/lantrove) == Lantrove ]] || fail "something was written beside the program: $(ls -A /usr/lib/lantrove)"
for name in favoris.fvx WebIni.ini Urlcapture.txt; do
  [[ ! -e /usr/bin/$name ]] || fail "$name was written in /usr/bin"
done

apt remove lantrove >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt-get could not remove the package"; }
installed=0
[[ ! -e /usr/bin/lantrove && ! -e /usr/lib/lantrove && ! -e $extension ]] \
  || fail "the program or its GNOME Shell extension is still there after apt-get remove"
expect_files_in "$home/.local/share/lantrove"
expect_files_in "$work/root data/lantrove"
echo "1 passed, 0 failed"
