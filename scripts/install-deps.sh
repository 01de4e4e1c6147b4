#!/bin/bash
# Installs the Debian packages of scripts/packages.txt that are missing, and
# those of scripts/packages-no-recommends.txt without their recommended ones.
set -euo pipefail
here=$(dirname "$0")
sudo=()
[[ $(id -u) -ne 0 ]] && sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
updated=false

missing_of() { # LIST
  local package
  while read -r package; do
    [[ -z "$package" || "$package" == \#* ]] && continue
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
      echo "$package"
    fi
  done < "$1"
}

install_list() { # LIST [APT OPTIONS...]
  local missing
  mapfile -t missing < <(missing_of "$1")
  [[ ${#missing[@]} -eq 0 ]] && return
  echo "Installing: ${missing[*]}"
  if ! $updated; then
    "${sudo[@]}" apt-get update -q
    updated=true
  fi
  "${sudo[@]}" apt-get install -y -q "${@:2}" "${missing[@]}"
}

install_list "$here/packages.txt"
[[ -f $here/packages-no-recommends.txt ]] && install_list "$here/packages-no-recommends.txt" --no-install-recommends
exit 0
