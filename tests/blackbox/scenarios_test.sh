#!/usr/bin/env bash
# The scenario table played on the built program with real X input: Xvfb, openbox, the keys by
# their key codes on each row's keyboard layout, Qt's own composing of dead keys; the state read
# over AT-SPI. Usage: scenarios_test.sh PATH-TO-pZarvel TABLE DESIGN [ROW-NAME...]
# shellcheck source-path=SCRIPTDIR
set -euo pipefail
app=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=a11y_session.sh
source "$here/a11y_session.sh"

xs_start_x
xs_start_wm
a11y_start_bus
unset QT_IM_MODULE

if TMPDIR=$xs_dir /usr/bin/python3 "$here/scenarios_player.py" "$app" "${@:2}"; then
    xs_ok "every row played as the table expects"
else
    xs_fail "rows played otherwise than the table expects"
fi
xs_finish
