#!/usr/bin/env bash
# Start-up speed and memory of the Windows program under wine against a plain Win32 window with
# the same twelve controls, pictures and resources and none of our layer (bench/windows/
# reference.cpp), alternating between the two in one run, on an X server of our own with openbox
# (without a window manager wine takes about 2 s to hide a window) and with the prefix's
# wineserver kept running, so that neither pays for starting it. Each run starts the program,
# waits for its window's first Expose and for the keyboard focus, sends Alt+S and waits for the
# exit (bench/windows/managed_firstpaint.c). Memory is the peak resident size of the program's
# wine process. Also prints the size of the executable.
#
# Build first:  cmake --preset windows -DZARVEL_BENCH=ON && cmake --build --preset windows
# Usage:        bench/windows/startup.sh [RUNS]     (RUNS of each program, default 30, after 5 warm-ups)
set -euo pipefail
cd "$(dirname "$0")/../.."

runs=${1:-30}
warmups=5
build=${BUILD_DIR:-build/windows}
app=$(realpath -m "$build/src/pZarvel.exe")
reference=$(realpath -m "$build/bench/windows/startup_reference.exe")
for f in "$app" "$reference"; do
    if [ ! -f "$f" ]; then
        echo "$f is missing. Build it first:" \
            "cmake --preset windows -DZARVEL_BENCH=ON && cmake --build --preset windows" >&2
        exit 2
    fi
done

# The wine tests' session: Xvfb, openbox, a private prefix, everything stopped on exit.
# shellcheck source=../../tests/windows/wine_session.sh
source tests/windows/wine_session.sh
work=$xs_dir
probe=$work/managed_firstpaint
cc -std=c11 -O2 bench/windows/managed_firstpaint.c -lX11 -lXtst -o "$probe"
ws_start ""
wineserver -p >/dev/null 2>&1

# run NAME PROGRAM: one measured start; its figures go to $work/NAME.
run() {
    if ! "$probe" -t 60 alt+s wine "$2" >>"$work/$1" 2>"$work/probe.log"; then
        echo "Measuring $2 failed:" >&2
        cat "$work/probe.log" >&2
        exit 1
    fi
}
run_app() { run "${1:-app}" "$app"; }
run_reference() { run "${1:-reference}" "$reference"; }

for _ in $(seq "$warmups"); do
    run_app warmup
    run_reference warmup
done
for i in $(seq "$runs"); do
    if ((i % 2)); then
        run_app
        run_reference
    else
        run_reference
        run_app
    fi
done

values() { grep -o "$2=[0-9.]*" "$work/$1" | cut -d= -f2 | sort -g; }
quantile() {
    values "$1" "$2" | awk -v q="$3" '{ v[NR] = $1 }
        END { p = 1 + (NR - 1) * q; i = int(p); f = p - i
              printf "%.3f", (i < NR) ? v[i] + f * (v[i + 1] - v[i]) : v[i] }'
}
median() { quantile "$1" "$2" 0.5; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }
verdict() { awk -v r="$1" -v g="$2" 'BEGIN { print (r <= g) ? "met" : "MISSED" }'; }
spread() { printf '%.1f-%.1f' "$(quantile "$1" "$2" 0.25)" "$(quantile "$1" "$2" 0.75)"; }
scaled() { awk -v v="$1" -v s="$2" 'BEGIN { print v / s }'; }

row() { # LABEL FIELD UNIT SCALE [GOAL]
    local label=$1 field=$2 unit=$3 scale=$4 goal=${5:-} a b r
    a=$(median app "$field")
    b=$(median reference "$field")
    r=$(ratio "$a" "$b")
    printf '%-24s %9.1f %-3s %9.1f %-3s  %6s' "$label" "$(scaled "$a" "$scale")" "$unit" \
        "$(scaled "$b" "$scale")" "$unit" "$r"
    [ -z "$goal" ] || printf '   <= %-4s %s' "$goal" "$(verdict "$r" "$goal")"
    printf '\n'
}

echo "Start-up under $(wine --version) on Xvfb $DISPLAY with openbox and a running wineserver:"
echo "$runs runs of each program after $warmups warm-ups each, alternating."
echo "Medians; the ratio is pZarvel.exe's over the reference's."
echo
printf '%-24s %13s %13s  %6s   %s\n' "" "pZarvel.exe" "reference" "ratio" "goal"
row "start to first paint" paint_ms ms 1
row "start to focus" focus_ms ms 1
row "Alt+S to exit" key_exit_ms ms 1
row "start to exit" total_ms ms 1 1.10
row "peak resident memory" maxrss_kb MiB 1024 1.10
echo
echo "Interquartile ranges of start to exit: pZarvel.exe $(spread app total_ms) ms," \
    "reference $(spread reference total_ms) ms."

size=$(stat -c %s "$app")
x86_64-w64-mingw32-strip -o "$work/stripped.exe" "$app"
stripped=$(stat -c %s "$work/stripped.exe")
mib() { awk -v v="$1" 'BEGIN { printf "%.3f MiB", v / 1048576 }'; }
echo
echo "pZarvel.exe: $size bytes ($(mib "$size")) as built, $stripped bytes ($(mib "$stripped"))" \
    "stripped as the packages ship it; goal <= 1 MiB: $(verdict "$size" 1048576);" \
    "the reference: $(stat -c %s "$reference") bytes."
