#!/usr/bin/env bash
# Start-up speed and memory of the Windows program under wine against a plain Win32 window with
# the same twelve controls, pictures and resources and none of our layer (bench/windows/
# reference.cpp), alternating between the two in one run, on an X server of our own with openbox
# (without a window manager wine takes about 2 s to hide a window) and with the prefix's
# wineserver kept running, so that neither pays for starting it. Each run starts the program,
# waits for its window's first Expose and for the keyboard focus, sends Alt+S and waits for the
# exit (bench/firstpaint.c -m). Memory is the peak resident size of the program's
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
# The probe is built here for the machine's X server: the preset builds for Windows.
probe=$work/firstpaint
probe_options=(-m)
cc -std=c11 -O2 bench/firstpaint.c -lX11 -lXtst -o "$probe"
ws_start ""
wineserver -p >/dev/null 2>&1

# shellcheck source=../startup_common.sh
source bench/startup_common.sh
run_app() { run "${1:-app}" alt+s wine "$app"; }
run_reference() { run "${1:-reference}" alt+s wine "$reference"; }
alternate "$warmups" "$runs"

echo "Start-up under $(wine --version) on Xvfb $DISPLAY with openbox and a running wineserver:"
echo "$runs runs of each program after $warmups warm-ups each, alternating."
echo "Medians; the ratio is pZarvel.exe's over the reference's."
echo
heading pZarvel.exe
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
