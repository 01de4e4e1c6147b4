#!/bin/bash
# The HTML export of 100,000 favourites, as whole processes: this program
# (start-up with the favourites, "Convertir", the page written as
# "Enregistrer" writes it) against buku's "--export". Both get one generated
# set of distinct addresses, each filed under its category (a tag for buku).
# Usage: bench/compare-buku.sh BENCH_BUILD_FOLDER [COUNT] [RUNS]
set -euo pipefail
build=${1:?the benchmark build folder}
count=${2:-100000}
runs=${3:-5}
bench="$build/bench/lantrove_bench"

if ! command -v buku >/dev/null; then
  sudo=()
  [[ $(id -u) -ne 0 ]] && sudo=(sudo)
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q buku >/dev/null
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/lantrove" "$work/data"
export XDG_DATA_HOME="$work/data" # buku's database lives here, not in the user's
export QT_QPA_PLATFORM=offscreen

"$bench" --write-favorites="$count" --folder="$work/lantrove"

# buku makes its own empty database; the set goes in with one transaction.
buku --nostdin -p >/dev/null 2>&1 || true
/usr/bin/python3 - "$work/lantrove/buku-import.tsv" "$XDG_DATA_HOME/buku/bookmarks.db" <<'PY'
import sqlite3, sys
rows = []
with open(sys.argv[1], encoding="utf-8") as f:
    for line in f:
        tag, url = line.rstrip("\n").split("\t", 1)
        rows.append((url, "", "," + tag + ",", "", 0))
db = sqlite3.connect(sys.argv[2])
db.executemany("INSERT INTO bookmarks (URL, metadata, tags, desc, flags) VALUES (?, ?, ?, ?, ?)", rows)
db.commit()
PY

# Wall time of one command in seconds; the best of the runs is kept.
best() {
  local best_time=
  for ((i = 0; i < runs; i++)); do
    local start end took
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    took=$(( end - start ))
    if [[ -z $best_time || $took -lt $best_time ]]; then best_time=$took; fi
  done
  echo "$best_time"
}

lantrove_ns=$(best "$bench" --export-page="$work/lantrove.html" --folder="$work/lantrove")
buku_ns=$(best buku --nostdin --tacit -e "$work/buku.html")

links() { grep -io '<a [^>]*href=' "$1" | wc -l; }
version=$(buku --version 2>/dev/null | tail -1)
awk -v n="$count" -v runs="$runs" -v l="$lantrove_ns" -v b="$buku_ns" -v v="$version" \
    -v lb="$(stat -c %s "$work/lantrove.html")" -v bb="$(stat -c %s "$work/buku.html")" \
    -v ll="$(links "$work/lantrove.html")" -v bl="$(links "$work/buku.html")" 'BEGIN {
  printf "HTML export of %d addresses, whole process, best of %d runs\n", n, runs
  printf "  %-10s %8.3f s  %9d bytes  %7d links\n", "Lantrove", l / 1e9, lb, ll
  printf "  %-10s %8.3f s  %9d bytes  %7d links\n", "buku " v, b / 1e9, bb, bl
  printf "  buku / Lantrove: %.1f\n", b / l
}'
