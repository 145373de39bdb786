#!/usr/bin/env bash
# What Orca says of the page in a headed browser under Xvfb, with real X input: the session (X,
# a window manager, the test's own user, its D-Bus session and accessibility bus, Orca) is set up
# here; screen_reader.mjs plays the job and reads Orca's speech from its debug file.
# Usage: screen_reader_test.sh chromium|firefox SITE-DIR
# shellcheck source-path=SCRIPTDIR
set -euo pipefail
browser=$1
site=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../blackbox/a11y_session.sh
source "$here/../blackbox/a11y_session.sh"

# Firefox ESR 140 (Debian's without its security updates) leaves Orca in browse mode in the page,
# where typed digits are Orca's commands; 153 does not. An older one is marked, not played.
if [ "$browser" = firefox ]; then
    firefox_major=$(firefox-esr --version | sed -n 's/^Mozilla Firefox \([0-9]*\).*/\1/p')
    if [ "${firefox_major:-0}" -lt 153 ]; then
        echo "mark - Orca with firefox: Firefox ESR $firefox_major keeps Orca in browse mode in a page; 153 and later are played"
        echo "0 passed, 0 failed"
        exit 0
    fi
fi

orca_log="$xs_dir/orca-debug.log"
orca_is_on() { grep -qF "SPEECH OUTPUT: 'Screen reader on.'" "$orca_log"; }

xs_start_x
xs_start_wm
a11y_own_user
a11y_start_bus
a11y_start_orca "$orca_log"
xs_poll 20 orca_is_on || xs_die "Orca did not start"

# Firefox exposes its accessibility tree only when told that a desktop's assistive technology
# runs; Chromium, with --force-renderer-accessibility (screen_reader.mjs).
if GNOME_ACCESSIBILITY=1 "${a11y_as[@]}" "${ZARVEL_NODE:-node}" "$here/screen_reader.mjs" \
    "$browser" "$site" "$orca_log"; then
    xs_ok "Orca with $browser"
else
    xs_fail "Orca with $browser"
fi
xs_finish
