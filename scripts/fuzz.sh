#!/usr/bin/env bash
# Runs the conversion fuzzer for the given number of seconds (default 30) from the seed corpus.
# The fuzz preset must be built first: cmake --preset fuzz && cmake --build --preset fuzz
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
work=$(mktemp -d)
trap 'rm -rf "$work" "$work.log"' EXIT
cp fuzz/corpus/strtoint/* "$work"/
status=0
build/fuzz/fuzz/strtoint_fuzz -max_total_time="$seconds" -max_len=64 -print_final_stats=1 \
    "$work" fuzz/corpus/strtoint >"$work.log" 2>&1 || status=$?
# On a failure the stack trace would push the mismatch itself out of the tail.
[ "$status" -eq 0 ] || grep -m1 '^StrToInt(' "$work.log" || true
tail -n 12 "$work.log"
exit "$status"
