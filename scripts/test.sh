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

step "Fuzzing the conversion for ${FUZZ_SECONDS:=30} seconds"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
scripts/fuzz.sh "$FUZZ_SECONDS"

step "clang-tidy over the fuzz target"
scripts/tidy.sh build/fuzz

# The Windows build, when there is one, against the mingw-w64 headers.
if [ -f build/windows/compile_commands.json ]; then
    step "clang-tidy over the Windows build"
    scripts/tidy.sh build/windows
fi

step "All tests passed"
