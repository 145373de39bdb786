#!/usr/bin/env bash
# The scenario table played against the Windows program under wine, each row from a fresh start
# on an X server of its own with openbox, by real X input, read back by the probe from inside the
# prefix (scenarios.py); every row's result is printed, a row marked for win32 with its reason.
# Usage: scenarios_test.sh pZarvel.exe probe.exe scenarios.json uZarvel.ui [WORDS]
# shellcheck source-path=SCRIPTDIR
set -euo pipefail
here=$(dirname "$0")
app=$(realpath "$1")
probe=$(realpath "$2")
# shellcheck source=wine_session.sh
source "$here/wine_session.sh"

ws_start "$probe"
if python3 "$here/scenarios.py" "$app" "$probe" "$3" "$4" "$xs_dir" "${5:-}"; then
    xs_ok "every row played as the table says"
else
    xs_fail "some rows did not play as the table says"
fi
xs_finish
