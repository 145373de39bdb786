#!/usr/bin/env bash
# The program natively on Wayland, under weston, sway or mutter inside Xvfb with a German layout:
# the app id that matches the desktop entry, the size held through a user's edge drag (read from
# the sizes the program commits), maximising where the toolkit's own title bar offers it, the
# compositor's close refused while a box is shown, the boxes parented to the window, the whole
# job by keyboard, and access keys and Enter after a dead key, also after a box, with the
# toolkit's default input, its compose plugin and ibus (the fields read over AT-SPI). mutter must find no commit whose window geometry
# its buffer does not cover.
# Usage: wayland_test.sh weston|sway|mutter PATH-TO-pZarvel
# shellcheck disable=SC2317  # checks are called through xs_check and xs_poll
# shellcheck source-path=SCRIPTDIR
set -euo pipefail
compositor=$1
app=$(realpath "$2")
# shellcheck source=wayland.sh
source "$(dirname "$0")/wayland.sh"

CAPTION="Zarvel (V1.0)"
APP_ID=org.example.zarvel
CLIENT_W=241
CLIENT_H=378
# The window geometry holds the frame where the toolkit draws it: 3 pixels around, a 30-pixel
# title bar. sway draws its own.
case $compositor in
weston | mutter) DESIGN=$((CLIENT_W + 6))x$((CLIENT_H + 33)) ;;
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

# Each run's protocol log is kept, to be read when a test fails.
runs=0
start() {
    runs=$((runs + 1))
    [ ! -e "$WL_LOG" ] || mv "$WL_LOG" "$xs_dir/protocol-$((runs - 1)).txt"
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
    [ "$compositor" != sway ] || ex=$((x + w + 1))
    ey=$((y + h / 2))
    if [ "$compositor" = sway ]; then
        xdotool mousemove "$ex" "$ey"
    else
        xs_poll 5 wl_pointer_enters "$ex" "$ey" "$(wl_log_lines)" ||
            xs_log "# the program never heard of the pointer"
    fi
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

# Qt's frame on weston and mutter always has a maximise button; weston ends a client that does
# not take the maximised size, so the window takes it and gives it back on restore.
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
    # Keys pressed before the box has the focus would still go to the window (mutter).
    xs_poll 5 wl_keyboard_entered_since "$2" || xs_log "# the box never had the keyboard focus"
}

box_parented_to_window() {
    wl_log_has "$1" " -> xdg_toplevel@$box.set_parent(xdg_toplevel@$wl_top)"
}

# A box may be mapped a moment before it is painted, so read it until it says it all.
box_says() {
    seen=
    xs_poll 10 wl_box_says "$main_rect" "$@" && return 0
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
    main_rect=$(wl_window_rect)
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

fields_are() {
    xs_poll 3 a11y_fields_are "$1" && return 0
    xs_log "# the fields read '$(a11y_fields)'"
    return 1
}

ends_with_code_0() {
    xs_wait_exit 10
    xs_log "# exit code: $xs_exit_code"
    [ "$xs_exit_code" = 0 ]
}

# Physical keys under the German layout, as key codes: the dead circumflex and acute, digits, K.
DEAD_CIRCUMFLEX=49
DEAD_ACUTE=21
KEY_2=11
KEY_4=13
KEY_6=15
KEY_7=16
KEY_K=45

# Presses keys $3.. and waits until the fields read "$1" (number field|output field).
row() {
    local expected=$1 what=$2
    shift 2
    wl_keys "$@"
    xs_check "$input: $what: '$expected'" fields_are "$expected"
}

use_engine() { xs_poll 5 a11y_ibus_engine_is "$1" || xs_die "ibus did not take the engine $1"; }

box_opened_since() { wl_toplevel_titled Informationen "$1"; }

# Alt+I typed at once: the releases follow so closely that they reach the window only once the
# box has opened over it and blocks it.
alt_i_let_go_at_once() { xdotool key --delay 0 alt+i; }

# Runs $2.. (keys named $1): Informationen opens, and Return dismisses it.
information_row() {
    local what=$1 from
    shift
    from=$(wl_log_lines)
    "$@"
    if xs_poll 5 box_opened_since "$from"; then
        xs_ok "$input: $what opens Informationen"
        box=$(box_opened_since "$from")
        xs_poll 5 wl_keyboard_entered_since "$from" || xs_log "# the box never had the focus"
        wl_keys Return
        xs_poll 5 box_gone "$from" || xs_die "Return did not dismiss Informationen"
    else
        xs_fail "$input: $what opens Informationen"
    fi
}

# While a dead key is pending the compositor's keys go to the input method; a chord or an Enter
# after it must still reach the window, and no composed character the field.
dead_key_rows() {
    local from
    start
    xs_poll 10 a11y_fields_are "0|" || xs_die "the fields cannot be read over AT-SPI: '$(a11y_fields)'"
    row "0|" "dead circumflex, 2 (superscript two) is refused" $DEAD_CIRCUMFLEX $KEY_2
    row "42|" "the 0 is still selected: 4 2 replace it" $KEY_4 $KEY_2
    row "42|Die Zahl ist gerade." "dead circumflex, Alt+A evaluates" $DEAD_CIRCUMFLEX alt+a
    row "|" "the field locked, dead circumflex, Alt+E clicks Erneut" $DEAD_CIRCUMFLEX alt+e
    row "7|" "dead circumflex, Ctrl+A does nothing and the dead key is forgotten" \
        $DEAD_CIRCUMFLEX ctrl+a $KEY_7
    row "7|Die Zahl ist ungerade." "dead circumflex, Enter evaluates" $DEAD_CIRCUMFLEX Return
    row "|" "Erneut" alt+e
    row "42|Die Zahl ist gerade." "4 2, dead circumflex, Enter evaluates" \
        $KEY_4 $KEY_2 $DEAD_CIRCUMFLEX Return
    if [ "$input" = ibus ]; then
        # A syllable being composed (shown, not yet committed) in the editable field: Alt+E
        # clicks Erneut; Enter confirms it and evaluates.
        row "7|" "Erneut, 7" alt+e $KEY_7
        use_engine m17n:hi:itrans
        row "|" "k (an unfinished syllable), Alt+E clicks Erneut" $KEY_K alt+e
        use_engine xkb:de::deu
        row "6|" "6" $KEY_6
        use_engine m17n:hi:itrans
        row "6|Die Zahl ist gerade." "k (an unfinished syllable), Enter evaluates" $KEY_K Return
        use_engine xkb:de::deu
    fi
    # The keyboard focus goes to each box and comes back: a dead key and an access key after
    # that still act.
    information_row "Alt+I, let go at once" alt_i_let_go_at_once
    information_row "after a box, dead acute, Alt+I" wl_keys $DEAD_ACUTE alt+i
    wl_keys $DEAD_ACUTE alt+s
    xs_check "$input: dead acute, Alt+S ends the program with exit code 0" ends_with_code_0
    # Otherwise the next start would share the screen with it.
    [ -z "$xs_app_pid" ] || { kill "$xs_app_pid" && wait "$xs_app_pid"; } 2>/dev/null || true
    xs_app_pid=
}

no_invalid_window_geometry() {
    local count
    count=$(wl_mutter_complaints)
    xs_log "# mutter's complaints about window geometries: $count"
    [ "$count" -eq 0 ]
}

XS_SCREEN_W=1280
XS_SCREEN_H=1024
xs_start_x
setxkbmap -layout de
a11y_start_bus
unset QT_IM_MODULE
"wl_start_$compositor"
start
xs_shot started
xs_check "the app id is the desktop entry's, $APP_ID" app_id_is_the_entrys

if [ "$compositor" = sway ]; then
    xs_check "sway floats the window at its size" sway_floats_at_design_size
fi
edge_drag "$(wl_log_lines)"
if [ "$compositor" != sway ]; then
    maximise_and_restore
else
    sway_resize_command
fi

# The whole job by keyboard; the "0" is selected at the start, so typing replaces it.
xdotool type --delay 40 42
wl_keys Return
xs_check "42 is even" fields_are "42|Die Zahl ist gerade."
wl_keys alt+e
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

input="the toolkit's default input"
dead_key_rows
input="the toolkit's compose plugin"
export QT_IM_MODULE=compose
dead_key_rows
a11y_start_ibus xkb:de::deu || xs_die "ibus did not take the engine xkb:de::deu"
input=ibus
# Without DISPLAY the toolkit's ibus client is told where the daemon listens.
IBUS_ADDRESS=$(ibus address)
export QT_IM_MODULE=ibus IBUS_ADDRESS
dead_key_rows

if [ "$compositor" = mutter ]; then
    xs_check "mutter found no invalid window geometry" no_invalid_window_geometry
fi
xs_finish
