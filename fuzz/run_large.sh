#!/bin/bash
# Runs a bookmark reader's fuzz target over its committed seeds and seeds of
# several megabytes, then new inputs of up to 8 MB for SECONDS.
# Usage: run_large.sh TARGET_BINARY SEED_FOLDER SECONDS
set -euo pipefail
target=$1 seeds=$2 seconds=$3
here=$(cd "$(dirname "$0")" && pwd)
name=$(basename "$target")
large=$(mktemp -d)
trap 'rm -rf "$large"' EXIT
cp "$seeds"/* "$large"/
"$here/large_seeds.sh" "${name#fuzz_}" "$large"
# The later flags take the place of run.sh's own; -runs stays out of the way
# of the time bound.
"$here/run.sh" "$target" "$large" 100000000 -max_len=8388608 -len_control=0 -max_total_time="$seconds"
