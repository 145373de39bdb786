#!/usr/bin/env bash
# The main window under one X11 window manager: maximising straight after start, and straight
# after a drag of the corner at once after start, fills the work area where the manager offers
# it and restoring gives the design back, a real drag of the frame's corner and the keyboard
# resize leave its size as designed, minimising and restoring work, the outer frame opens
# centred, the icon comes in every drawn size, and every pixel around the controls is the
# window's colour after a message box has closed, also while the manager holds another size.
# Usage: wm_test.sh WINDOW-MANAGER PATH-TO-pZarvel
# shellcheck disable=SC2317  # checks are called through xs_check and xs_poll
# shellcheck source-path=SCRIPTDIR
set -euo pipefail
wm=$1
app=$(realpath "$2")
# shellcheck source=xsession.sh
source "$(dirname "$0")/xsession.sh"

CAPTION="Zarvel (V1.0)"
BOX_CAPTION="Informationen"
CLIENT_W=241
CLIENT_H=378

# What each manager is and does with this window. grab: where its resize handle is, as an offset
# from the frame's lower right corner (f) or the client's (c); keyresize: its keyboard resize
# binding; maximise: fills (offered, fills the work area), none (not offered for a fixed size),
# tiled (placed by tiling).
grab=f-1 keyresize='' maximise=fills
case $wm in
openbox) start=(openbox --sm-disable) name=Openbox maximise=none ;;
xfwm4) start=(xfwm4 --replace --sm-client-disable --compositor=off) name=Xfwm4 grab=c1 \
    keyresize=alt+F8 ;;
metacity) start=(metacity --replace --sm-disable) name=Metacity grab=f2 keyresize=alt+F8 \
    maximise=none ;;
marco) start=(marco --replace --sm-disable) name="Metacity (Marco)" keyresize=alt+F8 \
    maximise=none ;;
mutter) start=(mutter --x11 --replace --sm-disable) name=Mutter grab=f2 keyresize=alt+F8 \
    maximise=none ;;
kwin) start=(kwin_x11 --replace) name=KWin grab=f2 keyresize=alt+F8 maximise=none ;;
icewm) start=(icewm) name=IceWM keyresize=alt+F8 ;;
fluxbox)
    # Without a wallpaper setter its style's background ends in a message window.
    mkdir -p "$HOME/.fluxbox"
    printf 'background: none\n' >"$HOME/.fluxbox/overlay"
    printf 'session.styleOverlay: %s\n' "$HOME/.fluxbox/overlay" >"$HOME/.fluxbox/init"
    start=(fluxbox) name=Fluxbox
    ;;
fvwm) start=(fvwm) name=FVWM ;;
i3)
    # The stock configuration drags floating windows with Alt, which the program's keys need.
    printf 'floating_modifier Mod4\nfont pango:monospace 8\n' >"$xs_dir/i3.conf"
    start=(i3 -c "$xs_dir/i3.conf") name=i3 maximise=tiled
    ;;
*)
    echo "unknown window manager $wm" >&2
    exit 2
    ;;
esac

# Most of them want a D-Bus session; it ends with the test.
xs_dbus_pid=
start_dbus() {
    unset DBUS_SESSION_BUS_ADDRESS
    eval "$(dbus-launch --sh-syntax)" >/dev/null
    xs_dbus_pid=$DBUS_SESSION_BUS_PID
}
wm_gone() { ! kill -0 "$xs_wm_pid" 2>/dev/null; }

# xsession.sh's clean-up reads the exit status, so it is handed on. Some managers (fluxbox)
# at times ignore the first request to end.
wm_cleanup() {
    local rc=$?
    set +e
    if [ -n "$xs_wm_pid" ]; then
        kill "$xs_wm_pid" 2>/dev/null
        xs_poll 2 wm_gone || kill -KILL "$xs_wm_pid" 2>/dev/null
        wait "$xs_wm_pid" 2>/dev/null
        xs_wm_pid=
    fi
    [ -z "$xs_dbus_pid" ] || kill "$xs_dbus_pid" 2>/dev/null
    (exit "$rc")
    xs_cleanup
}
trap wm_cleanup EXIT

start_wm() {
    "${start[@]}" >"$xs_dir/wm.log" 2>&1 &
    xs_wm_pid=$!
    xs_poll 20 xs_wm_is "$name" || xs_die "$wm did not come up"
}

client() {
    cx=$(xs_wininfo "$1" 'Absolute upper-left X')
    cy=$(xs_wininfo "$1" 'Absolute upper-left Y')
    cw=$(xs_wininfo "$1" Width)
    ch=$(xs_wininfo "$1" Height)
}

size_is() {
    client "$win"
    [ "${cw}x$ch" = "$1" ]
}

# The size stays $1 for a second, so a late snap by the manager shows.
size_holds() {
    xs_poll 3 size_is "$1" || return 1
    sleep 1
    size_is "$1"
}

report_size() { client "$win" && xs_log "# now ${cw}x$ch at $cx,$cy"; }

# The outer frame (the client and _NET_FRAME_EXTENTS) of window $1 is centred on the screen.
frame_centred() {
    local l r t b dx dy
    client "$1"
    read -r l r t b <<<"$(xs_prop_numbers "$1" _NET_FRAME_EXTENTS)"
    dx=$((2 * (cx - l) + cw + l + r - XS_SCREEN_W))
    dy=$((2 * (cy - t) + ch + t + b - XS_SCREEN_H))
    xs_log "# client ${cw}x$ch at $cx,$cy, frame l=$l r=$r t=$t b=$b: centre off by" \
        "$((dx / 2)).$((${dx#-} % 2 * 5)),$((dy / 2)).$((${dy#-} % 2 * 5))"
    [ -n "$b" ] && ((${dx#-} <= 2 && ${dy#-} <= 2))
}

# Widths and heights of the images in _NET_WM_ICON of window $1 (default the main one),
# blank-separated.
icon_sizes() {
    xprop -id "${1:-$win}" -notype 32c _NET_WM_ICON | sed 's/^[^=]*= *//' | tr -d ' ' | tr ',' '\n' |
        awk 'BEGIN { i = 1 } NR == i { w = $1 } NR == i + 1 { printf "%dx%d ", w, $1; i += 2 + w * $1 }'
}

offers_icon_sizes() {
    local sizes
    sizes=$(icon_sizes "${1:-$win}")
    xs_log "# _NET_WM_ICON: $sizes"
    [ "$sizes" = "32x32 48x48 64x64 128x128 " ]
}

allowed() { xprop -id "$win" _NET_WM_ALLOWED_ACTIONS | grep -q "_NET_WM_ACTION_$1"; }

# A user's drag of the corner: press, a pause, eight small moves outwards, held, released.
corner_drag_keeps_size() {
    local before l r t b x y
    client "$win"
    before=${cw}x$ch
    read -r l r t b <<<"$(xs_prop_numbers "$win" _NET_FRAME_EXTENTS)"
    case $grab in
    f*) x=$((cx + cw + ${r:-0} + ${grab#f})) y=$((cy + ch + ${b:-0} + ${grab#f})) ;;
    c*) x=$((cx + cw + ${grab#c})) y=$((cy + ch + ${grab#c})) ;;
    esac
    xdotool mousemove "$x" "$y" sleep 0.2 mousedown 1 sleep 0.3
    for _ in 1 2 3 4 5 6 7 8; do xdotool mousemove_relative 10 10 sleep 0.05; done
    xdotool sleep 0.5 mouseup 1
    size_holds "$before" || { report_size; return 1; }
}

# A drag of the corner without pauses.
quick_corner_drag() {
    local l r t b
    client "$win"
    read -r l r t b <<<"$(xs_prop_numbers "$win" _NET_FRAME_EXTENTS)"
    case $grab in
    f*) xdotool mousemove $((cx + cw + ${r:-0} + ${grab#f})) $((cy + ch + ${b:-0} + ${grab#f})) ;;
    c*) xdotool mousemove $((cx + cw + ${grab#c})) $((cy + ch + ${grab#c})) ;;
    esac
    xdotool mousedown 1 mousemove_relative 10 10 mousemove_relative 10 10 mouseup 1
}

pointer_over_window() {
    client "$win"
    xdotool mousemove $((cx + 4)) $((cy + CLIENT_H - 4))
}

keyboard_resize_keeps_size() {
    pointer_over_window
    xs_keys "$win" "$keyresize" || return 1
    sleep 0.3
    xdotool key --delay 50 Right Right Right Down Down Down
    sleep 0.3
    xdotool key Return
    size_holds "${CLIENT_W}x$CLIENT_H" || { report_size; return 1; }
}

# Frame and client cover the work area; the client is no larger than it.
fills_work_area() {
    local wx wy ww wh l r t b
    read -r wx wy ww wh _ <<<"$(xs_prop_numbers root _NET_WORKAREA)"
    read -r l r t b <<<"$(xs_prop_numbers "$win" _NET_FRAME_EXTENTS)"
    client "$win"
    ((cx - l <= wx && cy - t <= wy && cx + cw + r >= wx + ww && cy + ch + b >= wy + wh)) &&
        ((cw <= ww && ch <= wh))
}

maximises_and_restores() {
    allowed MAXIMIZE_HORZ || { xs_log "# maximising not offered"; return 1; }
    wmctrl -i -r "$win" -b add,maximized_vert,maximized_horz
    xs_poll 5 fills_work_area || { report_size; return 1; }
    xs_shot maximised
    wmctrl -i -r "$win" -b remove,maximized_vert,maximized_horz
    size_holds "${CLIENT_W}x$CLIENT_H" || { report_size; return 1; }
}

# Not offered, and a request to maximise all the same leaves the fixed size.
no_maximise_keeps_size() {
    ! allowed MAXIMIZE_HORZ || { xs_log "# maximising offered"; return 1; }
    wmctrl -i -r "$win" -b add,maximized_vert,maximized_horz
    size_holds "${CLIENT_W}x$CLIENT_H" || { report_size; return 1; }
    wmctrl -i -r "$win" -b remove,maximized_vert,maximized_horz
}

wm_state_is() { xprop -id "$win" WM_STATE | grep -q "window state: $1"; }

minimises_and_restores() {
    xdotool windowminimize "$win"
    xs_poll 5 wm_state_is Iconic || return 1
    wmctrl -i -a "$win"
    xs_poll 5 wm_state_is Normal && size_holds "${CLIENT_W}x$CLIENT_H"
}

# The window's colour: a pixel of the margin left of the controls, before any box was shown.
window_colour() {
    import -window "$win" "$xs_dir/colour.png" 2>/dev/null &&
        convert "$xs_dir/colour.png" -format '%[pixel:p{3,150}]' info:
}

# Every pixel outside the controls' area (8,8 to 233,368), up to the window's edges, has the
# window's colour. Sets "painted" for the message.
painted_around_controls() {
    local png="$xs_dir/painted.png" region colours
    client "$win"
    import -window "$win" "$png" 2>/dev/null || return 1
    painted=
    for region in "8x${ch}+0+0" "$((cw - 233))x${ch}+233+0" "${cw}x$((ch - 369))+0+369" \
        "${cw}x7+0+0"; do
        colours=$(convert "$png" -crop "$region" +repage -unique-colors -format '%w %[pixel:p{0,0}]' info:)
        painted="$painted $region: $colours;"
        [ "$colours" = "1 $colour" ] || return 1
    done
}

taller_than_designed() {
    client "$win"
    [ "$ch" -gt "$CLIENT_H" ]
}

grows_taller() { xs_poll 5 taller_than_designed || { report_size; return 1; }; }

box_window=
box_shown() { box_window=$(xs_find_managed_window "$BOX_CAPTION"); }

# The information box opens with its frame centred (unless the manager tiles) and the program's
# icon, closes with Enter, and leaves nothing behind.
box_leaves_nothing_behind() {
    pointer_over_window
    xs_keys "$win" alt+i || return 1
    xs_poll 5 box_shown || { xs_log "# no box '$BOX_CAPTION'"; return 1; }
    xs_check "the box offers the icon at 32, 48, 64 and 128 pixels ($1)" \
        offers_icon_sizes "$box_window"
    if [ "$maximise" != tiled ]; then
        xs_check "the box's frame is centred on the screen ($1)" frame_centred "$box_window"
    fi
    xs_shot "box-$1"
    xs_keys "$box_window" Return || return 1
    xs_poll 5 xs_window_gone "$BOX_CAPTION" || return 1
    xs_poll 3 painted_around_controls && return 0
    xs_log "# window colour $colour;$painted"
    return 1
}

maximise_row() {
    case $maximise in
    fills) xs_check "maximising $1 fills the work area, restoring gives the design" \
        maximises_and_restores ;;
    none) xs_check "maximising $1 is not offered, and a request keeps the size" \
        no_maximise_keeps_size ;;
    tiled) xs_log "# mark: maximising $1 is not played: $wm tiles the window and maximises none" ;;
    esac
}

start_app() {
    xs_start_app "$app"
    win=$(xs_wait_window "$CAPTION" 15) || xs_die "no window captioned '$CAPTION' within 15 s"
}

xs_start_x
start_dbus
start_wm
start_app
xs_ok "$wm manages a window captioned '$CAPTION'"
# Let the manager finish what it does with a new window before the user acts.
sleep 0.5
xs_shot started
xs_check "the window manager is offered the icon at 32, 48, 64 and 128 pixels" offers_icon_sizes
if [ "$maximise" = tiled ]; then
    xs_log "# $wm tiles the window: $(report_size)"
else
    xs_check "the outer frame opens centred on the screen" frame_centred "$win"
fi
colour=$(window_colour)
# Maximising first, as a user may do it at once: no drag or other request has made the manager
# look at the window again since it settled.
maximise_row "straight after start"
xs_check "a drag of the frame's corner leaves the size" corner_drag_keeps_size
if [ -n "$keyresize" ]; then
    xs_check "the keyboard resize ($keyresize) leaves the size" keyboard_resize_keeps_size
fi
if [ "$maximise" != tiled ]; then
    xs_check "minimising and restoring bring back the window" minimises_and_restores
fi
xs_check "a closed box leaves every pixel round the controls painted" \
    box_leaves_nothing_behind "$(report_size | sed 's/^# now //')"
if [ "$maximise" = fills ]; then
    wmctrl -i -r "$win" -b add,maximized_vert
    xs_check "maximising vertically makes the window taller" grows_taller
    xs_check "maximised vertically only, a closed box leaves every pixel painted" \
        box_leaves_nothing_behind "vertically maximised"
    wmctrl -i -r "$win" -b remove,maximized_vert
    xs_check "restoring from the vertical maximise gives the design" \
        size_holds "${CLIENT_W}x$CLIENT_H"
fi
xs_keys "$win" alt+s || true
xs_wait_exit 10
xs_check "Alt+S ends the program with exit code 0" test "$xs_exit_code" = 0

# Started again, the user drags the corner and maximises at once, while the manager may still
# hold the limits the window had as it opened (a drag it refuses).
if [ "$maximise" = tiled ]; then
    maximise_row "straight after a drag of the corner"
else
    start_app
    quick_corner_drag
    maximise_row "straight after a drag of the corner"
    pointer_over_window
    xs_keys "$win" alt+s || true
    xs_wait_exit 10
fi
xs_finish
