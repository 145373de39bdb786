#!/usr/bin/env bash
# The main window as the window manager and the user see it: caption, size, place, the hints
# given to the window manager, maximising, and the ways to end the program; and the start
# without any display. Under openbox.
# Usage: window_test.sh PATH-TO-pZarvel
# shellcheck disable=SC2317  # checks are called through xs_check and xs_poll
# shellcheck source-path=SCRIPTDIR
set -euo pipefail
app=$(realpath "$1")
# shellcheck source=xsession.sh
source "$(dirname "$0")/xsession.sh"

CAPTION="Zarvel (V1.0)"
CLIENT_W=241
CLIENT_H=378

# Motif function bits; with MWM_FUNC_ALL set the other bits name what is taken away.
MWM_HINTS_FUNCTIONS=1
MWM_FUNC_ALL=1 MWM_FUNC_RESIZE=2 MWM_FUNC_MOVE=4 MWM_FUNC_MINIMIZE=8 MWM_FUNC_MAXIMIZE=16
MWM_FUNC_CLOSE=32

start_and_find_window() {
    xs_start_app "$app"
    win=$(xs_wait_window "$CAPTION") || xs_die "no window captioned '$CAPTION' within 10 s"
}

client_size_is() {
    [ "$(xs_wininfo "$win" Width)x$(xs_wininfo "$win" Height)" = "$1x$2" ]
}

# The program may centre its client area or its frame, and the window manager may keep the
# client where it was asked for or shift it by the frame's left and top borders. So the client's
# centre may lie off the screen's centre by at most one border (plus a pixel of rounding).
centred() {
    local x y l r t b dx dy
    x=$(xs_wininfo "$win" 'Absolute upper-left X')
    y=$(xs_wininfo "$win" 'Absolute upper-left Y')
    read -r l r t b <<<"$(xs_prop_numbers "$win" _NET_FRAME_EXTENTS)"
    dx=$(((2 * x + CLIENT_W - XS_SCREEN_W) / 2))
    dy=$(((2 * y + CLIENT_H - XS_SCREEN_H) / 2))
    xs_log "# client at $x,$y, frame borders l=$l r=$r t=$t b=$b, off centre by $dx,$dy"
    (( ${dx#-} <= (l > r ? l : r) + 1 && ${dy#-} <= (t > b ? t : b) + 1 ))
}

# Moving, minimising, maximising and closing are offered to the window manager, resizing is
# not; what each manager makes of that is wm_test.sh's matter.
motif_functions_ok() {
    local flags functions allowed
    read -r flags functions _ <<<"$(xs_prop_numbers "$win" _MOTIF_WM_HINTS)"
    [ -n "$functions" ] && (( flags & MWM_HINTS_FUNCTIONS )) || return 1
    allowed=$functions
    (( functions & MWM_FUNC_ALL )) && allowed=$(( ~functions ))
    xs_log "# _MOTIF_WM_HINTS flags=$flags functions=$functions," \
        "resizing $( (( allowed & MWM_FUNC_RESIZE )) && echo offered || echo not offered)"
    (( allowed & MWM_FUNC_MOVE && allowed & MWM_FUNC_MINIMIZE )) || return 1
    (( allowed & MWM_FUNC_MAXIMIZE && allowed & MWM_FUNC_CLOSE ))
}

wm_state_has() { xprop -id "$win" _NET_WM_STATE | grep -q "$1"; }

# openbox handles what reaches it in order: once a state asked for after the drag shows, it has
# dealt with the drag too.
wm_caught_up() {
    wmctrl -i -r "$win" -b add,above
    xs_poll 5 wm_state_has _NET_WM_STATE_ABOVE || return 1
    wmctrl -i -r "$win" -b remove,above
}

# The user drags the frame's lower right corner 100x80 pixels outwards; the client area may
# follow for a moment but must come back to its size.
keeps_its_size() {
    local x y l r t b cx cy
    x=$(xs_wininfo "$win" 'Absolute upper-left X')
    y=$(xs_wininfo "$win" 'Absolute upper-left Y')
    read -r l r t b <<<"$(xs_prop_numbers "$win" _NET_FRAME_EXTENTS)"
    cx=$((x + CLIENT_W + r - 1))
    cy=$((y + CLIENT_H + b - 1))
    xdotool mousemove "$cx" "$cy" mousedown 1 mousemove $((cx + 50)) $((cy + 40)) \
        mousemove $((cx + 100)) $((cy + 80)) mouseup 1
    wm_caught_up || return 1
    xs_poll 2 client_size_is "$CLIENT_W" "$CLIENT_H" && return 0
    xs_log "# now $(xs_wininfo "$win" Width)x$(xs_wininfo "$win" Height)"
    return 1
}

# The class, which the desktop's task list shows, is the application title, in its case.
wm_class_is_pzarvel() {
    local class
    class=$(xprop -id "$win" WM_CLASS | sed -n 's/^WM_CLASS[^=]*= *//p')
    xs_log "# WM_CLASS = $class"
    [[ "$class" =~ ^\"[^\"]*\",\ \"pzarvel\"$ ]]
}

# openbox maximises only windows it may resize; the fixed size comes first.
maximise_refused() {
    ! xprop -id "$win" _NET_WM_ALLOWED_ACTIONS | grep -q _NET_WM_ACTION_MAXIMIZE || return 1
    wmctrl -i -r "$win" -b add,maximized_vert,maximized_horz
    wm_caught_up && client_size_is "$CLIENT_W" "$CLIENT_H"
}

ends_with_code_0() {
    xs_wait_exit 10
    xs_log "# exit code: $xs_exit_code"
    [ "$xs_exit_code" = 0 ]
}

# A display number nobody serves: no socket and no lock file for it.
unused_display() {
    local n=$((${DISPLAY#:} + 100))
    while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
    echo ":$n"
}

# What the program says on stderr when it has no display, word for word: one line, with @ for
# the display's name. The one place these messages are stated.
declare -A NO_DISPLAY_MESSAGE=(
    [unset]='pzarvel: Keine Anzeige verfügbar: weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt.'
    [unanswered]='pzarvel: Keine Verbindung zur Anzeige „@“.'
)

# Without a display ($1: DISPLAY unset, or naming a display that does not answer): the message
# above, an exit code that is neither 0 nor a signal's (a crash, an abort or a hang killed by
# timeout would be >= 124), and no core file.
fails_cleanly_without_display() {
    local dir="$xs_dir/nodisplay-$1" rc=0 display='' expected
    mkdir -p "$dir"
    [ "$1" = unset ] || display=$(unused_display)
    expected=${NO_DISPLAY_MESSAGE[$1]//@/$display}
    (
        cd "$dir" && ulimit -c unlimited
        if [ -n "$display" ]; then export DISPLAY=$display; else unset DISPLAY; fi
        exec timeout 20 "$app"
    ) >"$dir/out" 2>"$dir/err" || rc=$?
    xs_log "# exit code $rc, stderr: $(head -c 300 "$dir/err")"
    if ! printf '%s\n' "$expected" | cmp -s - "$dir/err"; then
        xs_log "# expected on stderr: $expected"
        return 1
    fi
    [ "$rc" -ne 0 ] && [ "$rc" -lt 124 ] && [ -z "$(find "$dir" -name 'core*')" ]
}

xs_start_x
xs_start_wm

start_and_find_window
xs_ok "a window captioned '$CAPTION' maps"
xs_shot started
xs_check "client area is ${CLIENT_W}x${CLIENT_H}" client_size_is "$CLIENT_W" "$CLIENT_H"
xs_check "window opens centred on the screen" centred
xs_check "_MOTIF_WM_HINTS allow move, minimise, maximise and close" motif_functions_ok
xs_check "WM_CLASS gives the task list the application title pzarvel" wm_class_is_pzarvel
xs_check "dragging the frame's corner leaves the size as it is" keeps_its_size
xs_check "openbox offers no maximise for the fixed size, and a request keeps it" \
    maximise_refused
xs_shot maximised
xs_keys "$win" alt+s
xs_check "Alt+S ends the program with exit code 0" ends_with_code_0

start_and_find_window
xs_keys "$win" alt+F4
xs_check "Alt+F4 (window manager's close) ends the program with exit code 0" ends_with_code_0

xs_check "with DISPLAY unset: the message on stderr, non-zero exit, no crash" \
    fails_cleanly_without_display unset
xs_check "with a display that does not answer: the message on stderr, non-zero exit, no crash" \
    fails_cleanly_without_display unanswered

xs_finish
