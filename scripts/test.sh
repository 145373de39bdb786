#!/usr/bin/env bash
# Installs what is missing, builds every configuration and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

step() { printf '\n=== %s\n' "$*"; }

step "The rules and the platform's core alone, with no toolkit"
cmake --preset core >/dev/null
cmake --build --preset core
ctest --preset core

step "Debug build and tests"
cmake --preset default >/dev/null
cmake --build --preset default
ctest --preset default

step "AddressSanitizer and UndefinedBehaviorSanitizer build and tests"
cmake --preset asan >/dev/null
cmake --build --preset asan
ctest --preset asan

step "Windows build and tests under wine"
cmake --preset windows >/dev/null
cmake --build --preset windows
ctest --preset windows

step "The web page: the rules under node, the page in Chromium, Firefox and WebKitGTK, Orca on it in Chromium and Firefox"
cmake --preset web >/dev/null
cmake --build --preset web
ctest --preset web

step "Fuzzing the conversion for ${FUZZ_SECONDS:=30} seconds"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
scripts/fuzz.sh "$FUZZ_SECONDS"

step "clang-tidy over the fuzz target"
scripts/tidy.sh build/fuzz

# The web back end's own sources, against emscripten's headers (the rest is checked above).
step "clang-tidy over the web back end"
scripts/tidy.sh build/web src/platform/web

# Any mingw-w64 cross build, against the mingw-w64 headers: keep this after the Windows build.
for db in build/*/compile_commands.json; do
    if [ -f "$db" ] && grep -q -m1 '"command": "[^ ]*mingw32' "$db"; then
        step "clang-tidy over the Windows build in ${db%/*}"
        scripts/tidy.sh "${db%/*}"
    fi
done

step "All tests passed"
