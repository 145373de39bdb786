#!/usr/bin/env bash
# Start-up speed and memory of pZarvel against the plain Qt window in bench/reference (the same
# twelve controls, fonts, pictures and Qt's German translation, none of our layer), side by side
# on an X server of our own. Each run starts the program, waits for its window's first Expose,
# sends the closing key and waits for the exit (bench/firstpaint.c). Both are closed by Alt+S:
# the keys cost work of their own (with the chord, Qt loads its keymap a second time). The runs
# alternate between the two programs so that drift in the machine's load hits both alike.
# Then both run once under callgrind, whose instruction counts hardly vary from run to run.
#
# Build first:  cmake --preset release && cmake --build --preset release
# Usage:        bench/startup.sh [RUNS]     (RUNS of each program, default 30, after 5 warm-ups)
#               CALLGRIND=0 bench/startup.sh    skips the instruction counts
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${1:-30}
warmups=5
build=${BUILD_DIR:-build/release}
app=$build/src/pZarvel
reference=$build/bench/startup_reference
probe=$build/bench/firstpaint
for f in "$app" "$reference" "$probe"; do
    if [ ! -x "$f" ]; then
        echo "$f is missing. Build it first: cmake --preset release && cmake --build --preset release" >&2
        exit 2
    fi
done

# The same bare X session as the black-box tests: no desktop session, no settings of the user's,
# an Xvfb on a free display, stopped on exit.
# shellcheck source=../tests/blackbox/xsession.sh
source tests/blackbox/xsession.sh
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_FONT_DPI
work=$xs_dir
xs_start_x

probe_options=()
# shellcheck source=startup_common.sh
source bench/startup_common.sh
run_app() { run "${1:-app}" alt+s "$app"; }
run_reference() { run "${1:-reference}" alt+s "$reference"; }
alternate "$warmups" "$runs"

echo "Start-up on Xvfb $DISPLAY: $runs runs of each program after $warmups warm-ups each, alternating."
echo "Medians; the ratio is pZarvel's over the reference's."
echo
heading pZarvel
row "start to first paint" paint_ms ms 1
row "closing key to exit" key_exit_ms ms 1 1.20
row "start to exit" total_ms ms 1 1.05
row "peak resident memory" maxrss_kb MiB 1024 1.05
echo
echo "Interquartile ranges: start to exit pZarvel $(spread app total_ms) ms," \
    "reference $(spread reference total_ms) ms; closing key to exit pZarvel" \
    "$(spread app key_exit_ms) ms, reference $(spread reference key_exit_ms) ms."
raced=$(cat "$work/app" "$work/reference" | grep -c 'raced=1' || true)
[ "$raced" -eq 0 ] || echo "Runs whose window was mapped before its Expose could be asked for: $raced;" \
    "their first paint is taken as the map time."

[ "${CALLGRIND:-1}" != 0 ] || exit 0

# One run of each under callgrind, closed by its key like the others.
echo
echo "Instructions executed (valgrind --tool=callgrind), from process start to exit:"
for name in app reference; do
    program=$app
    [ "$name" = app ] || program=$reference
    run "callgrind-$name" alt+s valgrind --tool=callgrind --callgrind-out-file="$work/$name.callgrind" \
        "$program"
    awk -f bench/callgrind_self.awk "$work/$name.callgrind" >"$work/$name.self"
    # "COUNT (PERCENT)  FILE:FUNCTION [OBJECT]" becomes "COUNT<TAB>FUNCTION".
    callgrind_annotate --inclusive=yes --threshold=100 "$work/$name.callgrind" 2>/dev/null |
        awk '/^ *[0-9,]+ \( *[0-9.]+%\)/ {
            c = $1; gsub(",", "", c); f = $0
            sub(/^ *[0-9,]+ \( *[0-9.]+%\) +[^:]*:/, "", f); sub(/ \[[^]]*\]$/, "", f)
            print c "\t" f }' >"$work/$name.inclusive"
done
total() { awk -F'\t' '{ s += $1 } END { print s }' "$work/$1.self"; }
app_total=$(total app)
reference_total=$(total reference)

# What the instructions went to: each object's own instructions, grouped.
group_of() {
    awk -F'\t' '{
        o = $2; g = "other libraries"
        if (o ~ /^ld-linux/) g = "dynamic linker (ld.so)"
        else if (o ~ /^libfontconfig|^libexpat/) g = "fontconfig (with its XML parser)"
        else if (o ~ /^libfreetype|^libharfbuzz|^libgraphite/) g = "FreeType and HarfBuzz"
        else if (o ~ /^libc\.so/) g = "libc (malloc, strings)"
        else if (o ~ /^libQt6Core/) g = "Qt Core"
        else if (o ~ /^libQt6Gui/) g = "Qt Gui"
        else if (o ~ /^libQt6Widgets/) g = "Qt Widgets"
        else if (o ~ /^libQt6XcbQpa|^libq.*\.so$|plugin/) g = "Qt xcb and other plugins"
        else if (o ~ /^libX|^libxcb|^libxkb/) g = "X libraries"
        else if (o ~ /^libstdc\+\+|^libgcc_s|^libm\.so/) g = "C++ runtime"
        else if (o ~ /^libpng|^libz\.so/) g = "libpng, zlib"
        else if (o == prog) g = "the program binary itself"
        c[g] += $1
    } END { for (g in c) printf "%s\t%d\n", g, c[g] }' prog="$2" "$work/$1.self" | sort
}
group_of app "$(basename "$app")" >"$work/app.groups"
group_of reference "$(basename "$reference")" >"$work/reference.groups"
mil() { awk -v v="$1" 'BEGIN { printf "%.2f M", v / 1e6 }'; }
share() { awk -v v="$1" -v t="$2" 'BEGIN { printf "%.1f%%", 100 * v / t }'; }

printf '%-36s %12s %7s %12s %7s %11s\n' "" "pZarvel" "" "reference" "" "difference"
printf '%-36s %12s %7s %12s %7s %11s   ratio %s\n' "total" "$(mil "$app_total")" "" \
    "$(mil "$reference_total")" "" "$(mil $((app_total - reference_total)))" \
    "$(ratio "$app_total" "$reference_total")"
join -t$'\t' -a1 -a2 -e0 -o 0,1.2,2.2 "$work/app.groups" "$work/reference.groups" |
    sort -t$'\t' -k2 -rn | while IFS=$'\t' read -r group a b; do
        printf '  %-34s %12s %7s %12s %7s %11s\n' "$group" "$(mil "$a")" "$(share "$a" "$app_total")" \
            "$(mil "$b")" "$(share "$b" "$reference_total")" "$(mil $((a - b)))"
    done

# Inclusive counts of the stages that dominate: each includes what it calls, so they overlap.
echo
echo "Stages, inclusive of what they call (they overlap):"
inclusive() { awk -F'\t' -v f="$2" '$2 == f { s += $1 } END { print s + 0 }' "$work/$1.inclusive"; }
for stage in "_dl_start|linking before main" "dlopen@@GLIBC_2.34|loading plugins (dlopen)" \
    "FcInit|fontconfig set-up (FcInit)" \
    "QFontDatabasePrivate::findFont(QFontDef const&, int, bool)|finding fonts (with the set-up)" \
    "QApplication::QApplication(int&, char**, int)|creating the QApplication" \
    "QApplication::exec()|event loop (map, paint, key, close)"; do
    fn=${stage%%|*} label=${stage#*|}
    a=$(inclusive app "$fn")
    b=$(inclusive reference "$fn")
    printf '  %-44s %10s %6s %10s %6s\n' "$label" "$(mil "$a")" "$(share "$a" "$app_total")" \
        "$(mil "$b")" "$(share "$b" "$reference_total")"
done

echo
echo "Largest differences in functions' own instructions (pZarvel minus reference):"
sort -t$'\t' -k2,3 "$work/app.self" | awk -F'\t' '{ print $2 "  " $3 "\t" $1 }' | sort -t$'\t' -k1,1 >"$work/app.fn"
sort -t$'\t' -k2,3 "$work/reference.self" | awk -F'\t' '{ print $2 "  " $3 "\t" $1 }' | sort -t$'\t' -k1,1 >"$work/reference.fn"
join -t$'\t' -a1 -a2 -e0 -o 0,1.2,2.2 "$work/app.fn" "$work/reference.fn" |
    awk -F'\t' '{ printf "%d\t%s\n", $2 - $3, $1 }' | sort -rn | awk 'NR <= 12' |
    while IFS=$'\t' read -r d name; do printf '  %10s  %s\n' "$(mil "$d")" "${name:0:110}"; done
