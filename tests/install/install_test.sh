#!/usr/bin/env bash
# The install tree as a desktop sees it: installs the build into a temporary prefix, checks that
# exactly the expected files arrive, validates the desktop entry and the AppStream metainfo, and
# starts the installed program to match its window class against the entry's StartupWMClass.
# Usage: install_test.sh PATH-TO-cmake BUILD-DIR
# shellcheck disable=SC2317  # checks are called through xs_check
set -euo pipefail
cmake=$1
build=$2
# shellcheck source=../blackbox/xsession.sh
source "$(dirname "$0")/../blackbox/xsession.sh"

APP_ID=org.example.zarvel
CAPTION="Zarvel (V1.0)"
prefix=$xs_dir/prefix
desktop=$prefix/share/applications/$APP_ID.desktop
metainfo=$prefix/share/metainfo/$APP_ID.metainfo.xml
hicolor=share/icons/hicolor

"$cmake" --install "$build" --prefix "$prefix" >"$xs_dir/install.log" 2>&1 ||
    xs_die "cmake --install failed"

# Anything more would land in the package too.
expected_files() {
    printf '%s\n' bin/pZarvel "share/applications/$APP_ID.desktop" \
        "share/metainfo/$APP_ID.metainfo.xml" "$hicolor/scalable/apps/zarvel.svg" \
        share/doc/zarvel/copyright
    for size in 32 48 64 128; do echo "$hicolor/${size}x$size/apps/zarvel.png"; done
}
exactly_the_expected_files() {
    diff <(expected_files | sort) <(cd "$prefix" && find . -type f -printf '%P\n' | sort)
}
xs_check "the prefix holds the program, desktop entry, metainfo, icons and licence, nothing else" \
    exactly_the_expected_files

icons_have_their_sizes() {
    local size actual ok=0
    for size in 32 48 64 128; do
        actual=$(identify -format '%wx%h' "$prefix/$hicolor/${size}x$size/apps/zarvel.png")
        [ "$actual" = "${size}x$size" ] || { xs_log "# ${size}x$size icon is $actual"; ok=1; }
    done
    grep -q '<svg' "$prefix/$hicolor/scalable/apps/zarvel.svg" || ok=1
    return "$ok"
}
xs_check "each hicolor icon has the size of its directory" icons_have_their_sizes

# Silent on success: a warning or a hint is a fault of ours as well.
validator_silent() {
    local out
    out=$("$@" 2>&1) || { xs_log "$out"; return 1; }
    [ -z "$out" ] || { xs_log "$out"; return 1; }
}
xs_check "desktop-file-validate accepts the desktop entry" validator_silent \
    desktop-file-validate "$desktop"
xs_check "appstreamcli validate accepts the metainfo" appstreamcli validate --no-net --pedantic \
    --explain "$metainfo"
# validate-tree also checks the metainfo against the desktop entry it launches.
xs_check "appstreamcli validate-tree accepts the install tree" appstreamcli validate-tree \
    --no-net --explain "$prefix"

entry() { sed -n "s/^$1=//p" "$desktop"; }

xs_check "Exec names the installed program" test -x "$prefix/bin/$(entry Exec)"
xs_check "Icon names the installed icon" test -f "$prefix/$hicolor/scalable/apps/$(entry Icon).svg"
xs_check "Categories is Education" test "$(entry Categories)" = "Education;"
licences_named() {
    grep -q '<project_license>MIT</project_license>' "$metainfo" &&
        grep -q '<metadata_license>CC0-1.0</metadata_license>' "$metainfo" &&
        grep -q '^MIT License' "$prefix/share/doc/zarvel/copyright"
}
xs_check "the metainfo names MIT for the program and CC0-1.0 for itself; the licence is installed" \
    licences_named

# The installed program, not the build tree's: the class comes from the name it is installed as.
xs_start_x
xs_start_app "$prefix/bin/pZarvel"
win=$(xs_wait_window "$CAPTION") || xs_die "the installed program showed no window '$CAPTION'"
xs_ok "the installed program starts and shows its window '$CAPTION'"

wm_class() { xprop -id "$win" WM_CLASS | sed -n 's/^WM_CLASS[^=]*= *"[^"]*", *"\([^"]*\)"$/\1/p'; }
class=$(wm_class)
xs_log "# WM_CLASS class '$class', StartupWMClass '$(entry StartupWMClass)'"
xs_check "the window class is pzarvel, from the application title" test "$class" = pzarvel
xs_check "StartupWMClass matches the window class" test "$(entry StartupWMClass)" = "$class"

xs_finish
