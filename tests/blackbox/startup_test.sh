#!/usr/bin/env bash
# Starts that fail: no display at all, a display or Wayland socket that does not answer, a
# platform plugin that is missing or will not load. Each gives one or two lines that name the
# cause, an exit code that is neither 0 nor a signal's, and no core file.
# Usage: startup_test.sh PATH-TO-pZarvel
# shellcheck disable=SC2317,SC1111  # checks are called through xs_check; „“ are German quotes
# shellcheck source-path=SCRIPTDIR
set -euo pipefail
app=$(realpath "$1")
# shellcheck source=xsession.sh
source "$(dirname "$0")/xsession.sh"

run=$XDG_RUNTIME_DIR

# An X display number nobody serves: no socket and no lock file for it.
unused_display() {
    local n=90
    while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
    echo ":$n"
}
display=$(unused_display)

# A Wayland socket that nothing listens on any more.
python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "$run/stale"

# The program beside a qt.conf whose plugin folder holds the X11 plugin only, as on a system
# without qt6-wayland.
plugins_dir=$(pkg-config --variable=libdir Qt6Gui)/qt6/plugins
mkdir -p "$xs_dir/x11-only/plugins/platforms"
cp "$app" "$xs_dir/x11-only/pZarvel"
ln -s "$plugins_dir/platforms/libqxcb.so" "$xs_dir/x11-only/plugins/platforms/"
printf '[Paths]\nPlugins=%s\n' "$xs_dir/x11-only/plugins" >"$xs_dir/x11-only/qt.conf"

# name | environment (besides PATH, HOME, LANG, XDG_RUNTIME_DIR) | program | stderr, a line per
# "\n", each after "pzarvel: "; "*" stands for anything
cases=(
    "no display at all||$app|Keine Anzeige verfügbar: weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt."
    "X11 asked for, DISPLAY unset|QT_QPA_PLATFORM=xcb WAYLAND_DISPLAY=wayland-9|$app|Keine Anzeige verfügbar: DISPLAY ist nicht gesetzt."
    "X display that does not answer|DISPLAY=$display|$app|Keine Verbindung zur Anzeige „$display“."
    "Wayland socket that does not exist|WAYLAND_DISPLAY=wayland-9|$app|Keine Verbindung zur Wayland-Anzeige „$run/wayland-9“."
    "stale Wayland socket, Wayland asked for|QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=stale|$app|Keine Verbindung zur Wayland-Anzeige „$run/stale“."
    "Wayland asked for, WAYLAND_DISPLAY unset|QT_QPA_PLATFORM=wayland|$app|Keine Verbindung zur Wayland-Anzeige „$run/wayland-0“."
    "neither Wayland nor X11 answers|WAYLAND_DISPLAY=$run/stale DISPLAY=$display|$app|Keine Verbindung zur Wayland-Anzeige „$run/stale“.\nKeine Verbindung zur Anzeige „$display“."
    "platform plugin that does not exist|QT_QPA_PLATFORM=nosuch|$app|Das Plattform-Plugin „nosuch“ ist nicht vorhanden (vorhanden: *xcb*)."
    "Wayland asked for without its plugin|QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=stale|$xs_dir/x11-only/pZarvel|Das Plattform-Plugin „wayland“ ist nicht vorhanden (vorhanden: xcb)."
    "no Wayland plugin, X display that does not answer|WAYLAND_DISPLAY=stale DISPLAY=$display|$xs_dir/x11-only/pZarvel|Das Plattform-Plugin „wayland“ ist nicht vorhanden (vorhanden: xcb).\nKeine Verbindung zur Anzeige „$display“."
)

# Runs case $1 in a folder of its own, where a core file would land.
fails_with_its_cause() {
    local env program expected dir rc=0 err want
    IFS='|' read -r _ env program expected <<<"$1"
    dir="$xs_dir/case-$2"
    mkdir -p "$dir"
    # shellcheck disable=SC2086  # the environment is a list of words
    (cd "$dir" && ulimit -c unlimited &&
        exec env -i PATH="$PATH" HOME="$HOME" LANG=C.UTF-8 LC_ALL=C.UTF-8 \
            XDG_RUNTIME_DIR="$run" $env timeout 20 "$program") >"$dir/out" 2>"$dir/err" || rc=$?
    err=$(<"$dir/err")
    want=$(printf '%b' "$expected" | sed 's/^/pzarvel: /')
    xs_log "# exit code $rc, stderr: $(head -c 400 "$dir/err")"
    # shellcheck disable=SC2053  # the expected text is a pattern
    [ "$rc" -ne 0 ] && [ "$rc" -lt 124 ] && [[ "$err" == $want ]] &&
        [ -z "$(find "$dir" -name 'core*')" ]
}

for i in "${!cases[@]}"; do
    xs_check "${cases[$i]%%|*}: its cause, non-zero exit, no core" fails_with_its_cause "${cases[$i]}" "$i"
done

xs_finish
