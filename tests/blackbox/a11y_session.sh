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
# What runs a command as the test's own user, once a11y_own_user has made one (else nothing).
a11y_as=()
a11y_uid=

# Ends the process, forcibly once it has had a second to go (Orca may hang on its way out when a
# browser went before it).
a11y_stop() {
    local tries
    kill "$1" 2>/dev/null || return 0
    for ((tries = 0; tries < 10; tries++)); do
        kill -0 "$1" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL "$1" 2>/dev/null || true
    { wait "$1"; } 2>/dev/null || true
}

a11y_cleanup() {
    local rc=$? i pid
    set +e
    [ -z "$xs_app_pid" ] || { kill "$xs_app_pid" 2>/dev/null && wait "$xs_app_pid" 2>/dev/null; } || true
    xs_app_pid=
    for ((i = ${#a11y_pids[@]} - 1; i >= 0; i--)); do
        a11y_stop "${a11y_pids[i]}"
    done
    # Whatever else runs as the test's own user is this test's (a browser's helpers, say).
    if [ -n "$a11y_uid" ]; then
        for pid in $(pgrep -u "$a11y_uid"); do kill "$pid" 2>/dev/null || true; done
        sleep 0.2
        for pid in $(pgrep -u "$a11y_uid"); do kill -KILL "$pid" 2>/dev/null || true; done
    fi
    (exit "$rc")
    xs_cleanup
}
trap a11y_cleanup EXIT

# A user id of the test's own, with a passwd entry from libnss-wrapper, for the session bus and all
# that runs on it. Orca refuses to start beside another Orca of the same user, and "orca
# --replace" would end every Orca of that user, other tests' too: under its own user id the test
# can neither end another's processes nor be ended by them. The id follows from this shell's
# process id, which no other process on the machine has now.
a11y_own_user() {
    a11y_uid=$((200000 + $$))
    printf 'zarvel-test:x:%s:%s:Zarvel test:%s:/bin/sh\n' "$a11y_uid" "$a11y_uid" "$HOME" \
        >"$xs_dir/passwd"
    printf 'zarvel-test:x:%s:\n' "$a11y_uid" >"$xs_dir/group"
    mkdir -p "$xs_dir/tmp"
    chown -R "$a11y_uid:$a11y_uid" "$xs_dir"
    # Without RTLD_DEEPBIND, which a program built with AddressSanitizer refuses to load.
    a11y_as=(env LD_PRELOAD=libnss_wrapper.so NSS_WRAPPER_PASSWD="$xs_dir/passwd"
        NSS_WRAPPER_GROUP="$xs_dir/group" NSS_WRAPPER_DISABLE_DEEPBIND=1 TMPDIR="$xs_dir/tmp"
        PATH=/usr/local/bin:/usr/bin:/bin
        setpriv --reuid="$a11y_uid" --regid="$a11y_uid" --clear-groups)
}

# Orca with speech on but no speech server, every utterance in its debug file ($1), line by line;
# started beside no other Orca of the test's user, so without --replace.
a11y_start_orca() {
    mkdir -p "$xs_dir/orca"
    [ -z "$a11y_uid" ] || chown "$a11y_uid:$a11y_uid" "$xs_dir/orca"
    SPEECHD_ADDRESS=unix_socket:/nonexistent SPEECHD_CMD=/bin/false \
        "${a11y_as[@]}" /usr/bin/python3 "$A11Y_TOOLS/orca_logged.py" "$1" -e speech -d braille \
        -u "$xs_dir/orca" >"$xs_dir/orca.log" 2>&1 &
    a11y_pids+=("$!")
}

a11y_bus_is_up() {
    "${a11y_as[@]}" dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress
}

# A session bus, the accessibility bus on it, and the program told to expose itself there.
a11y_start_bus() {
    local out
    out=$("${a11y_as[@]}" dbus-daemon --session --fork --print-address=1 --print-pid=1) ||
        xs_die "no D-Bus session bus"
    DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$out")
    export DBUS_SESSION_BUS_ADDRESS
    a11y_pids+=("$(sed -n 2p <<<"$out")")
    "${a11y_as[@]}" /usr/libexec/at-spi-bus-launcher --launch-immediately >"$xs_dir/at-spi.log" 2>&1 &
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
a11y_tree() { "${a11y_as[@]}" /usr/bin/python3 "$A11Y_TOOLS/atspi_tree.py" "$xs_app_pid" 2>/dev/null; }

# The texts of the program's edit fields in the main window's order, joined by "|".
a11y_fields() {
    a11y_tree | awk -F'|' '$2 == "text" { printf "%s%s", sep, $4; sep = "|" }'
}

a11y_fields_are() { [ "$(a11y_fields)" = "$1" ]; }
