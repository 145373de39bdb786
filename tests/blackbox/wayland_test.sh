#!/usr/bin/env bash
# The program natively on Wayland, under weston or sway inside Xvfb: the app id that matches the
# desktop entry, the size held through a user's edge drag (read from the sizes the program
# commits), maximising where the toolkit's own title bar offers it, the compositor's close
# refused while a box is shown, the boxes parented to the window, and the whole job by keyboard.
# Usage: wayland_test.sh weston|sway PATH-TO-pZarvel
# shellcheck disable=SC2317  # checks are called through xs_check and xs_poll
# shellcheck source-path=SCRIPTDIR
set -euo pipefail
compositor=$1
app=$(realpath "$2")
# shellcheck source=xsession.sh
source "$(dirname "$0")/xsession.sh"
# shellcheck source=wayland.sh
source "$(dirname "$0")/wayland.sh"

CAPTION="Zarvel (V1.0)"
APP_ID=org.example.zarvel
CLIENT_W=241
CLIENT_H=378
# The window geometry holds the frame where the toolkit draws it: 3 pixels around, a 30-pixel
# title bar. sway draws its own.
case $compositor in
weston) DESIGN=$((CLIENT_W + 6))x$((CLIENT_H + 33)) ;;
sway) DESIGN=${CLIENT_W}x$CLIENT_H ;;
*) echo "unknown compositor $compositor" >&2; exit 2 ;;
esac

swaymsg_quiet() { swaymsg "$@" >/dev/null || xs_log "# swaymsg $* failed"; }

# "type WxH" of the main window in sway's tree.
sway_node() {
    swaymsg -t get_tree | jq -r --arg id "$APP_ID" --arg name "$CAPTION" \
        '.. | objects | select(.app_id? == $id and .name == $name) |
         "\(.type) \(.window_rect.width)x\(.window_rect.height)"'
}

start() {
    wl_start_app "$app"
    xs_poll 10 wl_main_objects "$CAPTION" || xs_die "no toplevel titled '$CAPTION' within 10 s"
    xs_poll 10 on_screen_at_design_size || xs_die "the window was never shown at $DESIGN"
}

on_screen_at_design_size() {
    read -r w h x y <<<"$(wl_window_rect)"
    [ "${w}x$h" = "$DESIGN" ]
}

app_id_is_the_entrys() {
    wl_log_has 0 " -> xdg_toplevel@$wl_top.set_app_id(\"$APP_ID\")"
}

only_design_size_committed() {
    local sizes
    sizes=$(wl_committed_sizes "$1" | tr '\n' ' ')
    xs_log "# committed: ${sizes:-nothing new}; offered: $(wl_offered_sizes "$1" | tr '\n' ' ')"
    [ -z "${sizes// /}" ] || [ "$sizes" = "$DESIGN " ]
}

last_committed_is() { [ "$(wl_committed_sizes 0 | tail -n 1)" = "$1" ]; }

shown_at_design_size() {
    on_screen_at_design_size && return 0
    xs_log "# on the screen: ${w}x$h at $x,$y"
    return 1
}

configured_since() { wl_offered_sizes "$1" | grep . >/dev/null; }

# The drag starts one pixel inside the right edge of the window geometry (weston, where the
# toolkit's frame takes it) or on sway's 2-pixel border just outside it.
edge_drag() {
    local from=$1 ex ey
    read -r w h x y <<<"$(wl_window_rect)"
    ex=$((x + w - 2))
    [ "$compositor" = weston ] || ex=$((x + w + 1))
    ey=$((y + h / 2))
    xdotool mousemove "$ex" "$ey"
    sleep 0.3
    xdotool mousedown 1
    sleep 0.2
    for _ in 1 2 3 4 5 6 7 8; do
        xdotool mousemove_relative 10 0
        sleep 0.05
    done
    sleep 0.3
    xs_check "during an edge drag the window is shown at its size" shown_at_design_size
    xdotool mouseup 1
    sleep 1
    # Otherwise the drag missed the edge, and the checks below would say nothing.
    xs_check "the compositor took the drag as a resize" configured_since "$from"
    xs_check "the sizes committed during and after the drag are the design's" \
        only_design_size_committed "$from"
    xs_check "after the drag the window is shown at its size" shown_at_design_size
}

# Qt's frame on weston always has a maximise button; weston ends a client that does not take the
# maximised size, so the window takes it and gives it back on restore.
maximise_and_restore() {
    local from offered
    read -r w h x y <<<"$(wl_window_rect)"
    from=$(wl_log_lines)
    xdotool mousemove $((x + w - 40)) $((y + 14)) click 1
    xs_poll 5 configured_since "$from" ||
        { xs_fail "the maximise button was not followed"; return; }
    offered=$(wl_offered_sizes "$from" | tail -n 1)
    xs_check "maximised, it takes the offered $offered" xs_poll 5 last_committed_is "$offered"
    sleep 0.5
    xs_check "the program survives maximising" xs_app_alive
    read -r w h x y <<<"$(wl_window_rect)"
    xdotool mousemove $((x + w - 40)) $((y + 14)) click 1
    xs_check "restored, it takes its own size again" xs_poll 5 last_committed_is "$DESIGN"
}

# sway reads minimum = maximum as "cannot be resized" and floats the window at its size; asked
# to resize it anyway, it keeps that size.
sway_floats_at_design_size() {
    local node
    node=$(sway_node)
    xs_log "# sway: $node"
    [ "$node" = "floating_con $DESIGN" ]
}

sway_resize_command() {
    local from
    from=$(wl_log_lines)
    swaymsg_quiet "[title=\"^Zarvel\"] resize set width 400 px height 500 px"
    sleep 0.5
    xs_check "sway's resize command leaves the size as it is" only_design_size_committed "$from"
}

# Sets "box": the toplevel of the box titled $1 that opens after line $2.
wait_box() {
    xs_poll 10 wl_toplevel_titled "$1" "$2" || xs_die "no box titled '$1' within 10 s"
    box=$(wl_toplevel_titled "$1" "$2")
    xs_ok "a box titled '$1' opens"
}

box_parented_to_window() {
    wl_log_has "$1" " -> xdg_toplevel@$box.set_parent(xdg_toplevel@$wl_top)"
}

# A box may be mapped a moment before it is painted, so read it until it says it all.
box_says() {
    seen=
    xs_poll 5 wl_box_says "$DESIGN" "$@" && return 0
    xs_log "# read off the screen: $(tr '\n' ' ' <<<"$seen")"
    return 1
}

box_gone() { wl_log_has "$1" " -> xdg_toplevel@$box.destroy()"; }

# Opens the box with keys $2.., checks its title $1, its parent and (OCR) the texts in BOX_SAYS,
# then dismisses it with Return.
BOX_SAYS=()
box() {
    local title=$1 from
    shift
    from=$(wl_log_lines)
    wl_keys "$@"
    wait_box "$title" "$from"
    xs_check "'$title' is parented to the window" xs_poll 3 box_parented_to_window "$from"
    if [ ${#BOX_SAYS[@]} -gt 0 ]; then
        xs_check "'$title' says: ${BOX_SAYS[*]}" box_says "${BOX_SAYS[@]}"
        BOX_SAYS=()
    fi
    [ "$title" != Informationen ] || [ "$compositor" != sway ] || close_refused_while "$from"
    wl_keys Return
    xs_poll 5 box_gone "$from" || xs_die "Return did not dismiss '$title'"
}

# sway's kill sends the close a title bar's button sends (xdg_toplevel.close).
close_refused_while() {
    local from=$1
    swaymsg_quiet "[title=\"^Zarvel\"] kill"
    xs_poll 5 close_sent_since "$from" || xs_die "sway sent no close"
    sleep 1
    xs_check "a close while the box is shown is refused" box_still_open "$from"
}

close_sent_since() { wl_log_has "$1" " xdg_toplevel@$wl_top.close()"; }

box_still_open() { xs_app_alive && ! box_gone "$1"; }

# Copies with Tab and Ctrl+C until a text arrives: buttons copy nothing.
verdict_is() {
    local copied=
    for _ in 1 2 3 4 5 6 7; do
        wl_keys Tab ctrl+c
        sleep 0.2
        copied=$(wl_clipboard) || copied=
        [[ -z "$copied" || "$copied" =~ ^[0-9]*$ ]] || break
    done
    xs_log "# copied from the output field: '$copied'"
    [ "$copied" = "$1" ]
}

ends_with_code_0() {
    xs_wait_exit 10
    xs_log "# exit code: $xs_exit_code"
    [ "$xs_exit_code" = 0 ]
}

XS_SCREEN_W=1280
XS_SCREEN_H=1024
xs_start_x
"wl_start_$compositor"
start
xs_shot started
xs_check "the app id is the desktop entry's, $APP_ID" app_id_is_the_entrys

if [ "$compositor" = sway ]; then
    xs_check "sway floats the window at its size" sway_floats_at_design_size
fi
edge_drag "$(wl_log_lines)"
if [ "$compositor" = weston ]; then
    maximise_and_restore
else
    sway_resize_command
fi

# The whole job by keyboard; the "0" is selected at the start, so typing replaces it.
xdotool type --delay 40 42
wl_keys Return
xs_check "42 is even" verdict_is "Die Zahl ist gerade."
# From the output field, last in the tab order, Tab wraps round to the number field.
wl_keys Tab alt+e
xdotool type --delay 40 150
BOX_SAYS=("Fehlerhafte Eingabe." "Bitte geben Sie einen Wert zwischen 0 und 100 ein.")
box Fehler Return
# OK emptied the number field, so Enter now evaluates an empty text.
BOX_SAYS=("ist kein gültiger Integerwert.")
box pzarvel Return
box Informationen alt+i
xs_shot "after the boxes"
wl_keys alt+s
xs_check "Alt+S ends the program with exit code 0" ends_with_code_0

if [ "$compositor" = sway ]; then
    start
    swaymsg_quiet "[title=\"^Zarvel\"] kill"
    xs_check "sway's close without a box ends the program with exit code 0" ends_with_code_0
fi

xs_finish
