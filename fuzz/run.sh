#!/bin/bash
# Runs one fuzz target over its committed seeds and then RUNS new inputs from
# a fixed seed. New inputs go to a scratch folder, never into the committed
# corpus; an input that breaks the target is kept in the working folder as
# crash-*, and the run fails.
# Usage: run.sh TARGET_BINARY SEED_FOLDER RUNS [further libFuzzer flags]
set -euo pipefail
target=$1 seeds=$2 runs=$3
shift 3
name=$(basename "$target")
here=$(cd "$(dirname "$0")" && pwd)

flags=(-seed=1 -runs="$runs" -max_len=8192 -timeout=10 -rss_limit_mb=2048
       -artifact_prefix="$PWD/$name-" -print_final_stats=1)
dict="$here/dicts/${name#fuzz_}.dict"
[[ -f $dict ]] && flags+=(-dict="$dict")

# The capture list target writes and reads a real file for every input.
[[ -d /dev/shm && -w /dev/shm ]] && export TMPDIR=/dev/shm
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$target" "${flags[@]}" "$@" "$scratch" "$seeds"
