#!/usr/bin/env bash
# Installs what is missing, builds every configuration and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

step() { printf '\n=== %s\n' "$*"; }

step "Debug build and tests"
cmake --preset default >/dev/null
cmake --build --preset default
ctest --preset default

step "AddressSanitizer and UndefinedBehaviorSanitizer build and tests"
cmake --preset asan >/dev/null
cmake --build --preset asan
ctest --preset asan

step "Windows build and tests under wine"
# The windows preset leaves the tests out; they need wine, which the program's build does not.
cmake --preset windows -DZARVEL_TESTS=ON >/dev/null
cmake --build --preset windows
ctest --preset windows

step "Fuzzing the conversion for ${FUZZ_SECONDS:=30} seconds"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
scripts/fuzz.sh "$FUZZ_SECONDS"

step "All tests passed"
