#!/usr/bin/env bash
# The Windows program's whole job under wine, on an X server of its own with openbox, driven by
# real key presses and clicks (xdotool) and read back from inside the prefix by our probe: the
# window's controls, frame and first state, maximising, the tab order, the handlers' state table
# with the number field's filter and access keys with and without Alt, the focus resting on the
# window, pasted text, the dialogs and the error report (texts, layout, modality, dismissal),
# and the three ways to close, each with exit code 0.
# Usage: window_test.sh pZarvel.exe probe.exe
# shellcheck disable=SC2317  # checks are called through xs_check and xs_poll
# shellcheck source-path=SCRIPTDIR
set -euo pipefail
app=$(realpath "$1")
probe=$(realpath "$2")
# shellcheck source=wine_session.sh
source "$(dirname "$0")/wine_session.sh"

CAPTION="Zarvel (V1.0)"
RANGE_TEXT="Fehlerhafte Eingabe.|Bitte geben Sie einen Wert zwischen 0 und 100 ein."
# The probe's escapes of a line break (CR, LF or both) read as "|" in what is compared.
lines() { sed -e 's/\\r\\n/|/g' -e 's/\\[rn]/|/g'; }

start_app() {
    xs_start_app wine "$app"
    main=$(xs_wait_window "$CAPTION" 20) || xs_die "no window captioned '$CAPTION' within 20 s"
}

# Reads the main window into: top (its line), ctl[KEY] (a control's line, KEY as the probe names
# it), by_text[TEXT] (the key of the control showing TEXT) and focus (the name of the control
# with the keyboard focus, "window" when it rests on the window itself, or "-").
declare -A ctl by_text
read_main() {
    local line key text
    ctl=() by_text=() top='' focus=-
    while IFS= read -r line; do
        case $line in
        top*) top=$line ;;
        ctl*)
            key=$(ws_field "$line" key)
            text=$(ws_field "$line" text)
            ctl[$key]=$line
            [ -z "$text" ] || by_text[$text]=$key
            [ "$(ws_field "$line" focus)" != 1 ] || focus=$(name_of "$key")
            ;;
        esac
    done < <(ws_probe "$CAPTION")
    [ -n "$top" ] || return 1
    [ "$(ws_field "$top" focus_on_top)" != 1 ] || focus=window
}

# The design's names for what the probe sees: the two edit fields from the top down, the buttons
# by their captions.
name_of() {
    case $1 in
    Edit1) echo Zahlwert ;;
    Edit2) echo Auswertung ;;
    *) ws_field "${ctl[$1]}" text | tr -d '&' ;;
    esac
}

button() { ws_field "${ctl[${by_text[$1]:-none}]:-}" "$2"; }
yes_no() { [ "$1" = 1 ] && echo "$2" || echo "$3"; }

# The window's state in one line: number field (text, read-only or editable), output field,
# Auswerten enabled or disabled, the focus.
state() {
    read_main || { echo "no main window"; return; }
    printf "'%s' %s | '%s' | %s | %s" "$(ws_field "${ctl[Edit1]}" text)" \
        "$(yes_no "$(ws_field "${ctl[Edit1]}" readonly)" ro rw)" \
        "$(ws_field "${ctl[Edit2]}" text)" \
        "$(yes_no "$(button '&Auswerten' enabled)" enabled disabled)" "$focus"
}

state_is() {
    seen=$(state)
    [ "$seen" = "$1" ]
}

# expect WHAT STATE: the window reaches STATE within 3 s.
expect() {
    if xs_poll 3 state_is "$2"; then
        xs_ok "$1"
    else
        xs_fail "$1: expected $2, seen $seen"
    fi
}

# Dialogs: the top-level windows other than the main window, each as
# "title: static texts / button texts".
other_windows() {
    ws_probe | awk -F'\t' -v main="title=$CAPTION" '
        function field(name,   i) { for (i = 2; i <= NF; ++i) if (index($i, name "=") == 1)
                                         return substr($i, length(name) + 2) }
        $1 == "top" { shown = $3 != main; if (shown) { id = field("hwnd"); title[id] = field("title");
                                                        order[++n] = id } }
        $1 == "ctl" && shown {
            id = field("top"); text = field("text")
            if (field("class") == "Button") buttons[id] = buttons[id] "[" text "]"
            else if (text != "") texts[id] = texts[id] (texts[id] == "" ? "" : " ") text }
        END { for (i = 1; i <= n; ++i) print title[order[i]] ": " texts[order[i]] " / " buttons[order[i]] }' |
        lines
}

dialog_is() {
    seen=$(other_windows)
    [ "$seen" = "$1" ]
}

# expect_dialog WHAT DIALOG [HOW]: exactly this dialog is open within 5 s, the main window takes
# no input meanwhile, and HOW dismisses it: a key (Return, the default; Escape), or "close" as the
# title bar's close button does.
expect_dialog() {
    local box how=${3:-Return}
    if ! xs_poll 5 dialog_is "$2"; then
        xs_fail "$1: expected $2, seen ${seen:-no dialog}"
        return
    fi
    xs_ok "$1"
    box=$(xs_wait_window "${2%%: *}" 5) || { xs_fail "the dialog is not managed"; return; }
    if [ -n "${CHECK_LAYOUT:-}" ]; then
        if dialog_laid_out "${2%%: *}"; then xs_ok "  laid out: $layout"; else xs_fail "  laid out: $layout"; fi
    fi
    read_main
    xs_check "  while it is open the main window takes no input" \
        [ "$(ws_field "$top" enabled)" = 0 ]
    if [ "$how" = close ]; then
        wmctrl -i -c "$box"
    else
        xs_keys "$box" "$how"
    fi
    xs_check "  $how dismisses it" xs_poll 5 xs_window_gone "${2%%: *}"
}

keys() { xs_keys "$main" "$@" || xs_die "could not press $*"; }

# The dialog titled $1 lies centred on the screen (give or take its frame), its texts no wider
# than half the screen, its button centred in it (within 4 pixels: wine's own message box puts
# its button 3 pixels right of the centre). Sets "layout" for the message.
dialog_laid_out() {
    local line box='' sw sh ok=0 widest=0 w
    while IFS= read -r line; do
        case $line in
        top*) box=$line ;;
        screen*) sw=$(ws_field "$line" w) sh=$(ws_field "$line" h) ;;
        ctl*class=Button*) ok=$((2 * $(ws_field "$line" x) + $(ws_field "$line" w))) ;;
        ctl*)
            w=$(ws_field "$line" w)
            ((w <= widest)) || widest=$w
            ;;
        esac
    done < <(ws_probe "$1")
    [ -n "$box" ] || return 1
    local x y bw bh
    x=$(ws_field "$box" x) y=$(ws_field "$box" y) bw=$(ws_field "$box" w) bh=$(ws_field "$box" h)
    layout="client ${bw}x$bh at $x,$y on ${sw}x$sh, widest text $widest, button centre off by $(((ok - bw) / 2))"
    local dx=$((2 * x + bw - sw)) dy=$((2 * y + bh - sh)) db=$((ok - bw))
    ((${dx#-} <= 2 * 8 && ${dy#-} <= 2 * 32 && widest <= sw / 2 && ${db#-} <= 2 * 4))
}

# A click in the middle of the button with caption $1, in screen coordinates.
click_button() {
    local key=${by_text[$1]} x y
    x=$(($(ws_field "$top" x) + $(ws_field "${ctl[$key]}" x) + $(ws_field "${ctl[$key]}" w) / 2))
    y=$(($(ws_field "$top" y) + $(ws_field "${ctl[$key]}" y) + $(ws_field "${ctl[$key]}" h) / 2))
    xdotool mousemove "$x" "$y" click 1
}

ends_with_code_0() {
    xs_wait_exit 10
    xs_log "# exit code: $xs_exit_code"
    [ "$xs_exit_code" = 0 ]
}

ws_start "$probe"
start_app
xs_shot started

# --- The window as designed ---
read_main || xs_die "the probe cannot read the main window"
screen=$(ws_probe "$CAPTION" | grep '^screen')
client="$(ws_field "$top" w)x$(ws_field "$top" h)"
xs_check "client area 241x378 (is $client)" [ "$client" = 241x378 ]
# The icon wine hands the window manager is the class's, MAINICON loaded by name.
xprop -id "$main" -notype 32c _NET_WM_ICON >"$xs_dir/icon.txt" 2>&1 || true
offered=$(python3 "$(dirname "$0")/picture_check.py" icon "$xs_dir/icon.txt" \
    "$(dirname "$0")/../../res/icons/MAINICON.png") && shows_icon=1 || shows_icon=0
xs_check "the window shows the program's 32x32 icon (offered: $offered)" [ "$shows_icon" = 1 ]
centred() {
    local dx dy
    dx=$((2 * $(ws_field "$top" x) + $(ws_field "$top" w) - $(ws_field "$screen" w)))
    dy=$((2 * $(ws_field "$top" y) + $(ws_field "$top" h) - $(ws_field "$screen" h)))
    xs_log "# client off the screen's centre by $((dx / 2)),$((dy / 2)) (frame included: up to its border)"
    ((${dx#-} <= 2 * 8 && ${dy#-} <= 2 * 32))
}
xs_check "the window opens centred on the screen" centred
for text in "Zarvel (V1.0)" "Kleines Demonstrationsprogramm zu grundlegendem Zarvel" "Eingabe" \
    "Geben Sie einen Wert zwischen 0 und 100 ein:" "Ausgabe" "Auswertung:" "&Auswerten" \
    "&Erneut" "&Information" "&Schließen"; do
    xs_check "a control shows '$text'" [ -n "${by_text[$text]:-}" ]
done
xs_check "the 0 is selected at the start" [ "$(ws_field "${ctl[Edit1]}" sel)" = 0,1 ]
xs_check "the output field is read-only" [ "$(ws_field "${ctl[Edit2]}" readonly)" = 1 ]
expect "first state" "'0' rw | '' | enabled | Zahlwert"

# --- A fixed border, and maximising from the system menu (Alt+Space), as a keyboard user does ---
frame_is_fixed() {
    [ "$(ws_field "$top" sizeable),$(ws_field "$top" minimizebox),$(ws_field "$top" maximizebox)" = 0,1,1 ]
}
xs_check "a fixed border with minimise and maximise buttons" frame_is_fixed
places() {
    local key
    for key in "${!ctl[@]}"; do echo "$key $(ws_field "${ctl[$key]}" x),$(ws_field "${ctl[$key]}" y)"; done | sort
}
designed=$(places)
maximised_is() { read_main && [ "$(ws_field "$top" maximized)" = "$1" ]; }
keys alt+space x
if xs_poll 3 maximised_is 1; then
    client="$(ws_field "$top" w)x$(ws_field "$top" h)"
    grown() { [ "$(ws_field "$top" w)" -gt 241 ] && [ "$(ws_field "$top" h)" -gt 378 ]; }
    xs_check "maximised, the client area grows to $client" grown
    xs_check "  and the controls keep their places" [ "$(places)" = "$designed" ]
else
    xs_fail "Alt+Space, X did not maximise the window"
fi
keys alt+space r
restored() { maximised_is 0 && [ "$(ws_field "$top" w)x$(ws_field "$top" h)" = 241x378 ]; }
xs_check "Alt+Space, R restores it" xs_poll 3 restored
expect "  with the state as it was" "'0' rw | '' | enabled | Zahlwert"

# --- Tab order: a full cycle forwards, one step back ---
order=
last=Zahlwert
focus_moved() { read_main && [ "$focus" != "$last" ]; }
for _ in 1 2 3 4 5 6; do
    keys Tab
    xs_poll 3 focus_moved || true
    last=$focus
    order+="$focus "
done
xs_check "Tab cycles: $order" [ "$order" = "Auswerten Erneut Information Schließen Auswertung Zahlwert " ]
keys shift+Tab
expect "Shift+Tab goes back from the first to the last" "'0' rw | '' | enabled | Auswertung"
keys Tab

# --- The handlers: each row is keys pressed in turn, then the state they lead to ---
# State: 'number field' ro|rw | 'output field' | Auswerten | focus
rows=(
    "at the start Enter evaluates the 0|Return|'0' ro | 'Die Zahl ist gerade.' | disabled | Zahlwert"
    "evaluated: typing, Enter and Alt+A change nothing|5 Return alt+a|'0' ro | 'Die Zahl ist gerade.' | disabled | Zahlwert"
    "Alt+E empties both fields and opens the input|alt+e|'' rw | '' | enabled | Zahlwert"
    "in the input state Alt+E empties the field; no 0 comes back|7 alt+e|'' rw | '' | enabled | Zahlwert"
    "Alt with a capital E works alike|7 alt+shift+e|'' rw | '' | enabled | Zahlwert"
    "letters, minus and blank are refused|a minus space X|'' rw | '' | enabled | Zahlwert"
    "a fourth digit is not taken|1 2 3 4|'123' rw | '' | enabled | Zahlwert"
    "Backspace passes; 7 is odd|BackSpace BackSpace BackSpace 7 Return|'7' ro | 'Die Zahl ist ungerade.' | disabled | Zahlwert"
    "Tab passes over the disabled Auswerten|Tab|'7' ro | 'Die Zahl ist ungerade.' | disabled | Erneut"
    "Enter clicks the focused button|Return|'' rw | '' | enabled | Erneut"
    "a letter alone clicks its button while a button has the focus|shift+Tab shift+Tab 4 2 Tab e|'' rw | '' | enabled | Auswerten"
    "Space clicks the focused button|shift+Tab 4 2 Tab Tab space|'' rw | '' | enabled | Erneut"
    "in an edit field a letter goes to the field, not to the button|shift+Tab shift+Tab 4 2 e|'42' rw | '' | enabled | Zahlwert"
    "Escape changes nothing|Escape|'42' rw | '' | enabled | Zahlwert"
    "42 is even|Return|'42' ro | 'Die Zahl ist gerade.' | disabled | Zahlwert"
)
for row in "${rows[@]}"; do
    IFS='|' read -r what row_keys want <<<"$row"
    # shellcheck disable=SC2086  # the keys are words
    keys $row_keys
    expect "$what" "$want"
done
xs_shot evaluated

# The focused button is disabled under the focus (a click gives it the focus): the focus rests on
# the window, where a letter alone is an access key.
keys alt+e
expect "reset" "'' rw | '' | enabled | Zahlwert"
keys 8
read_main
click_button '&Auswerten'
expect "a click on Auswerten evaluates; the focus rests on the window" \
    "'8' ro | 'Die Zahl ist gerade.' | disabled | window"
keys e
expect "  there a letter alone clicks its button" "'' rw | '' | enabled | window"
keys Tab
expect "  and Tab goes to the first tab stop" "'' rw | '' | enabled | Zahlwert"

# --- Dialogs ---
keys 1 5 0 Return
CHECK_LAYOUT=1 expect_dialog "150: the range error" "Fehler: $RANGE_TEXT / [OK]" Escape
expect "  afterwards the field is empty and editable, the output untouched" "'' rw | '' | enabled | Zahlwert"

keys Return
CHECK_LAYOUT=1 expect_dialog "an empty field: the error report under the application title" \
    "pzarvel: '' ist kein gültiger Integerwert. / [OK]"
expect "  afterwards nothing has changed" "'' rw | '' | enabled | Zahlwert"

# Text that does not pass the key filter, pasted (Shift+Insert; Ctrl+V is a character the
# filter drops): the field takes its first three characters, which reach the conversion unchanged
# and show literally in the error report. Rows: what is pasted|what the field then holds.
paste_from() {
    xclip -selection clipboard -i >/dev/null 2>&1
    keys shift+Insert
}
paste() { printf '%s' "$1" | paste_from; }
pasted_is_shown() {
    expect "pasted $1: the field holds '$2'" "'$2' rw | '' | enabled | Zahlwert"
    keys Return
    expect_dialog "  which the error report shows literally" \
        "pzarvel: '$2' ist kein gültiger Integerwert. / [OK]"
}
pastes=(
    "<b>|<b>"
    "%s|%s"
    "%n%1|%n%"
    "\u200f12|\u200f12"
    "Ωμέγα|Ωμέ"
)
for row in "${pastes[@]}"; do
    keys alt+e
    paste "$(printf '%b' "${row%%|*}")"
    pasted_is_shown "'${row%%|*}'" "$(printf '%b' "${row#*|}")"
done
keys alt+e
head -c 5000000 /dev/zero | tr '\0' x | paste_from
pasted_is_shown "5 MB of x" xxx
keys alt+e
paste "\$64"
keys Return
expect "pasted \$64 is 100: even" "'\$64' ro | 'Die Zahl ist gerade.' | disabled | Zahlwert"

keys alt+i
a_dialog_is_open() { [ -n "$(other_windows)" ]; }
info=$(xs_poll 5 a_dialog_is_open && other_windows)
info_ok() { [[ "$info" == "Informationen: Zarvel (V1.0)|Kleines Demonstrationsprogramm zu grundlegendem Zarvel.||"*"|Kontakt: "*" / [OK]" ]]; }
xs_check "Alt+I: the information box ($info)" info_ok
xs_check "  with ten lines" [ "$(tr -cd '|' <<<"${info%% / *}" | wc -c)" = 9 ]
xs_shot information
CHECK_LAYOUT=1 expect_dialog "  which is open" "$info" close
expect "  and which changes nothing" "'\$64' ro | 'Die Zahl ist gerade.' | disabled | Zahlwert"

# --- Ending: Alt+S here; Alt+F4 and the title bar's close in two more runs ---
keys alt+s
xs_check "Alt+S ends the program with exit code 0" ends_with_code_0

start_app
keys alt+F4
xs_check "Alt+F4 ends the program with exit code 0" ends_with_code_0

start_app
wmctrl -i -c "$main"
xs_check "closing by the title bar ends the program with exit code 0" ends_with_code_0

xs_finish
