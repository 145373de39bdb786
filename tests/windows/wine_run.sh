#!/usr/bin/env bash
# Runs one Windows program under wine with its exit code intact: the Windows build's
# CMAKE_CROSSCOMPILING_EMULATOR. Runs in a private copy of the test run's template prefix
# (ZARVEL_WINE_TEMPLATE, see wine_prefix.sh), or in a new prefix when there is none; either way
# the prefix is removed afterwards. Console output keeps wine's CRLF.
# Usage: wine_run.sh PROGRAM.EXE [ARGUMENT...]
# shellcheck disable=SC2317  # cleanup runs from the trap
set -euo pipefail
# shellcheck source=wine_env.sh
source "$(dirname "$0")/wine_env.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/zarvel-wine.XXXXXX")
wine_isolate "$work"
export WINEPREFIX=$work/prefix
cleanup() {
    wine_stop_prefix "$WINEPREFIX"
    rm -rf "$work"
}
trap cleanup EXIT
trap "exit 143" TERM
trap "exit 130" INT

wine_copy_prefix "${ZARVEL_WINE_TEMPLATE:-}" "$WINEPREFIX"
rc=0
wine "$@" || rc=$?
exit "$rc"
