#!/usr/bin/env bash
# The prefix that the Windows tests of one test run share as their template: made once at the
# start of the run, copied by each test that needs a private one, removed at the end.
# Usage: wine_prefix.sh create DIR | remove DIR
set -euo pipefail
# shellcheck source=wine_env.sh
source "$(dirname "$0")/wine_env.sh"
dir=$2
wine_isolate "$dir.run"
case $1 in
create)
    wine_stop_prefix "$dir"
    rm -rf "$dir"
    wine_make_prefix "$dir"
    wine_stop_prefix "$dir"
    rm -rf "$dir.run"
    ;;
remove)
    wine_stop_prefix "$dir"
    rm -rf "$dir" "$dir.run"
    ;;
*)
    echo "usage: $0 create|remove DIR" >&2
    exit 2
    ;;
esac
