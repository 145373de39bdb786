#!/usr/bin/env bash
# Takes the README's screenshots of the built program under Xvfb and openbox.
# Usage: docs/make-screenshots.sh [PATH-TO-pZarvel]   (default: build/default/src/pZarvel)
set -euo pipefail
cd "$(dirname "$0")/.."
app=$(realpath "${1:-build/default/src/pZarvel}")
# shellcheck source=../tests/blackbox/xsession.sh
source tests/blackbox/xsession.sh
xs_start_x
xs_start_wm

# The window with its frame, as the window manager draws it.
shoot() {
    local frame
    frame=$(xwininfo -id "$1" -children | awk '/Parent window id/ {print $4}')
    sleep 0.3
    import -window "$frame" "docs/$2.png"
}

window_named() { xdotool search --onlyvisible --name "^$1\$" | head -n 1; }

"$app" &
xs_app_pid=$!
xs_poll 10 window_named 'Zarvel \(V1.0\)'
win=$(window_named 'Zarvel \(V1.0\)')
shoot "$win" window

xdotool type --delay 50 42
xdotool key Return
shoot "$win" window-evaluated

xdotool key alt+e
xdotool type --delay 50 150
xdotool key Return
xs_poll 5 window_named Fehler
shoot "$(window_named Fehler)" dialog-range
xdotool key Return

xdotool key alt+i
xs_poll 5 window_named Informationen
shoot "$(window_named Informationen)" dialog-information
xdotool key Return

xdotool key alt+e Return
xs_poll 5 window_named pzarvel
shoot "$(window_named pzarvel)" error-report
xdotool key Return alt+s
wait "$xs_app_pid"
xs_app_pid=
