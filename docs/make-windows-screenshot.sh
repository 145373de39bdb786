#!/usr/bin/env bash
# Takes the README's picture of the Windows program under wine (docs/windows.png): the window,
# with the frame that openbox gives it, after evaluating 42.
# Usage: docs/make-windows-screenshot.sh [PATH-TO-pZarvel.exe]   (default: build/windows/src/pZarvel.exe)
set -euo pipefail
cd "$(dirname "$0")/.."
app=$(realpath "${1:-build/windows/src/pZarvel.exe}")
out=$PWD/docs/windows.png
# shellcheck source=../tests/windows/wine_session.sh
source tests/windows/wine_session.sh
ws_start ""
xs_start_app wine "$app"
main=$(xs_wait_window "Zarvel (V1.0)" 20) || xs_die "the window did not open"
xs_type "$main" 42
xs_keys "$main" Return
sleep 1
frame=$(xwininfo -id "$main" -children | awk '/Parent window id/ {print $4}')
import -window "$frame" "$out"
xs_keys "$main" alt+s
xs_wait_exit 10
echo "Wrote $out"
