#!/usr/bin/env bash
# What a screen-reader user hears and reads: Orca runs with speech on but no speech server, so
# every utterance lands in its debug file; the objects themselves are read over AT-SPI.
# Usage: screen_reader_test.sh PATH-TO-pZarvel
# shellcheck disable=SC2317  # checks are called through xs_check and xs_poll
# shellcheck source-path=SCRIPTDIR
set -euo pipefail
app=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=a11y_session.sh
source "$here/a11y_session.sh"

CAPTION="Zarvel (V1.0)"
orca_log="$xs_dir/orca-debug.log"

# Orca's utterances from line $1 of its debug file on (one may span several lines).
speech_since() {
    tail -n "+$1" "$orca_log" 2>/dev/null |
        awk "/SPEECH OUTPUT: '/ { inside = 1 } inside { print } /' ?{'established'/ { inside = 0 }"
}
said_since() { speech_since "$1" | grep -qF -- "$2"; }
mark() { wc -l <"$orca_log"; }

# Presses keys, then waits until Orca has said every text given after "--".
hears() {
    local what=$1 from keys=() texts=() text
    shift
    while [ $# -gt 0 ] && [ "$1" != -- ]; do keys+=("$1"); shift; done
    shift
    texts=("$@")
    from=$(mark)
    xdotool key --delay 30 "${keys[@]}"
    for text in "${texts[@]}"; do
        if ! xs_poll 5 said_since "$from" "$text"; then
            xs_fail "$what: Orca says '$text'"
            xs_log "# Orca said: $(speech_since "$from" | tr -s ' \n' ' ')"
            return
        fi
    done
    xs_ok "$what: Orca says ${texts[*]}"
}

# How often Orca has said $2 from line $1 on.
count_said() { speech_since "$1" | grep -cF -- "$2" || true; }

xs_start_x
xs_start_wm
a11y_own_user
a11y_start_bus
a11y_start_orca "$orca_log"
xs_poll 20 said_since 1 "Screen reader on." || xs_die "Orca did not start"

start=$(mark)
xs_start_app "${a11y_as[@]}" "$app"
main=$(xs_wait_window "$CAPTION") || xs_die "no window captioned '$CAPTION' within 10 s"
xs_check "Orca announces the window as a frame" xs_poll 10 said_since "$start" "$CAPTION frame."
xs_check "Orca reads the number field by its label" \
    xs_poll 5 said_since "$start" "Geben Sie einen Wert zwischen 0 und 100 ein: text."

# Over AT-SPI: role|name|key binding|states of the window and its buttons.
tree=$(a11y_tree)
row_is() {
    local role=$1 name=$2 expected=$3
    awk -F'|' -v role="$role" -v name="$name" \
        '$2 == role && $3 == name { print $5 "|" $6; found = 1 } END { exit !found }' <<<"$tree" |
        grep -qx -- "$expected"
}
xs_check "the window is a frame" row_is frame "$CAPTION" "|sensitive,active"
for button in "Auswerten|Alt+A|default,sensitive" "Erneut|Alt+E|sensitive" \
    "Information|Alt+I|sensitive" "Schließen|Alt+S|sensitive"; do
    xs_check "button ${button%%|*}: key binding and states ${button#*|}" \
        row_is "push button" "${button%%|*}" "${button#*|}"
done
xs_check "the group boxes keep their names" eval 'row_is panel Eingabe "|sensitive" &&
    row_is panel Ausgabe "|sensitive"'
output_field_named() { awk -F'|' '$2 == "text" && $3 == "Auswertung:"' <<<"$tree" | grep -q .; }
xs_check "the output field is named by its label" output_field_named

hears "7, Enter: the verdict with the focus in the number field" 16 Return -- \
    "notification Die Zahl ist ungerade."
from=$(mark)
hears "Erneut, 7, Enter: the same verdict again" alt+e 16 Return -- \
    "notification Die Zahl ist ungerade."
xs_check "the second verdict is said once" \
    [ "$(count_said "$from" "notification Die Zahl ist ungerade.")" = 1 ]
focus_text() { a11y_tree | awk -F'|' '$2 == "text" && $6 ~ /focused/ { print $4 }'; }
xs_check "the focus is still in the number field" [ "$(focus_text)" = 7 ]

boxes_are_modal_alerts() {
    local rows
    rows=$(a11y_tree | awk -F'|' '$1 == 0 && $2 != "frame"')
    xs_log "# top-level objects besides the window: $rows"
    [ -n "$rows" ] && ! grep -v '^0|alert|[^|]*|||modal,' <<<"$rows" | grep -q .
}
box_gone() { [ -z "$(a11y_tree | awk -F'|' '$1 == 0 && $2 == "alert"')" ]; }
answer_box() {
    xs_check "$1 is a modal alert" xs_poll 3 boxes_are_modal_alerts
    xdotool key Return
    xs_poll 5 box_gone || xs_die "Return did not dismiss $1"
    xs_poll 5 xs_has_focus "$main" || xs_die "the window did not get the focus back"
}

hears "Alt+I: the information box is read at once, text and all" alt+i -- "alert Informationen." \
    "Kleines Demonstrationsprogramm zu grundlegendem Zarvel." "Kontakt: zarvel@example.org"
answer_box "the information box"

hears "Erneut, 150, Enter: the range error is read at once" alt+e 10 14 19 Return -- \
    "alert Fehler." "Fehlerhafte Eingabe." "Bitte geben Sie einen Wert zwischen 0 und 100 ein."
answer_box "the range error"

hears "Enter on the emptied field: the error report is read at once" Return -- \
    "alert pzarvel." "'' ist kein gültiger Integerwert."
answer_box "the error report"

xs_keys "$main" alt+s
xs_wait_exit 10
xs_check "Alt+S ends the program with exit code 0" [ "$xs_exit_code" = 0 ]
xs_finish
