#!/usr/bin/env bash
# The program run from a downloads folder that holds planted DLLs, one under the name of each DLL
# outside the KnownDLLs that the program loads while it does its whole job, loads none of them.
# Each planted DLL leaves a marker when loaded; each gets the load order that Windows gives a DLL
# outside the KnownDLLs (native first), since with wine's default order wine's own would always
# be taken and the test could not fail. A trace of the DLLs the program loads (WINEDEBUG=+loaddll)
# shows that every one came from the system folder, and that every one of them is either planted
# here or one that no program can have planted (see below); a DLL the program starts to load
# later fails the test until it is planted too. The control: a program that loads the planted
# DLLs by name, carelessly, takes every one. Also: the executable imports only KnownDLLs and is
# linked with ASLR (high entropy) and DEP.
# Usage: dll_planting_test.sh pZarvel.exe probe.exe planted.dll naive_loader.exe OBJDUMP
# shellcheck disable=SC2317  # checks are called through xs_check and xs_poll
# shellcheck source-path=SCRIPTDIR
set -euo pipefail
app=$(realpath "$1")
probe=$(realpath "$2")
planted=$(realpath "$3")
naive=$(realpath "$4")
objdump=$5
# shellcheck source=wine_session.sh
source "$(dirname "$0")/wine_session.sh"

CAPTION="Zarvel (V1.0)"
# Windows takes these only from its system folder, whatever the search order.
KNOWN_DLLS=" advapi32 clbcatq combase comdlg32 coml2 difxapi gdi32 gdiplus imagehlp imm32 kernel32
 msctf msvcrt normaliz nsi ole32 oleaut32 psapi rpcrt4 sechost setupapi shcore shell32 shlwapi
 user32 wldap32 ws2_32 "
# ... and these, which the KnownDLLs import: Windows maps them from its system folder with them.
KNOWN_IMPORTS=" kernelbase ucrtbase win32u "
# wine's own user32 and gdi32 import these, so wine loads them together with the program's own
# imports, before the program's first instruction, by the search order that starts beside the
# program: nothing a program does can keep them from being taken from there. Windows' own DLLs do
# not import them (version.dll), or Windows has no such DLL (zlib1.dll); that is wine's alone.
WINE_IMPORTS=" version zlib1 "
# Every other DLL that the program loads while it runs, as the trace of the whole job lists them:
# the common controls, wine's display driver, the theme library, and msimg32.dll, which wine's
# theme library loads on first use by the plain search order (the program loads it first).
PLANTED="comctl32.dll msimg32.dll uxtheme.dll winex11.drv"

"$objdump" -p "$app" >"$xs_dir/objdump.txt"
imports=$(sed -n 's/^\tDLL Name: //p' "$xs_dir/objdump.txt" | tr '[:upper:]' '[:lower:]' | sort -u)
xs_log "# imports: $(tr '\n' ' ' <<<"$imports")"
only_known_dlls() {
    local dll
    for dll in $imports; do
        [[ "$KNOWN_DLLS" == *" ${dll%.dll}"[[:space:]]* ]] || { xs_log "# not a KnownDLL: $dll"; return 1; }
    done
}
xs_check "imports only KnownDLLs" only_known_dlls
for flag in DYNAMIC_BASE HIGH_ENTROPY_VA NX_COMPAT; do
    xs_check "linked with $flag" grep -q "^[[:space:]]*$flag\b" "$xs_dir/objdump.txt"
done

downloads=$xs_dir/Downloads
mkdir -p "$downloads"
cp "$app" "$naive" "$downloads/"
overrides=$WINE_OVERRIDES
for dll in $PLANTED; do
    cp "$planted" "$downloads/$dll"
    overrides+=";${dll%.dll}=n,b"
done
export WINEDLLOVERRIDES=$overrides
marker=$downloads/planted-dll-loaded.txt
trace=$xs_dir/loaddll.log

ws_start "$probe"
# Started as from a file manager: the working folder is the program's own. Each line of the
# trace starts with the process's id, since wine's own processes start with it and trace too.
(cd "$downloads" && WINEDEBUG=-all,+pid,+loaddll exec wine "./$(basename "$app")") \
    >"$xs_dir/app-out.log" 2>"$trace" &
xs_app_pid=$!
main=$(xs_wait_window "$CAPTION" 20) || xs_die "no window captioned '$CAPTION' within 20 s"
xs_ok "the program runs beside the planted DLLs"

# The whole job, for whatever each part loads: the system menu maximising and restoring, a
# verdict, the range error, the error report, a paste, the field's context menu, the information
# box, and the end.
keys() { xs_keys "$main" "$@" || xs_die "could not press $*"; }
maximised_is() { ws_probe "$CAPTION" | grep '^top' | grep -q $'\tmaximized='"$1"; }
dismiss() {
    local box
    box=$(xs_wait_window "$1" 10) || xs_die "no box titled '$1'"
    xs_keys "$box" Return
    xs_poll 5 xs_window_gone "$1" || xs_die "the box titled '$1' stayed"
}
keys alt+space x
xs_poll 5 maximised_is 1 || xs_fail "Alt+Space, X did not maximise the window"
keys alt+space r
xs_poll 5 maximised_is 0 || xs_fail "Alt+Space, R did not restore the window"
keys 4 2 Return alt+e 1 5 0 Return
dismiss Fehler
keys alt+e Return
dismiss pzarvel
keys alt+e
printf 12 | xclip -selection clipboard -i >/dev/null 2>&1
keys shift+Insert
field=$(ws_probe "$CAPTION" | grep $'\tkey=Edit1\t') || xs_die "the probe cannot read the number field"
top=$(ws_probe "$CAPTION" | grep '^top')
xdotool mousemove $(($(ws_field "$top" x) + $(ws_field "$field" x) + 10)) \
    $(($(ws_field "$top" y) + $(ws_field "$field" y) + $(ws_field "$field" h) / 2)) click 3
sleep 0.5
xdotool key Escape
keys alt+i
dismiss Informationen
keys alt+s
xs_wait_exit 10
xs_check "ends with exit code 0 (was $xs_exit_code)" [ "$xs_exit_code" = 0 ]
marker_absent() { [ ! -e "$marker" ]; }
xs_check "no planted DLL was loaded" marker_absent
[ -e "$marker" ] && xs_log "# $(iconv -f UTF-16LE -t UTF-8 "$marker" | tr -d '\r')"

# The program's lines of the trace: the path of each DLL it loaded.
pid=$(grep -m 1 "Loaded L\".*\\\\$(basename "$app")\"" "$trace" | cut -d: -f1)
loaded=$(grep "^$pid:[0-9a-f]*:trace:loaddll:" "$trace" | sed -n 's/.* Loaded L"\(.*\)" at .*/\1/p' |
    sed 's/\\\\/\\/g' | grep -vi "\\\\$(basename "$app")$" || true)
names=$(while IFS= read -r path; do name=${path##*\\} && echo "${name,,}"; done <<<"$loaded")
xs_log "# the program loaded: $(tr '\n' ' ' <<<"$names")"
system32="c:\\windows\\system32\\" winsxs="c:\\windows\\winsxs\\"
from_system_folder() {
    local path rc=0
    while IFS= read -r path; do
        [[ "${path,,}" == "$system32"* || "${path,,}" == "$winsxs"* ]] ||
            { xs_log "# from elsewhere: $path"; rc=1; }
    done <<<"$loaded"
    return "$rc"
}
not_planted=" $KNOWN_DLLS $KNOWN_IMPORTS $WINE_IMPORTS "
not_planted=${not_planted//$'\n'/ }
covered() {
    local name rc=0
    for name in $names; do
        [[ "$not_planted" == *" ${name%.dll} "* ]] ||
            [[ " $PLANTED " == *" $name "* ]] || { xs_log "# loaded but not planted: $name"; rc=1; }
    done
    return "$rc"
}
xs_check "the trace lists the DLLs the program loaded" [ -n "$loaded" ]
xs_check "every DLL it loaded came from the system folder" from_system_folder
xs_check "every DLL it loaded is a system one or planted" covered

rm -f "$marker"
rc=0
# shellcheck disable=SC2086  # the DLLs' names are words
(cd "$downloads" && exec wine ./naive_loader.exe $PLANTED) >"$xs_dir/naive.log" 2>&1 || rc=$?
took_all() {
    local dll
    [ "$rc" = 0 ] && [ -e "$marker" ] || return 1
    for dll in $PLANTED; do
        iconv -f UTF-16LE -t UTF-8 "$marker" | grep -q " took $dll" || { xs_log "# not taken: $dll"; return 1; }
    done
}
xs_check "control: a program that loads them by name takes every planted DLL" took_all
xs_finish
