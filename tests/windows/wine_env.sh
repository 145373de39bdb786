# Sourced by everything that runs our Windows programs under wine: the settings that make wine
# quiet, prompt-free and honest about crashes, and the making of a private prefix.
#
# shellcheck shell=bash

# No Mono or Gecko installer prompts; winedbg disabled, so a crash ends the process at once with
# a non-zero exit code instead of opening a dialog and hanging (ShowCrashDialog=0 would exit 0);
# no menu entries or file types written to the desktop's settings. Entries are separated by ";"
# (with "," winedbg still opens its dialog).
WINE_OVERRIDES="mscoree,mshtml=;winedbg.exe=d;winemenubuilder.exe=d"
export WINEDEBUG=-all WINEDLLOVERRIDES=$WINE_OVERRIDES WINEARCH=win64
unset WINESERVER WINELOADER

# wine_isolate DIR: HOME and the temporary folder (where the wineserver keeps its socket) in DIR,
# so nothing of ours lands in the user's home or is left in the shared temporary folder.
wine_isolate() {
    export HOME=$1/home TMPDIR=$1/tmp
    mkdir -p "$HOME" "$TMPDIR"
}

# wine_make_prefix DIR: a fresh prefix in DIR, with the fonts that Debian's wine leaves out of it
# (Tahoma, and the symbols of the title-bar buttons).
wine_make_prefix() {
    local dir=$1
    mkdir -p "$(dirname "$dir")"
    WINEPREFIX=$dir wineboot -i >"$dir.boot.log" 2>&1 || { cat "$dir.boot.log" >&2; return 1; }
    WINEPREFIX=$dir wineserver -w
    cp /usr/share/wine/fonts/*.ttf "$dir/drive_c/windows/Fonts/"
    rm -f "$dir.boot.log"
}

# wine_copy_prefix TEMPLATE DIR: a private copy of a prefix made before (much quicker than a new
# one); makes a new one when there is no template. Nine tenths of a prefix are wine's DLLs in
# system32, which nothing writes to: those are hard links to the template's, the rest is copied.
wine_copy_prefix() {
    local template=$1 dir=$2 dlls=drive_c/windows/system32
    if [ -n "$template" ] && [ -f "$template/system.reg" ]; then
        mkdir -p "$dir"
        tar -C "$template" --exclude="./$dlls" -cf - . | tar -C "$dir" -xf -
        cp -al "$template/$dlls" "$dir/$dlls"
    else
        wine_make_prefix "$dir"
    fi
}

# wine_stop_prefix DIR: ends every process of the prefix and waits for its wineserver to go.
wine_stop_prefix() {
    [ -d "$1" ] || return 0
    WINEPREFIX=$1 wineserver -k 2>/dev/null || true
    WINEPREFIX=$1 wineserver -w 2>/dev/null || true
}
