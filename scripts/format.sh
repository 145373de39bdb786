#!/usr/bin/env bash
# Formats every C and C++ source and header in the repository with the root's .clang-format.
#   scripts/format.sh           reformats the files in place
#   scripts/format.sh --check   changes nothing and fails with file:line on every slip
set -euo pipefail
cd "$(dirname "$0")/.."
format=$(command -v clang-format-14 || command -v clang-format)
mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.c')
case ${1:-} in
--check) exec "$format" --dry-run -Werror "${files[@]}" ;;
"") exec "$format" -i "${files[@]}" ;;
*)
    echo "usage: $0 [--check]" >&2
    exit 2
    ;;
esac
