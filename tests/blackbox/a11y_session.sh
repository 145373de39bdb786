# Sourced by the tests that need more than an X server: a D-Bus session of their own, the
# accessibility bus (AT-SPI) to read the program's fields as a screen reader does, and an input
# method. Everything started here is stopped by process id when the test ends.
#
# shellcheck shell=bash source-path=SCRIPTDIR
# shellcheck disable=SC2317  # helpers are called through xs_poll and xs_check
# Use:  source a11y_session.sh; xs_start_x; a11y_start_bus; [a11y_start_ibus ENGINE;] ...

# shellcheck source=xsession.sh
source "$(dirname "${BASH_SOURCE[0]}")/xsession.sh"

A11Y_TOOLS=$(cd "$XS_HERE/../a11y" && pwd)
a11y_pids=()

a11y_cleanup() {
    local rc=$? i
    set +e
    [ -z "$xs_app_pid" ] || { kill "$xs_app_pid" 2>/dev/null && wait "$xs_app_pid" 2>/dev/null; } || true
    xs_app_pid=
    for ((i = ${#a11y_pids[@]} - 1; i >= 0; i--)); do
        kill "${a11y_pids[i]}" 2>/dev/null || true
        wait "${a11y_pids[i]}" 2>/dev/null || true
    done
    (exit "$rc")
    xs_cleanup
}
trap a11y_cleanup EXIT

a11y_bus_is_up() {
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress
}

# A session bus, the accessibility bus on it, and the program told to expose itself there.
a11y_start_bus() {
    local out
    out=$(dbus-daemon --session --fork --print-address=1 --print-pid=1) ||
        xs_die "no D-Bus session bus"
    DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$out")
    export DBUS_SESSION_BUS_ADDRESS
    a11y_pids+=("$(sed -n 2p <<<"$out")")
    /usr/libexec/at-spi-bus-launcher --launch-immediately >"$xs_dir/at-spi.log" 2>&1 &
    a11y_pids+=("$!")
    xs_poll 10 a11y_bus_is_up || xs_die "the accessibility bus did not come up"
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
}

a11y_ibus_engine_is() {
    ibus engine "$1" >/dev/null 2>&1 || true
    [ "$(ibus engine 2>/dev/null)" = "$1" ]
}

# ibus on the session bus, headless, with engine $1 (ibus engine's exit code says little: it is
# read back).
a11y_start_ibus() {
    # The socket in a short folder: Qt's ibus client does not reach one as deep as the test's.
    ibus-daemon --xim --panel=disable --replace --address=unix:tmpdir=/tmp >"$xs_dir/ibus.log" 2>&1 &
    a11y_pids+=("$!")
    xs_poll 15 a11y_ibus_engine_is "$1"
}

# The program's accessible objects, one a line: depth|role|name|text|key binding|states.
a11y_tree() { /usr/bin/python3 "$A11Y_TOOLS/atspi_tree.py" "$xs_app_pid" 2>/dev/null; }

# The texts of the program's edit fields in the main window's order, joined by "|".
a11y_fields() {
    a11y_tree | awk -F'|' '$2 == "text" { printf "%s%s", sep, $4; sep = "|" }'
}

a11y_fields_are() { [ "$(a11y_fields)" = "$1" ]; }
