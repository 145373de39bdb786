#!/usr/bin/env bash
# The Win32 peers' contract test (peers_test.cpp) under wine, on an X server of its own with
# openbox: the form's window is shown and takes the focus as on a desktop.
# Usage: peers_test.sh peers_test.exe
# shellcheck source-path=SCRIPTDIR
set -euo pipefail
tests=$(realpath "$1")
# shellcheck source=wine_session.sh
source "$(dirname "$0")/wine_session.sh"

ws_start ""
if wine "$tests" >"$xs_dir/peers_test.log" 2>&1; then
    xs_ok "the peers keep their contract"
else
    xs_fail "the peers break their contract"
fi
tr -d '\r' <"$xs_dir/peers_test.log"
xs_finish
