# Sourced by the black-box tests. Gives each test its own X server (Xvfb on a display it picks
# itself, so parallel tests never collide), optionally openbox as window manager, helpers that
# drive the program with real X input and wait for it by polling, and clean-up on exit.
#
# shellcheck disable=SC2317,SC2034  # helpers are called through xs_poll and xs_check;
#                                   # xs_exit_code and xs_dir are read by the tests
# Use:  source xsession.sh; xs_start_x; xs_start_wm; xs_start_app "$app"; ... ; xs_finish

XS_SCREEN_W=1024
XS_SCREEN_H=768
XS_HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

xs_dir=$(mktemp -d "${TMPDIR:-/tmp}/pzarvel-blackbox.XXXXXX")
xs_xvfb_pid=
xs_wm_pid=
xs_app_pid=
xs_passed=0
xs_failed=0
xs_shot_no=0
xs_exit_code=none

# The program sees only what we give it: no desktop session, no display of the machine's own.
xs_isolate_env() {
    unset DISPLAY WAYLAND_DISPLAY XAUTHORITY SESSION_MANAGER QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE
    export LANG=C.UTF-8 LC_ALL=C.UTF-8 LANGUAGE=
    export QT_QPA_PLATFORM=xcb
    export DBUS_SESSION_BUS_ADDRESS=disabled:
    export HOME="$xs_dir/home" XDG_RUNTIME_DIR="$xs_dir/run"
    export XDG_CONFIG_HOME="$HOME/.config" XDG_CACHE_HOME="$HOME/.cache"
    mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
}

xs_isolate_env

xs_log() { printf '%s\n' "$*"; }

# Polls "$@" every 50 ms until it succeeds; gives up after $1 seconds (fractions allowed).
xs_poll() {
    local timeout_ms deadline
    printf -v timeout_ms '%.0f' "${1}e3"
    shift
    deadline=$((${EPOCHREALTIME//[.,]/} / 1000 + timeout_ms))
    until "$@" >/dev/null 2>&1; do
        [ $((${EPOCHREALTIME//[.,]/} / 1000)) -lt "$deadline" ] || return 1
        sleep 0.05
    done
}

xs_shot() {
    [ -n "${DISPLAY:-}" ] || return 0
    xs_shot_no=$((xs_shot_no + 1))
    import -window root "$xs_dir/$(printf '%02d' "$xs_shot_no")-$1.png" >/dev/null 2>&1 || true
}

xs_ok() {
    xs_passed=$((xs_passed + 1))
    xs_log "ok - $*"
}

xs_fail() {
    xs_failed=$((xs_failed + 1))
    xs_log "FAIL - $*"
    xs_shot "fail"
}

# A check whose failure leaves the session usable: record it and go on.
xs_check() {
    local what=$1
    shift
    if "$@"; then xs_ok "$what"; else xs_fail "$what"; fi
}

# A failure after which the following steps mean nothing.
xs_die() {
    xs_fail "$*"
    xs_finish
}

xs_finish() {
    xs_log "$xs_passed passed, $xs_failed failed"
    [ "$xs_failed" -eq 0 ] && exit 0
    exit 1
}

xs_cleanup() {
    local rc=$?
    local pid
    for pid in "$xs_app_pid" "$xs_wm_pid" "$xs_xvfb_pid"; do
        [ -z "$pid" ] || { kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null; } || true
    done
    if [ "$rc" -eq 0 ]; then
        rm -rf "$xs_dir"
    else
        for f in "$xs_dir"/*.log; do
            [ -s "$f" ] && { xs_log "--- $(basename "$f")"; tail -n 20 "$f"; }
        done
        xs_log "Screenshots and logs kept in $xs_dir"
    fi
    return "$rc"
}
trap xs_cleanup EXIT
trap "exit 143" TERM
trap "exit 130" INT

xs_has_display_number() { grep -qx '[0-9]\+' "$xs_dir/display"; }

# Xvfb chooses a free display and writes its number to fd 3 once it accepts clients.
xs_start_x() {
    Xvfb -displayfd 3 -screen 0 "${XS_SCREEN_W}x${XS_SCREEN_H}x24" -nolisten tcp -noreset \
        3>"$xs_dir/display" >"$xs_dir/xvfb.log" 2>&1 &
    xs_xvfb_pid=$!
    xs_poll 15 xs_has_display_number || xs_die "Xvfb did not come up"
    DISPLAY=":$(cat "$xs_dir/display")"
    export DISPLAY
    xs_log "# X server on $DISPLAY"
}

# A window manager is up once the root's check window bears its name (one of a manager gone
# before may still be named on the root).
xs_wm_is() {
    local check
    check=$(xprop -root _NET_SUPPORTING_WM_CHECK | sed -n 's/.*window id # //p')
    [ -n "$check" ] && xprop -id "$check" _NET_WM_NAME | grep -q "= \"$1"
}

# openbox with our own configuration ($1, by default the black-box tests' one), so the bindings
# under test do not depend on the machine's.
xs_start_wm() {
    cp "${1:-$XS_HERE/openbox-rc.xml}" "$xs_dir/openbox-rc.xml"
    openbox --sm-disable --config-file "$xs_dir/openbox-rc.xml" >"$xs_dir/openbox.log" 2>&1 &
    xs_wm_pid=$!
    xs_poll 15 xs_wm_is Openbox || xs_die "openbox did not come up"
}

# Starts the program in the test's directory (where a core file would land).
xs_start_app() {
    (cd "$xs_dir" && exec "$@") >"$xs_dir/app-out.log" 2>"$xs_dir/app-err.log" &
    xs_app_pid=$!
}

xs_app_alive() { kill -0 "$xs_app_pid" 2>/dev/null; }

# Waits for the program to end and sets xs_exit_code to its exit code, or to "none" when it
# is still running after $1 seconds. (Not in a subshell: only this shell can reap the program.)
xs_wait_exit() {
    local timeout=${1:-10}
    xs_exit_code=none
    xs_poll "$timeout" eval '! xs_app_alive' || return 0
    xs_exit_code=0
    wait "$xs_app_pid" || xs_exit_code=$?
    xs_app_pid=
}

# Prints the id of the program's visible window whose caption is exactly $1.
xs_find_window() {
    local id
    for id in $(xdotool search --onlyvisible --pid "$xs_app_pid" --name '.' 2>/dev/null); do
        [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$1" ] && { echo "$id"; return 0; }
    done
    return 1
}

# Under a window manager a window is usable once the manager has taken it on (WM_STATE set).
xs_managed() {
    [ -z "$xs_wm_pid" ] && return 0
    xprop -id "$1" WM_STATE | grep -q 'window state: Normal'
}

xs_find_managed_window() {
    local id
    id=$(xs_find_window "$1") && xs_managed "$id" && echo "$id"
}

# Waits for a window captioned exactly $1 and prints its id.
xs_wait_window() {
    local title=$1 timeout=${2:-10} id
    if ! xs_poll "$timeout" xs_find_managed_window "$title"; then
        return 1
    fi
    id=$(xs_find_managed_window "$title")
    echo "$id"
}

xs_window_gone() { ! xs_find_window "$1"; }

xs_has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }

# Real key presses (XTEST) go to the focused window: wait until that is $1, then press the rest.
xs_keys() {
    local id=$1
    shift
    xs_poll 5 xs_has_focus "$id" || { xs_fail "window $id never got the keyboard focus"; return 1; }
    xdotool key --delay 30 "$@"
}

xs_type() {
    local id=$1
    shift
    xs_poll 5 xs_has_focus "$id" || { xs_fail "window $id never got the keyboard focus"; return 1; }
    xdotool type --delay 30 "$@"
}

# Prints one line of "xwininfo -id $1", e.g. xs_wininfo ID 'Absolute upper-left X'.
xs_wininfo() { xwininfo -id "$1" | sed -n "s/^ *$2: *//p"; }

# Prints the numbers of an integer (CARDINAL) property, blank-separated.
xs_prop_numbers() {
    local target=(-id "$1")
    [ "$1" != root ] || target=(-root)
    xprop "${target[@]}" "$2" | sed -n 's/^[^=]*= *//p' | tr -d ',' | head -n 1
}

# Text in window $1 as OCR reads it; enlarged three times, since tesseract misses small print.
xs_ocr() {
    local png="$xs_dir/ocr-$1.png"
    import -window "$1" -colorspace Gray -resize 300% "$png" 2>/dev/null || return 1
    tesseract "$png" - -l deu 2>/dev/null
}

# The CLIPBOARD, as a program that pastes would get it.
xs_clipboard() { xclip -selection clipboard -o 2>/dev/null; }

XS_NOTHING_COPIED='<nothing copied>'
xs_clipboard_is_marked() { [ "$(xs_clipboard)" = "$XS_NOTHING_COPIED" ]; }

# Puts a marker into the CLIPBOARD so a copy that does nothing is seen as such. xclip stays in
# the background to serve it and ends when the program takes the CLIPBOARD or the server ends.
xs_clipboard_mark() {
    printf '%s' "$XS_NOTHING_COPIED" | xclip -selection clipboard -i >/dev/null 2>&1
    xs_poll 5 xs_clipboard_is_marked
}
