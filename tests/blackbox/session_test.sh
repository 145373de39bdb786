#!/usr/bin/env bash
# A user's whole session, by keyboard only: numbers in and out of range, keys the number field
# must refuse, the error dialogs, the information box and closing. The verdict is read the way a
# user would take it away: Tab to the output field (which selects its text), Ctrl+C, paste.
# Usage: session_test.sh PATH-TO-pZarvel
# shellcheck disable=SC2317  # checks are called through xs_check and xs_poll
# shellcheck source-path=SCRIPTDIR
set -euo pipefail
app=$(realpath "$1")
# shellcheck source=xsession.sh
source "$(dirname "$0")/xsession.sh"

CAPTION="Zarvel (V1.0)"

# Titles of the program's visible windows, for messages when something else turned up.
visible_titles() {
    local id
    for id in $(xdotool search --onlyvisible --pid "$xs_app_pid" --name '.' 2>/dev/null); do
        printf "'%s' " "$(xdotool getwindowname "$id")"
    done
}

clipboard_is_text() { ! xs_clipboard_is_marked && [[ ! "$(xs_clipboard)" =~ ^[0-9]*$ ]]; }

# Moves the focus with key $1 (Tab, shift+Tab) and copies, until the CLIPBOARD passes check $2;
# buttons copy nothing, so this stops at the first field of that kind. Sets "copied".
copy_field() {
    local key=$1 check=$2
    copied=
    xs_clipboard_mark || xs_die "could not set the CLIPBOARD"
    for _ in 1 2 3 4 5 6 7; do
        xs_keys "$main" "$key" ctrl+c || return 1
        if xs_poll 0.3 "$check"; then
            copied=$(xs_clipboard)
            return 0
        fi
    done
    copied=$(xs_clipboard)
    return 1
}

# The output field holds exactly $1.
verdict_is() {
    copy_field Tab clipboard_is_text
    xs_log "# copied from the output field: '$copied'; windows: $(visible_titles)"
    [ "$copied" = "$1" ]
}

# From the output field, last in the tab order, Tab wraps round to the number field, first in it.
to_number_field() { xs_keys "$main" Tab || xs_die "could not press Tab"; }

# The output field, reached from the number field by Shift+Tab (which wraps round to the last tab
# stop and selects the field's text), holds exactly $1; then Tab goes back. An empty field copies
# nothing, so "" is read as the CLIPBOARD keeping its mark: that Shift+Tab reached the field is
# shown only by the same path copying the verdict before.
output_field_is() {
    xs_clipboard_mark || xs_die "could not set the CLIPBOARD"
    xs_keys "$main" shift+Tab ctrl+c || return 1
    copied=
    if xs_poll 0.5 eval '! xs_clipboard_is_marked'; then copied=$(xs_clipboard); fi
    to_number_field
    xs_log "# copied from the output field: '$copied'"
    [ "$copied" = "$1" ]
}

# The PRIMARY selection, as a middle click would paste it.
primary_is() { [ "$(xclip -selection primary -o 2>/dev/null)" = "$1" ]; }

# The number field holds exactly $1 (not empty): End and Shift+Home select its whole text, which
# the X server's PRIMARY selection then holds. (Ctrl+C is one of the keys this field refuses.)
number_field_is() {
    xs_keys "$main" End shift+Home || return 1
    xs_poll 1 primary_is "$1" && return 0
    xs_log "# selected in the number field: '$(xclip -selection primary -o 2>/dev/null)'"
    return 1
}

# Letters and digits only, lower case, "o" read as "0": what OCR gets right reliably.
canonical() { sed 's/[^[:alnum:]]//g' | tr -d '\n' | tr 'o' '0'; }

# The text in window $1, read off the screen by OCR, holds every line given. Sets "seen".
window_text_has() {
    local window=$1 line text
    shift
    seen=$(xs_ocr "$window")
    text=$(canonical <<<"${seen,,}")
    for line in "$@"; do
        line=$(canonical <<<"${line,,}")
        [[ "$text" == *"$line"* ]] || return 1
    done
}

# A dialog may be mapped a moment before it is painted, so read it until it says it all.
dialog_says() {
    seen=
    xs_poll 5 window_text_has "$@" && return 0
    xs_log "# read off the dialog: $(tr '\n' ' ' <<<"$seen")"
    return 1
}

# Waits for the dialog titled $1, checks its text against the rest, then dismisses it with
# Return and waits until it has gone.
dialog() {
    local title=$1 dialog
    shift
    dialog=$(xs_wait_window "$title" 10) ||
        xs_die "no dialog titled '$title' within 10 s; windows: $(visible_titles)"
    xs_ok "a dialog titled '$title' appears"
    xs_shot "$title"
    [ $# -eq 0 ] || xs_check "'$title' says: $*" dialog_says "$dialog" "$@"
    xs_keys "$dialog" Return || xs_die "could not answer '$title'"
    xs_poll 5 xs_window_gone "$title" || xs_die "Return did not dismiss '$title'"
}

# Types $1 into the number field and presses Enter, which must click "Auswerten".
evaluate() {
    if ! xs_type "$main" "$1" || ! xs_keys "$main" Return; then
        xs_die "could not type into the window"
    fi
}

# An access key clicks its button at once, so the keys typed next already meet its result.
access_key() {
    xs_keys "$main" "alt+$1" || xs_die "could not press Alt+$1"
}

renew() { access_key e; }

xs_start_x
xs_start_wm
xs_start_app "$app"
main=$(xs_wait_window "$CAPTION") || xs_die "no window captioned '$CAPTION' within 10 s"
xs_shot started

# The "0" is selected at the start, so typing replaces it.
evaluate 42
xs_shot "42"
# The number field is read-only and Auswerten disabled now: neither the 9 nor the Enter is taken.
evaluate 9
xs_check "42 is even" output_field_is "Die Zahl ist gerade."
xs_check "after the evaluation the number field is locked: the 9 typed next is not in it" \
    number_field_is 42

renew
xs_check "Erneut empties the output field" output_field_is ""
evaluate "7x3"
xs_check "the x is refused, 73 is odd" verdict_is "Die Zahl ist ungerade."
to_number_field

renew
evaluate 1000
xs_check "the field takes three digits, 100 is even" verdict_is "Die Zahl ist gerade."
to_number_field

renew
evaluate 150
dialog Fehler "Fehlerhafte Eingabe." "Bitte geben Sie einen Wert zwischen 0 und 100 ein."

# OK emptied the number field, so Enter now evaluates an empty text.
xs_keys "$main" Return
dialog pzarvel "ist kein gültiger Integerwert."

access_key i
dialog Informationen

access_key s
xs_wait_exit 10
xs_log "# exit code: $xs_exit_code"
xs_check "Alt+S ends the program with exit code 0" [ "$xs_exit_code" = 0 ]

xs_finish
