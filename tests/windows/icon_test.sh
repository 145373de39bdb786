#!/usr/bin/env bash
# The exe's icon, as Explorer, shortcuts and the Apps list take it: the first icon group in the
# resource directory is MAINICON, and it is the only one; the button pictures are bitmaps, one for
# every size the scales take.
# Usage: icon_test.sh pZarvel.exe OBJDUMP
set -euo pipefail
app=$1
objdump=$2

# The resource directory as "TYPE NAME" lines in its own order (types by number, in hex).
resources=$("$objdump" -p "$app" | awk '
    /^The \.rsrc Resource Directory section/ { inside = 1; next }
    !inside { next }
    /^[0-9a-f]+   Entry: ID: 0x/ { type = $4; sub(/,$/, "", type) }
    /^[0-9a-f]+     Entry: name: / { name = $0; sub(/.*\]: /, "", name); sub(/, Value.*/, "", name)
                                     print type, name }
    /^[0-9a-f]+     Entry: ID: / { id = $4; sub(/,$/, "", id); print type, "#" id }')
failed=0
check() {
    local what=$1
    shift
    if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failed=1; fi
}

groups=$(awk '$1 == "0x00000e" { print $2 }' <<<"$resources")
check "the first icon group is MAINICON (icon groups: $(tr "\n" " " <<<"$groups"))" \
    [ "$(head -n1 <<<"$groups")" = MAINICON ]
check "  and the only one" [ "$(wc -l <<<"$groups")" = 1 ]
expected=$(for name in BKCLOSE BKHELP BKOK BKRETRY; do
    for size in 18 23 27 32 36; do echo "${name}_$size"; done
done)
bitmaps=$(awk '$1 == "0x000002" { print $2 }' <<<"$resources" | sort)
check "every button picture at every size as a bitmap" [ "$bitmaps" = "$expected" ]
exit "$failed"
