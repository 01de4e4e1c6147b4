#!/bin/bash
# Writes seeds of several megabytes for a bookmark reader into a folder:
# shapes whose cost would grow faster than their size if a reader searched
# to the end of the text at each step (entities without ";", long titles,
# long quoted values, many small entries). Made at each run, not committed.
# Usage: large_seeds.sh bookmarkfile|chromiumbookmarks FOLDER
set -euo pipefail
name=$1 out=$2
size=$((4 * 1024 * 1024))
mkdir -p "$out"

repeat() { # TEXT BYTES: whole copies of TEXT (one line) over about BYTES
  local text=$1 bytes=$2
  yes "$text" | head -n $((bytes / ${#text})) | tr -d '\n' || true # yes ends on a closed pipe
}

case $name in
bookmarkfile)
  header='<!DOCTYPE NETSCAPE-Bookmark-file-1>
<DL><p>
'
  { printf '%s<DT><A HREF="' "$header"; repeat '&' "$size"; printf '">x</A>\n</DL><p>\n'; } > "$out/ampersands"
  { printf '%s<DT><A HREF="https://x.example/' "$header"; repeat '&#x4' "$size"; printf '">x</A>\n</DL><p>\n'; } > "$out/numeric"
  { printf '%s<DT><H3>' "$header"; repeat '&amp' "$size"; printf '</H3>\n<DL><p>\n</DL><p>\n</DL><p>\n'; } > "$out/title"
  { printf '%s<DT><A ' "$header"; repeat "T='x' = \"y\" " "$size"; printf 'HREF="https://q.example/">q</A>\n</DL><p>\n'; } > "$out/quotes"
  { printf '%s' "$header"; repeat '<DT><A HREF="https://n.example/?a=1&amp;b=2">n</A>' "$size"; printf '</DL><p>\n'; } > "$out/many"
  { printf '%s' "$header"; repeat '<DT><H3>f</H3><DL><p><!-- c --></DL><p>' "$size"; printf '</DL><p>\n'; } > "$out/folders"
  ;;
chromiumbookmarks)
  { printf '{"roots":{"bookmark_bar":{"type":"folder","name":"b","children":[{"type":"url","url":"'
    repeat '\u0026' "$size"; printf '"}]}}}'; } > "$out/escapes"
  { printf '{"roots":{"other":{"type":"folder","name":"o","children":['
    repeat '{"type":"url","name":"n","url":"https://n.example/"},' "$size"
    printf '{"type":"url","url":"https://last.example/"}]}}}'; } > "$out/many"
  { printf '{"roots":{"synced":{"type":"folder","name":"'; repeat 'ab' "$size"; printf '","children":[]}}}'; } > "$out/name"
  ;;
*)
  echo "no large seeds for $name" >&2
  exit 1
  ;;
esac
