#!/usr/bin/env bash
# A program that crashes under the tests' wine settings, with a display and a window manager
# there to show a crash dialog, ends at once with a non-zero exit code: so a crash of the program
# fails the other tests instead of hanging them or passing them.
# Usage: crash_test.sh PATH-TO-crasher.exe
# shellcheck disable=SC2317  # checks are called through xs_check
# shellcheck source-path=SCRIPTDIR
set -euo pipefail
crasher=$(realpath "$1")
# shellcheck source=wine_session.sh
source "$(dirname "$0")/wine_session.sh"

ws_start ""
started=$EPOCHREALTIME
xs_start_app wine "$crasher"
xs_wait_exit 20
seconds=$(awk -v a="$started" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f", b - a }')
xs_log "# exit code $xs_exit_code after $seconds s"
ended_nonzero() { [ "$xs_exit_code" != none ] && [ "$xs_exit_code" != 0 ]; }
no_window_open() { [ -z "$(xdotool search --onlyvisible --name . 2>/dev/null)" ]; }
xs_check "a crash ends the program with a non-zero exit code" ended_nonzero
xs_check "no crash dialog is left open" no_window_open
xs_finish
