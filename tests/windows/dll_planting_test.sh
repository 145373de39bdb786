#!/usr/bin/env bash
# The program run from a downloads folder that holds a planted uxtheme.dll loads no DLL from
# that folder. The planted DLL leaves a marker when loaded; it gets the load order that Windows
# gives a DLL outside the KnownDLLs (native first), since with wine's default order wine's own
# would always be taken and the test could not fail. The control: a program that loads the DLL
# by name, carelessly, takes the planted one. Also: the executable imports only KnownDLLs and is
# linked with ASLR (high entropy) and DEP.
# Usage: dll_planting_test.sh pZarvel.exe probe.exe uxtheme.dll naive_loader.exe OBJDUMP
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
KNOWN_DLLS=" advapi32 comdlg32 gdi32 gdiplus imm32 kernel32 msvcrt ole32 oleaut32 rpcrt4 sechost
 setupapi shcore shell32 shlwapi user32 ws2_32 "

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
cp "$app" "$planted" "$naive" "$downloads/"
marker=$downloads/planted-dll-loaded.txt
export WINEDLLOVERRIDES="$WINE_OVERRIDES;uxtheme=n,b"

ws_start "$probe"
# Started as from a file manager: the working folder is the program's own.
(cd "$downloads" && exec wine "./$(basename "$app")") >"$xs_dir/app-out.log" 2>"$xs_dir/app-err.log" &
xs_app_pid=$!
main=$(xs_wait_window "$CAPTION" 20) || xs_die "no window captioned '$CAPTION' within 20 s"
xs_ok "the program runs beside the planted DLL"

# The dialogs may load what the main window does not.
xs_keys "$main" alt+i || xs_die "could not press Alt+I"
box=$(xs_wait_window Informationen 10) || xs_die "no information box"
xs_keys "$box" Return
xs_poll 5 xs_window_gone Informationen || xs_die "the information box stayed"
xs_keys "$main" alt+s
xs_wait_exit 10
xs_check "ends with exit code 0 (was $xs_exit_code)" [ "$xs_exit_code" = 0 ]
marker_absent() { [ ! -e "$marker" ]; }
xs_check "the planted DLL was not loaded" marker_absent
[ -e "$marker" ] && xs_log "# loaded by: $(iconv -f UTF-16LE -t UTF-8 "$marker" | tr -d '\r')"

rc=0
(cd "$downloads" && exec wine ./naive_loader.exe) >"$xs_dir/naive.log" 2>&1 || rc=$?
marker_present() { [ "$rc" = 0 ] && [ -e "$marker" ]; }
xs_check "control: a program that loads uxtheme.dll by name takes the planted one" marker_present
xs_finish
