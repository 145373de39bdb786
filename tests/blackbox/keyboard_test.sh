#!/usr/bin/env bash
# Composed characters through real X input: the German layout's dead keys and a Compose key with
# Qt's own composing (MODE "compose", or "xim", which falls back to it), or an input method, ibus
# with an Arabic and a Devanagari m17n engine and a Swiss layout's dead keys (MODE "ibus"). The
# fields are read back over AT-SPI; each step gives what they read afterwards (number|output).
# Usage: keyboard_test.sh MODE PATH-TO-pZarvel
# shellcheck disable=SC2317  # checks are called through xs_check and xs_poll
# shellcheck source-path=SCRIPTDIR
set -euo pipefail
mode=$1
app=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=a11y_session.sh
source "$here/a11y_session.sh"

CAPTION="Zarvel (V1.0)"

# Physical keys, as key codes: the digits 1 to 0 are 10 to 19.
DEAD_CIRCUMFLEX_DE=49
DEAD_ACUTE_DE=21
DEAD_CIRCUMFLEX_CH=21
COMPOSE=135
KEY_E=26
KEY_S=39
d() { echo $(($1 + 9)); } # the key of digit $1 (1 to 9)

# Presses keys and waits until the fields read "$1" (number field|output field).
step() {
    local expected=$1 what=$2
    shift 2
    xs_keys "$main" "$@" || xs_die "could not press $*"
    xs_check "$what: '$expected'" xs_poll 3 a11y_fields_are "$expected"
    [ "$(a11y_fields)" = "$expected" ] || xs_log "# the fields read '$(a11y_fields)'"
}

xs_start_x
xs_start_wm
a11y_start_bus
setxkbmap -layout de -option compose:menu

if [ "$mode" = ibus ]; then
    a11y_start_ibus m17n:ar:kbd || xs_die "ibus did not take the engine m17n:ar:kbd"
    export QT_IM_MODULE=ibus
elif [ "$mode" = xim ]; then
    export QT_IM_MODULE=xim
else
    unset QT_IM_MODULE
fi

xs_start_app "$app"
main=$(xs_wait_window "$CAPTION") || xs_die "no window captioned '$CAPTION' within 10 s"
xs_poll 10 a11y_fields_are "0|" || xs_die "the fields cannot be read over AT-SPI: '$(a11y_fields)'"

# The program's input context has its engine once a top-row key gives an Arabic-Indic digit,
# which the field refuses; until then the key types "1", which Erneut takes away again. A
# refused key changes nothing to wait for, hence the pause.
ibus_takes_the_keys() {
    xdotool key "$(d 1)"
    sleep 0.4
    a11y_fields_are "$1" && return 0
    xdotool key alt+e
    xs_poll 3 a11y_fields_are "|"
    return 1
}

use_engine() { xs_poll 5 a11y_ibus_engine_is "$1" || xs_die "ibus did not take the engine $1"; }

if [ "$mode" = ibus ]; then
    ibus_takes_the_keys "0|" || xs_poll 10 ibus_takes_the_keys "|" ||
        xs_die "the program's keys do not go through ibus"
    start=$(a11y_fields)
    # The engine turns the top-row keys into Arabic-Indic digits; without it they would be "123".
    step "$start" "Arabic-Indic 1 2 3 are refused" "$(d 1)" "$(d 2)" "$(d 3)"
    use_engine xkb:us::eng
    # Were the 0 there, it is still selected, so the first digit replaces it.
    step "43|" "after them, 4 and 3 on a Latin layout" "$(d 4)" "$(d 3)"
    use_engine xkb:ch::gsw
    step "|" "dead circumflex, Alt+E clicks Erneut" $DEAD_CIRCUMFLEX_CH alt+e
    step "4|" "4 comes as typed" "$(d 4)"
    step "4|Die Zahl ist gerade." "dead circumflex, Enter evaluates" $DEAD_CIRCUMFLEX_CH Return
    step "4|Die Zahl ist gerade." "the locked field takes no dead circumflex 5" \
        $DEAD_CIRCUMFLEX_CH "$(d 5)"
    # A syllable being composed (shown, not yet committed) is committed by Alt+E, which then
    # clicks Erneut. Enter is the input method's: this one commits the syllable and passes the
    # Enter on.
    use_engine xkb:us::eng
    step "7|" "Erneut, 7" alt+e "$(d 7)"
    use_engine m17n:hi:itrans
    step "|" "k (an unfinished syllable), Alt+E clicks Erneut" k alt+e
    use_engine xkb:us::eng
    step "6|" "6" "$(d 6)"
    use_engine m17n:hi:itrans
    step "6|Die Zahl ist gerade." "k (an unfinished syllable), Enter evaluates" k Return
    xs_finish
fi

step "0|" "dead circumflex 2 (superscript two) is refused" $DEAD_CIRCUMFLEX_DE "$(d 2)"
step "0|" "dead acute e (e acute) is refused" $DEAD_ACUTE_DE $KEY_E
step "0|" "Compose 1 2 (one half) and Compose s s (sharp s) are refused" \
    $COMPOSE "$(d 1)" "$(d 2)" $COMPOSE $KEY_S $KEY_S
# Two dead keys give the circumflex itself; the third begins a composition again.
step "0|" "three dead circumflexes and 2 are refused" \
    $DEAD_CIRCUMFLEX_DE $DEAD_CIRCUMFLEX_DE $DEAD_CIRCUMFLEX_DE "$(d 2)"
step "4|" "the 0 is still selected: 4 replaces it" "$(d 4)"
step "|" "dead circumflex, Alt+E clicks Erneut" $DEAD_CIRCUMFLEX_DE alt+e
step "7|" "dead circumflex, Ctrl+A does nothing and the dead key is forgotten" \
    $DEAD_CIRCUMFLEX_DE ctrl+a "$(d 7)"
step "7|Die Zahl ist ungerade." "dead circumflex, Enter evaluates" $DEAD_CIRCUMFLEX_DE Return
step "7|Die Zahl ist ungerade." "the locked field takes no dead circumflex 5" \
    $DEAD_CIRCUMFLEX_DE "$(d 5)"

xs_keys "$main" $DEAD_ACUTE_DE alt+s || xs_die "could not press Alt+S"
xs_wait_exit 10
xs_check "dead acute, Alt+S ends the program with exit code 0 (exit code: $xs_exit_code)" \
    [ "$xs_exit_code" = 0 ]

xs_finish
