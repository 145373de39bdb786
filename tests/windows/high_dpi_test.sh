#!/usr/bin/env bash
# The window at 120, 144, 168 and 192 pixels per inch (the screen's setting in the prefix's
# registry): its client area and every control's place and size are the design's at 96, scaled,
# give or take the rounding (the two labels that size themselves to their text, by their place
# only); every control lies inside the client area and shows the same text. At each of the five
# settings every button shows the rendition of its picture drawn for that size, and Auswerten,
# disabled by an evaluation, shows its picture embossed.
# Usage: high_dpi_test.sh pZarvel.exe probe.exe
# shellcheck disable=SC2317  # checks are called through xs_check and xs_poll
# shellcheck source-path=SCRIPTDIR
set -euo pipefail
app=$(realpath "$1")
probe=$(realpath "$2")
# shellcheck source=wine_session.sh
source "$(dirname "$0")/wine_session.sh"
pictures=$(cd "$(dirname "$0")/../../res/bitbtn" && pwd)
here=$(dirname "$0")
check_picture() { python3 "$here/picture_check.py" "$@"; }
# The checks' lines, while a function's output is the geometry it reads.
exec 3>&1

CAPTION="Zarvel (V1.0)"
# Room for the window at 192 pixels per inch, twice the design's size with its frame.
XS_SCREEN_W=1280
XS_SCREEN_H=1024

# The window at $1 pixels per inch, as "KEY x y w h" lines for the client area and every
# control, sorted, then "KEY text" lines after a line "--".
geometry_at() {
    local main
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f \
        >>"$xs_dir/reg.log" 2>&1 || xs_die "could not set $1 pixels per inch"
    xs_start_app wine "$app"
    main=$(xs_wait_window "$CAPTION" 20) || xs_die "no window at $1 pixels per inch"
    xs_shot "dpi-$1"
    ws_probe "$CAPTION" >"$xs_dir/probe-$1.txt"
    fields() {
        awk -F'\t' -v want="$1" '
            function field(name,   i) { for (i = 2; i <= NF; ++i) if (index($i, name "=") == 1)
                                             return substr($i, length(name) + 2) }
            $1 == "top" && want == "geometry" { print "client 0 0 " field("w") " " field("h") }
            $1 == "ctl" && want == "geometry" { print field("key"), field("x"), field("y"),
                                                      field("w"), field("h") }
            $1 == "ctl" && want == "texts" { print field("key"), field("text") }' \
            "$xs_dir/probe-$dpi.txt" | sort
    }
    local dpi=$1
    fields geometry
    echo --
    fields texts
    pictures_at "$dpi" "$main" >&3
    xs_keys "$main" alt+s || xs_die "could not close the window"
    xs_wait_exit 10
    [ "$xs_exit_code" = 0 ] || xs_die "the window at $1 pixels per inch ended with $xs_exit_code"
}

# The buttons' pictures at $1 pixels per inch in the window $2, as the probe read it.
pictures_at() {
    local dpi=$1 main=$2 size offset top screen caption picture button x y w h found shot
    local -A places
    size=$(((18 * dpi + 48) / 96))
    offset=$((dpi / 96))
    top=$(grep '^top' "$xs_dir/probe-$dpi.txt")
    screen=$(grep '^screen' "$xs_dir/probe-$dpi.txt")
    shot=$xs_dir/pictures-$dpi.png
    import -window root "$shot"
    for caption in '&Auswerten bkOK' '&Erneut bkRetry' '&Information bkHelp' $'&Schlie\u00dfen bkClose'; do
        picture=${caption##* }
        caption=${caption% *}
        button=$(awk -F'\t' -v text="text=$caption" '$1 == "ctl" && $0 ~ "\t" text "\t"' \
            "$xs_dir/probe-$dpi.txt")
        x=$(($(ws_field "$top" x) + $(ws_field "$button" x)))
        y=$(($(ws_field "$top" y) + $(ws_field "$button" y)))
        w=$(ws_field "$button" w)
        h=$(ws_field "$button" h)
        if found=$(check_picture find "$shot" "$pictures/$picture-$size.png" "$x" "$y" "$w" "$h"); then
            xs_ok "at $dpi pixels per inch, $caption shows the ${size}x$size $picture (at $found)"
            places[$picture]=$found
        else
            xs_fail "at $dpi pixels per inch, $caption does not show the ${size}x$size $picture: $found"
        fi
    done
    xs_keys "$main" 4 2 Return || return 1
    ws_disabled() { ws_probe "$CAPTION" | grep -q $'\ttext=&Auswerten\t.*\tenabled=0'; }
    xs_poll 5 ws_disabled || { xs_fail "at $dpi pixels per inch, 42 and Enter left Auswerten enabled"; return; }
    import -window root "$xs_dir/disabled-$dpi.png"
    [ -n "${places[bkOK]:-}" ] || return 0
    read -r x y <<<"${places[bkOK]}"
    xs_check "  disabled, Auswerten's picture embossed, its light edge $offset px below right" \
        check_picture embossed "$xs_dir/disabled-$dpi.png" "$pictures/bkOK-$size.png" "$x" "$y" \
        "$offset" "$(ws_field "$screen" shadow)" "$(ws_field "$screen" light)"
}

ws_start "$probe"
geometry_at 96 >"$xs_dir/geometry-96.txt"
design=$(<"$xs_dir/geometry-96.txt")
xs_log "# at 96 pixels per inch: $(grep '^client' <<<"$design")"

geometry() { sed '/^--$/,$d' <<<"$1"; }
texts_of() { sed '1,/^--$/d' <<<"$1"; }
for dpi in 120 144 168 192; do
    geometry_at "$dpi" >"$xs_dir/geometry-$dpi.txt"
    scaled=$(<"$xs_dir/geometry-$dpi.txt")
    # Each number within 2 pixels of the design's times dpi/96.
    autosized=$(texts_of "$design" | awk '/ (Geben Sie einen Wert zwischen 0 und 100 ein:|Auswertung:)$/ { printf "%s ", $1 }')
    mismatches=$(join -j1 <(geometry "$design") <(geometry "$scaled") | awk -v s="$dpi" -v auto=" $autosized" '
        function off(a, b) { d = b - a * s / 96; return d < -2 || d > 2 }
        off($2, $6) || off($3, $7) || (index(auto, " " $1 " ") == 0 && (off($4, $8) || off($5, $9))) {
            printf "%s %sx%s+%s+%s; ", $1, $8, $9, $6, $7 }')
    xs_check "at $dpi pixels per inch the same $(texts_of "$design" | wc -l) controls" \
        [ "$(geometry "$design" | cut -d' ' -f1)" = "$(geometry "$scaled" | cut -d' ' -f1)" ]
    xs_log "# at $dpi pixels per inch: $(grep '^client' <<<"$scaled")"
    xs_check "at $dpi pixels per inch, the design scaled${mismatches:+ (off: $mismatches)}" \
        [ -z "$mismatches" ]
    read -r _ _ _ cw ch <<<"$(grep '^client' <<<"$scaled")"
    outside=$(geometry "$scaled" | awk -v cw="$cw" -v ch="$ch" '$1 != "client" &&
        ($2 < 0 || $3 < 0 || $2 + $4 > cw || $3 + $5 > ch) { printf "%s ", $1 }')
    xs_check "  every control inside the client area${outside:+ (not: $outside)}" [ -z "$outside" ]
    xs_check "  showing the same texts" [ "$(texts_of "$design")" = "$(texts_of "$scaled")" ]
done
xs_finish
