# Sourced by the wine tests. The black-box tests' X session (an Xvfb of its own, openbox, xdotool
# helpers, clean-up), plus a private wine prefix in the test's folder, our probe that reads the
# program's windows from inside that prefix, and clean-up of the prefix's wineserver.
#
# Use:  source wine_session.sh; ws_start PROBE.EXE; xs_start_app wine PROGRAM.EXE; ...; xs_finish
# The template prefix to copy comes from ZARVEL_WINE_TEMPLATE (see wine_prefix.sh); without one,
# a new prefix is made, which takes a few seconds longer.
#
# shellcheck shell=bash disable=SC2034  # ws_* variables are read by the tests
WS_HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=../blackbox/xsession.sh
source "$WS_HERE/../blackbox/xsession.sh"
# shellcheck source=wine_env.sh
source "$WS_HERE/wine_env.sh"

wine_isolate "$xs_dir"
export WINEPREFIX=$xs_dir/prefix
ws_probe_exe=

# The prefix's processes end before the X server does, so none of them is left behind talking to
# a display that has gone; the prefix (hundreds of MB) goes even when the logs are kept.
ws_cleanup() {
    local rc=$?
    set +e
    wine_stop_prefix "$WINEPREFIX"
    rm -rf "$WINEPREFIX"
    # xs_cleanup reads the exit status as it starts.
    (exit "$rc")
    xs_cleanup
}
trap ws_cleanup EXIT

# ws_start PROBE.EXE: the prefix, X server and window manager, before any wine process starts:
# the first one starts the prefix's desktop process on this X server.
ws_start() {
    ws_probe_exe=$1
    wine_copy_prefix "${ZARVEL_WINE_TEMPLATE:-}" "$WINEPREFIX" || xs_die "could not make a wine prefix"
    xs_start_x
    xs_start_wm "$WS_HERE/openbox-rc.xml"
}

# ws_probe [TITLE]: what the probe reads, without the CR of wine's console output.
ws_probe() {
    wine "$ws_probe_exe" "$@" 2>>"$xs_dir/probe-err.log" | tr -d '\r'
}

# ws_field LINE NAME: the value of field NAME in one line of the probe's output.
ws_field() {
    local name=$2 field fields
    IFS=$'\t' read -r -a fields <<<"$1"
    for field in "${fields[@]}"; do
        [ "${field%%=*}" != "$name" ] || { printf '%s' "${field#*=}"; return 0; }
    done
    return 1
}
