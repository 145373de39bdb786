#!/usr/bin/env bash
# Runs the conversion fuzzer for the given number of seconds (default 30) from the seed corpus.
# The fuzz preset must be built first: cmake --preset fuzz && cmake --build --preset fuzz
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp fuzz/corpus/strtoint/* "$work"/
build/fuzz/fuzz/strtoint_fuzz -max_total_time="$seconds" -max_len=64 -print_final_stats=1 \
    "$work" fuzz/corpus/strtoint 2>&1 | tail -n 12
