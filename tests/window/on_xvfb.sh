#!/usr/bin/env bash
# Runs a window test on the X11 platform against an X server of its own (Xvfb), for what the
# offscreen platform cannot show: the X window's geometry and icons, a scale factor on a real
# screen. Usage: on_xvfb.sh TEST-PROGRAM [ARGUMENTS...]
set -uo pipefail
# shellcheck source=../blackbox/xsession.sh
source "$(dirname "$0")/../blackbox/xsession.sh"
xs_start_x
"$@"
