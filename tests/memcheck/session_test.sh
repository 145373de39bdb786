#!/usr/bin/env bash
# A whole session of the program under valgrind's memcheck, driven by real key presses on an X
# server of its own: evaluate a number, the range dialog, the error report, the information box,
# and closing with Alt+S. It passes when the program ends with exit code 0 and memcheck found no
# error: no invalid read or write, no use of an uninitialised value, no definitely lost block.
# Leaks of Qt, fontconfig and the X libraries themselves are suppressed in qt.supp.
# Usage: session_test.sh PATH-TO-pZarvel
# MEMCHECK_OPTIONS adds valgrind options, e.g. --gen-suppressions=all when a library's own leak
# needs a new entry in qt.supp.
# shellcheck disable=SC2317,SC2086  # checks are called through xs_check and xs_poll;
#                                   # MEMCHECK_OPTIONS is split into words on purpose
set -euo pipefail
app=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=SCRIPTDIR/../blackbox/xsession.sh
source "$here/../blackbox/xsession.sh"

CAPTION="Zarvel (V1.0)"
# Everything runs some thirty times slower under memcheck.
START_TIMEOUT=180
STEP_TIMEOUT=60
log="$(cd "$xs_dir" && pwd)/memcheck.log"

# No window manager here, so the session gives the focus to each window as one would. The
# program's own dialogs take it from the main window by themselves when they open.
focus() {
    xdotool windowfocus --sync "$1" >/dev/null 2>&1 || true
    xs_poll "$STEP_TIMEOUT" xs_has_focus "$1"
}

# Waits for the dialog titled $1, answers it with Return and waits until it has gone.
answer_dialog() {
    local title=$1 dialog
    dialog=$(xs_wait_window "$title" "$STEP_TIMEOUT") ||
        xs_die "no dialog titled '$title' within $STEP_TIMEOUT s"
    xs_ok "a dialog titled '$title' appears"
    focus "$dialog" || xs_die "'$title' never got the keyboard focus"
    xs_keys "$dialog" Return || xs_die "could not answer '$title'"
    xs_poll "$STEP_TIMEOUT" xs_window_gone "$title" || xs_die "Return did not dismiss '$title'"
    focus "$main" || xs_die "the main window did not get the keyboard focus back"
}

# Error records in the log; memcheck prints one "== ... ==" block per record.
count_in_log() { grep -c "$1" "$log" || true; }

xs_start_x
xs_start_app valgrind --tool=memcheck --error-exitcode=1 --errors-for-leak-kinds=definite \
    --leak-check=full --show-leak-kinds=definite --num-callers=40 \
    --suppressions="$here/qt.supp" --log-file="$log" ${MEMCHECK_OPTIONS:-} "$app"
main=$(xs_wait_window "$CAPTION" "$START_TIMEOUT") ||
    xs_die "no window captioned '$CAPTION' within $START_TIMEOUT s"
focus "$main" || xs_die "the main window never got the keyboard focus"

# 42 replaces the selected "0"; Enter evaluates.
xs_type "$main" 42
xs_keys "$main" Return
# Alt+E empties both fields; 150 is out of range.
xs_keys "$main" alt+e
xs_type "$main" 150
xs_keys "$main" Return
answer_dialog Fehler
# The number field is empty now: evaluating that is an error the application reports.
xs_keys "$main" alt+e Return
answer_dialog pzarvel
xs_keys "$main" alt+i
answer_dialog Informationen
xs_keys "$main" alt+s

xs_wait_exit "$START_TIMEOUT"
xs_log "# exit code under memcheck: $xs_exit_code"
if [ "$xs_exit_code" = none ]; then
    xs_die "the program did not end within $START_TIMEOUT s of Alt+S"
fi

[ -s "$log" ] || xs_die "memcheck left no log at $log"
invalid=$(count_in_log 'Invalid \(read\|write\|free\)')
lost=$(count_in_log 'are definitely lost in loss record')
xs_check "no invalid read, write or free ($invalid found)" [ "$invalid" -eq 0 ]
xs_check "no definitely lost block ($lost found)" [ "$lost" -eq 0 ]
xs_check "memcheck reports no error and the program exit code 0" [ "$xs_exit_code" = 0 ]
grep -E 'ERROR SUMMARY|definitely lost:|suppressed:' "$log" | sed 's/^==[0-9]*== */# /'
if [ "$xs_failed" -ne 0 ]; then
    # The records themselves, without the summary's repetition.
    sed -n '/^==[0-9]*== \(Invalid\|Conditional\|Use of\|Syscall\|Mismatched\|[0-9,]* bytes in\)/,/^==[0-9]*== $/p' \
        "$log" | head -n 200
fi
xs_finish
