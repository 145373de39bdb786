#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default
if [ ! -x build/default/src/pZarvel ]; then
    echo "Built the rules and their tests; the window program is not there yet."
    exit 0
fi
exec build/default/src/pZarvel
