#!/usr/bin/env bash
# The Windows packages: the portable zip holds the executable and the licence; the installer,
# run silently (/S) under wine, installs per machine under Program Files with a Start-menu entry
# and an uninstaller, registered with the size the Apps list shows; the installed program starts
# from there and ends with exit code 0; the uninstaller, silent too, takes all of it away again,
# in the registry too, but leaves the keys of another program of the same publisher alone.
# Usage: installer_test.sh CPACK BUILD-DIR probe.exe
# shellcheck disable=SC2317  # checks are called through xs_check and xs_poll
# shellcheck source-path=SCRIPTDIR
set -euo pipefail
cpack=$1
build=$(realpath "$2")
probe=$(realpath "$3")
# shellcheck source=wine_session.sh
source "$(dirname "$0")/wine_session.sh"

CAPTION="Zarvel (V1.0)"
UNINSTALL_KEY='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Zarvel'
VENDOR_KEY='HKLM\Software\the Zarvel developers'

"$cpack" --config "$build/CPackConfig.cmake" -B "$xs_dir/package" >"$xs_dir/cpack.log" 2>&1 ||
    xs_die "cpack failed: $(tail -n 5 "$xs_dir/cpack.log")"
setup=$(find "$xs_dir/package" -maxdepth 1 -name '*.exe')
zip=$(find "$xs_dir/package" -maxdepth 1 -name '*.zip')
if [ ! -f "$setup" ] || [ ! -f "$zip" ]; then xs_die "cpack made no installer and zip"; fi
xs_log "# $(basename "$setup"): $(stat -c %s "$setup") bytes; $(basename "$zip"): $(stat -c %s "$zip") bytes"

zip_entries() { unzip -Z1 "$zip" | sed 's|^[^/]*/||' | sort | tr '\n' ' '; }
xs_check "the zip holds the executable and the licence ($(zip_entries))" \
    [ "$(zip_entries)" = "LICENSE.txt pZarvel.exe " ]
is_64_bit() { file "$setup" | grep -q 'PE32+'; }
xs_check "the installer is a 64-bit program" is_64_bit

ws_start "$probe"
c_drive=$WINEPREFIX/drive_c
dir="$c_drive/Program Files/Zarvel"
shortcut="$c_drive/ProgramData/Microsoft/Windows/Start Menu/Programs/Zarvel/Zarvel.lnk"

# Installers and uninstallers hand work on to other processes; waiting for the prefix's server
# to go waits for all of them.
run_silently() {
    local rc=0
    wine "$@" /S >>"$xs_dir/setup.log" 2>&1 || rc=$?
    WINEPREFIX=$WINEPREFIX wineserver -w
    return "$rc"
}
registered() { wine reg query "$UNINSTALL_KEY" /v UninstallString >"$xs_dir/reg.log" 2>&1; }
# Every key of the machine's and the user's registry, as the prefix's server saved them when it
# ended (a key with neither values nor subkeys is saved too: an empty key left behind shows).
registry_keys() {
    cat "$WINEPREFIX/system.reg" "$WINEPREFIX/user.reg" | sed -n 's/^\[\(.*\)\] [0-9]*$/\1/p' | sort
}
# The registry holds what it held before the installer ran; what differs goes to the log.
registry_as_before() {
    registry_keys >"$xs_dir/keys-after.txt"
    diff "$xs_dir/keys-before.txt" "$xs_dir/keys-after.txt" | sed -n 's/^[<>] /# registry: &/p'
    cmp -s "$xs_dir/keys-before.txt" "$xs_dir/keys-after.txt"
}

# The first wine process starts the prefix's desktop and services, which write keys of their own.
registered || true
WINEPREFIX=$WINEPREFIX wineserver -w
registry_keys >"$xs_dir/keys-before.txt"

xs_check "the installer runs silently with exit code 0" run_silently "$setup"
xs_check "pZarvel.exe is under Program Files" [ -f "$dir/pZarvel.exe" ]
xs_check "the uninstaller is beside it" [ -f "$dir/Uninstall.exe" ]
xs_check "the licence is beside it" [ -f "$dir/LICENSE.txt" ]
xs_check "the Start menu, for all users, has an entry Zarvel" [ -f "$shortcut" ]
# A shortcut holds its target's path, as 8-bit text and as UTF-16.
points_to_program() { tr -d '\0' <"$shortcut" | grep -aqi 'Program Files.Zarvel.pZarvel\.exe'; }
xs_check "the entry starts the installed program" points_to_program
xs_check "the uninstaller is registered with Windows" registered
# Windows takes the size in KiB; the files' own sizes, rounded down one by one or all together.
size_registered() {
    local size total files
    size=$(wine reg query "$UNINSTALL_KEY" /v EstimatedSize 2>/dev/null |
        awk '$1 == "EstimatedSize" && $2 == "REG_DWORD" { print $3 }' | tr -d '\r')
    total=$(find "$dir" -type f -printf '%s\n' | awk '{ s += $1 } END { print int(s / 1024) }')
    files=$(find "$dir" -type f | wc -l)
    xs_log "# EstimatedSize: ${size:-none}, the installed files: $total KiB"
    [ -n "$size" ] && (($(printf '%d' "$size") >= total - files && $(printf '%d' "$size") <= total))
}
xs_check "its entry gives the installed size (EstimatedSize)" size_registered

# Started by its Windows path, from another working folder.
(cd "$c_drive" && exec wine 'C:\Program Files\Zarvel\pZarvel.exe') \
    >"$xs_dir/app-out.log" 2>"$xs_dir/app-err.log" &
xs_app_pid=$!
if main=$(xs_wait_window "$CAPTION" 20); then
    xs_ok "the installed program opens its window"
    number_field_holds_0() { ws_probe "$CAPTION" | grep -q $'\tkey=Edit1\t.*\ttext=0\t'; }
    xs_check "its number field holds 0" xs_poll 5 number_field_holds_0
    xs_keys "$main" alt+s || true
fi
xs_wait_exit 10
xs_check "the installed program ends with exit code 0 (was $xs_exit_code)" [ "$xs_exit_code" = 0 ]

xs_check "the uninstaller runs silently with exit code 0" run_silently 'C:\Program Files\Zarvel\Uninstall.exe'
# The uninstaller runs from a copy of itself, which removes the original only once it ends.
gone() { [ ! -e "$dir" ] && [ ! -e "$(dirname "$shortcut")" ]; }
xs_check "the program, its folder and the Start-menu entry are gone" xs_poll 10 gone
xs_check "the uninstaller is no longer registered" eval '! registered'
xs_check "the registry holds no key of the installer's (none added, none left empty)" \
    registry_as_before

# Another program of the same publisher keeps its key, and with it the publisher's.
other="$VENDOR_KEY\\Another program"
wine reg add "$other" /v Setting /d kept /f >>"$xs_dir/setup.log" 2>&1
run_silently "$setup" || xs_fail "the installer, a second time, ended with an error"
run_silently 'C:\Program Files\Zarvel\Uninstall.exe' || xs_fail "the uninstaller, a second time, ended with an error"
xs_poll 10 gone || xs_fail "the second uninstall left the program behind"
other_kept() { wine reg query "$other" /v Setting 2>/dev/null | grep -q kept; }
xs_check "the uninstaller leaves another program's key of the publisher alone" other_kept
xs_finish
