# Sourced by the Wayland tests. Runs a compositor inside the test's Xvfb (weston and mutter as
# they are, sway as an unprivileged user when run as root, which it refuses), the program on it
# with the Wayland plugin and its protocol log (WAYLAND_DEBUG=1), and reads that log, the screen
# and (over AT-SPI, on the test's own D-Bus session, which mutter needs too) the program's fields.
# X input (xdotool) reaches the compositor through its output window.
#
# shellcheck shell=bash disable=SC2317,SC2034,SC2154  # helpers are called through xs_poll and
#                                                  # xs_check; xs_dir comes from xsession.sh
# shellcheck source=a11y_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/a11y_session.sh"

WL_OUTPUT_W=1200
WL_OUTPUT_H=1000
WL_LOG=$xs_dir/app-err.log
wl_compositor=

# The compositor's sockets live in a short folder of their own: a socket's path holds at most
# 107 bytes, and the test's folder lies deep in the build tree.
wl_run=$(mktemp -d /tmp/zarvel-wl.XXXXXX)
wl_cleanup() {
    local rc=$?
    set +e
    (exit "$rc")
    a11y_cleanup
    rm -rf "$wl_run"
    return "$rc"
}
trap wl_cleanup EXIT

# The compositor's output window on the X server.
wl_output_window() { xwininfo -root -children | awk '/^ +0x[0-9a-f]+ / { print $1; exit }' | grep .; }

# The output shows the desktop's background, not the black of start-up (weston fades in).
wl_output_ready() {
    import -window root -crop 1x1+$((WL_OUTPUT_W / 2))+$((WL_OUTPUT_H / 2)) "$xs_dir/pixel.txt" ||
        return 1
    awk -F'[(,)]' '/srgb/ { exit !($2 + $3 + $4 > 150) }' "$xs_dir/pixel.txt"
}

# Without a window manager the X keyboard focus follows the pointer, so the pointer stays over
# the output. It enters only once the compositor is ready, or weston never hears of it. (Giving
# the output the focus outright makes weston lose the pointer.)
wl_focus_output() {
    xdotool mousemove $((XS_SCREEN_W - 1)) $((XS_SCREEN_H - 1))
    xs_poll 10 wl_output_window || xs_die "$wl_compositor shows no output window"
    xs_poll 10 wl_output_ready || xs_die "$wl_compositor never showed its desktop"
    xdotool mousemove $((WL_OUTPUT_W - 2)) $((WL_OUTPUT_H - 2))
}

# The pointer out of the output, in again, and to $1,$2; it has entered the program's surface
# there once the program hears of it (after line $3 of its log). mutter may not report the
# pointer over a window just mapped until the pointer enters anew.
wl_pointer_enters() {
    xdotool mousemove $((XS_SCREEN_W - 1)) $((XS_SCREEN_H - 1))
    sleep 0.1
    xdotool mousemove $((WL_OUTPUT_W - 2)) $((WL_OUTPUT_H - 2))
    sleep 0.1
    xdotool mousemove "$1" "$2"
    sleep 0.2
    awk -v from="$3" 'NR > from && /wl_pointer@[0-9]+\.enter\(/ { found = 1 } END { exit !found }' \
        "$WL_LOG"
}

wl_socket_up() { [ -S "$WAYLAND_DISPLAY" ]; }

wl_start_weston() {
    wl_compositor=weston
    printf '%s\n' '[core]' 'idle-time=0' '[input-method]' 'path=' '[shell]' 'locking=false' \
        'close-animation=none' 'focus-animation=none' >"$xs_dir/weston.ini"
    XDG_RUNTIME_DIR=$wl_run weston --backend=x11-backend.so --socket=wayland-test \
        --width=$WL_OUTPUT_W --height=$WL_OUTPUT_H --use-pixman --config="$xs_dir/weston.ini" \
        >"$xs_dir/weston.log" 2>&1 &
    xs_wm_pid=$!
    export WAYLAND_DISPLAY=$wl_run/wayland-test
    xs_poll 15 wl_socket_up || xs_die "weston did not come up"
    wl_focus_output
}

# mutter (GNOME's compositor) nested in the X server, on the test's D-Bus session. It names a
# commit whose window geometry its buffer does not cover in its log; the tests count that.
wl_start_mutter() {
    wl_compositor=mutter
    XDG_RUNTIME_DIR=$wl_run MUTTER_DEBUG_DUMMY_MODE_SPECS=${WL_OUTPUT_W}x$WL_OUTPUT_H \
        mutter --wayland --nested --no-x11 --wayland-display=wayland-test \
        >"$xs_dir/mutter.log" 2>&1 &
    xs_wm_pid=$!
    export WAYLAND_DISPLAY=$wl_run/wayland-test
    xs_poll 15 wl_socket_up || xs_die "mutter did not come up"
    wl_focus_output
}

wl_mutter_complaints() { grep -c 'Invalid window geometry' "$xs_dir/mutter.log" || true; }

# sway names its sockets itself, in a runtime folder that its user owns.
wl_sway_socket() { find "$1" -maxdepth 1 -type s -name "$2" -print -quit | grep .; }

# The X server's layout, which weston and mutter take from it; sway is told.
wl_xkb_layout() { setxkbmap -query | awk '$1 == "layout:" { print $2 }'; }

wl_start_sway() {
    local dir=$wl_run/sway as_user=()
    wl_compositor=sway
    mkdir -p "$dir/run"
    chmod 700 "$dir/run"
    printf '%s\n' 'xwayland disable' 'focus_follows_mouse no' 'output * bg #336699 solid_color' \
        "input type:keyboard xkb_layout $(wl_xkb_layout)" >"$dir/config"
    if [ "$(id -u)" -eq 0 ]; then
        as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
        chmod 755 "$wl_run" "$dir"
        chown 65534:65534 "$dir/run"
        # wlroots shares its buffers through /dev/shm; where that is not open to the user (a
        # chroot that binds /dev without its tmpfs), sway gets a private one.
        if ! "${as_user[@]}" test -w /dev/shm; then
            as_user=(unshare --mount --propagation unchanged -- sh -c
                'mount --make-rprivate /dev && mount -t tmpfs -o mode=1777 tmpfs /dev/shm &&
                 exec "$0" "$@"' "${as_user[@]}")
        fi
    fi
    env -i PATH="$PATH" DISPLAY="$DISPLAY" HOME="$dir" XDG_RUNTIME_DIR="$dir/run" LANG=C.UTF-8 \
        WLR_BACKENDS=x11 WLR_RENDERER=pixman "${as_user[@]}" sway -c "$dir/config" \
        >"$xs_dir/sway.log" 2>&1 &
    xs_wm_pid=$!
    xs_poll 15 wl_sway_socket "$dir/run" 'wayland-*' || xs_die "sway did not come up"
    xs_poll 10 wl_sway_socket "$dir/run" 'sway-ipc.*' || xs_die "sway opened no IPC socket"
    export WAYLAND_DISPLAY SWAYSOCK
    WAYLAND_DISPLAY=$(wl_sway_socket "$dir/run" 'wayland-*')
    SWAYSOCK=$(wl_sway_socket "$dir/run" 'sway-ipc.*')
    # wlroots' output window is 1024x768 unless told otherwise.
    WL_OUTPUT_W=1024 WL_OUTPUT_H=768
    wl_focus_output
}

# The program on the Wayland plugin only: without DISPLAY it cannot fall back to X11.
wl_start_app() {
    xs_start_app env -u DISPLAY QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=1 "$@"
}

wl_log_lines() { wc -l <"$WL_LOG"; }

# The protocol log from line $1 on.
wl_log_from() { tail -n +"$(($1 + 1))" "$WL_LOG"; }

# Whether the log holds the text $2 after line $1. (Read to its end, and by one process: under
# pipefail, "| grep -q" fails whenever grep stops the writer early.)
wl_log_has() {
    awk -v from="$1" -v text="$2" 'NR > from && index($0, text) { found = 1 } END { exit !found }' \
        "$WL_LOG"
}

# Whether the keyboard focus came to one of the program's surfaces after line $1 of its log.
wl_keyboard_entered_since() {
    awk -v from="$1" 'NR > from && /wl_keyboard@[0-9]+\.enter\(/ { found = 1 } END { exit !found }' \
        "$WL_LOG"
}

# The id of the first toplevel titled $1 after line $2 of the log.
wl_toplevel_titled() {
    awk -v from="${2:-0}" -v title="set_title(\"$1\")" 'NR > from && !found && index($0, title) &&
        match($0, /-> xdg_toplevel@[0-9]+\./) { found = substr($0, RSTART + 16, RLENGTH - 17) }
        END { if (found == "") exit 1; print found }' "$WL_LOG"
}

# Sets wl_top, wl_xdg_surface and wl_surface: the main window's objects.
wl_main_objects() {
    wl_top=$(wl_toplevel_titled "$1") || return 1
    wl_xdg_surface=$(awk -v top="get_toplevel(new id xdg_toplevel@$wl_top)" '
        !found && index($0, top) && match($0, /-> xdg_surface@[0-9]+\./) {
        found = substr($0, RSTART + 15, RLENGTH - 16) } END { print found }' "$WL_LOG")
    wl_surface=$(awk -v xdg="get_xdg_surface(new id xdg_surface@$wl_xdg_surface, wl_surface@" '
        !found && index($0, xdg) { found = substr($0, index($0, xdg) + length(xdg))
        sub(/\).*/, "", found) } END { print found }' "$WL_LOG")
    [ -n "$wl_xdg_surface" ] && [ -n "$wl_surface" ]
}

# The main window's sizes (WxH of its window geometry) as committed to the screen from line $1
# on, one line each time it changes: a size set and replaced before a commit is never shown.
wl_committed_sizes() {
    wl_log_from "$1" | awk -v geometry="xdg_surface@$wl_xdg_surface.set_window_geometry(" \
        -v commit="wl_surface@$wl_surface.commit()" '
        index($0, geometry) { g = substr($0, index($0, geometry) + length(geometry))
                              split(g, v, /[ ,)]+/); size = v[3] "x" v[4] }
        index($0, commit) && size != "" && size != last { print size; last = size }'
}

# The sizes the compositor offered the main window from line $1 on (configure events).
wl_offered_sizes() {
    wl_log_from "$1" | sed -n "s/.* xdg_toplevel@$wl_top\.configure(\([0-9]*\), \([0-9]*\),.*/\1x\2/p" |
        grep -v '^0x0$' | uniq
}

wl_app_gone() { ! xs_app_alive; }

# The areas in the window colour on the screen, largest first, as "AREA WxH+X+Y": windows on
# top, with the frame where the toolkit draws it. A rectangle "W H X Y" ($1) is left out.
wl_window_areas() {
    local mask=() mw mh mx my
    import -window root "$xs_dir/screen.png" 2>/dev/null || return 1
    if [ -n "${1:-}" ]; then
        read -r mw mh mx my <<<"$1"
        mask=(-fill black -draw "rectangle $mx,$my $((mx + mw - 1)),$((my + mh - 1))")
    fi
    convert "$xs_dir/screen.png" -fill black +opaque '#EFEFEF' -fill white -opaque '#EFEFEF' \
        "${mask[@]}" -define connected-components:verbose=true -connected-components 8 null: |
        awk '/srgba?\(255,255,255(,1)?\)|gray\(255\)/ { print $4, $2 }' | sort -n -r
}

# "W H X Y" of the largest of them.
wl_window_rect() { wl_window_areas | sed -n '1 { s/^[0-9]* //; s/[x+]/ /g; p }'; }

wl_keys() { xdotool key --delay 40 "$@"; }

# Letters and digits only, lower case, "o" read as "0": what OCR gets right reliably.
wl_canonical() { sed 's/[^[:alnum:]]//g' | tr -d '\n' | tr 'o' '0'; }

# "WxH+X+Y COVERS" of the largest window area that is not the main window (at "W H X Y" $1),
# with the rectangle $2 left out; COVERS is 1 when the area holds the main window.
wl_box_largest_other() {
    wl_window_areas "${2:-}" | awk -v main="$1" 'BEGIN { split(main, m, " ") }
        $1 > 20000 { split($2, a, /[x+]/); if (a[1] == m[1] && a[2] == m[2]) next
            covers = a[3] <= m[3] && a[4] <= m[4] && a[3] + a[1] >= m[3] + m[1] &&
                a[4] + a[2] >= m[4] + m[2]
            print $2, covers; exit }'
}

# The largest window on the screen that is not the main window (at "W H X Y" $1), read by OCR,
# holds every line given after it. Sets "seen". A box that touches the main window (mutter puts
# it flush below) makes one area with it: the box is then what is left without the main window.
wl_box_says() {
    local main=$1 area covers line text
    shift
    read -r area covers <<<"$(wl_box_largest_other "$main")"
    [ "${covers:-0}" = 0 ] || read -r area covers <<<"$(wl_box_largest_other "$main" "$main")"
    [ -n "$area" ] || return 1
    convert "$xs_dir/screen.png" -crop "$area" +repage -colorspace Gray -resize 300% \
        "$xs_dir/ocr.png" 2>/dev/null || return 1
    seen=$(tesseract "$xs_dir/ocr.png" - -l deu 2>/dev/null)
    text=$(wl_canonical <<<"${seen,,}")
    for line in "$@"; do
        line=$(wl_canonical <<<"${line,,}")
        [[ "$text" == *"$line"* ]] || return 1
    done
}
