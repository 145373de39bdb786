#!/usr/bin/env bash
# Runs clang-tidy with the root's .clang-tidy over our sources in a build's compile database and
# fails on any finding in our files, printing each as file:line:column.
#   scripts/tidy.sh [build folder or its compile_commands.json] [folder of the sources to check]
# The default is build/default. The build must have run, so that the generated headers are there.
# A mingw-w64 cross build is read against the mingw-w64 headers. TIDY_JOBS sets the parallelism.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/default}
[ -f "$build" ] && build=$(dirname "$build")
build=$(cd "$build" && pwd)
db=$build/compile_commands.json
if [ ! -f "$db" ]; then
    echo "$db: no compile database; configure and build that folder first" >&2
    exit 2
fi
tidy=$(command -v clang-tidy-14 || command -v clang-tidy)

# Our tracked sources only: moc, uic and rcc output lives in the build folder and is not tracked.
mapfile -t files < <(sed -n 's/^  "file": "\(.*\)",\{0,1\}$/\1/p' "$db" |
    grep -Fx -f <(git -C "$root" ls-files --full-name '*.cpp' '*.c' | sed "s|^|$root/|") |
    grep "^$root/${2:-}" | sort -u)
if [ ${#files[@]} -eq 0 ]; then
    echo "$db lists none of our sources" >&2
    exit 2
fi

# The compiler's own warnings count too (clang's reading of the build's -W options); options only
# GCC knows are passed over.
args=(--quiet -p "$build" "--header-filter=^$root/(src|tests|bench|fuzz)/"
    --extra-arg=-Wno-unknown-warning-option)

# clang has no GCC installation to ask for a cross build: give it the target, the mingw sysroot
# and libstdc++'s folders as the cross compiler reports them.
compiler=$(sed -n 's/^  "command": "\([^ ]*\) .*/\1/p' "$db" | head -n 1)
case $(basename "$compiler") in
*mingw32*)
    machine=$("$compiler" -dumpmachine)
    mapfile -t dirs < <("$compiler" -xc++ -E -v /dev/null 2>&1 >/dev/null |
        sed -n '/^#include <...> search starts here:/,/^End of search list/s/^ //p')
    args+=("--extra-arg-before=--target=$machine")
    for dir in "${dirs[@]}"; do
        dir=$(realpath "$dir")
        case $dir in
        */c++*) args+=("--extra-arg=-isystem$dir") ;;
        */"$machine"/include) args+=("--extra-arg-before=--sysroot=${dir%/include}") ;;
        esac
    done
    ;;
*em++)
    # emscripten's compiler is clang, run with the target and sysroot it reports; the options
    # for its own back end mean nothing to clang-tidy.
    read -r -a flags < <(NODE_PATH=/usr/share/nodejs "$compiler" --cflags)
    skip=0
    for flag in "${flags[@]}"; do
        if [ $skip -gt 0 ]; then skip=$((skip - 1)); continue; fi
        case $flag in
        -mllvm) skip=1 ;;
        -target) args+=("--extra-arg-before=--target=wasm32-unknown-emscripten"); skip=1 ;;
        -Xclang) args+=("--extra-arg-before=-Xclang") ; skip=0 ;;
        -fignore-exceptions | -fno-threadsafe-statics) ;;
        *) args+=("--extra-arg-before=$flag") ;;
        esac
    done
    ;;
esac

logs=$(mktemp -d)
export logs
trap 'rm -rf "$logs"' EXIT
start=$SECONDS
# One log per file, so that parallel runs do not interleave their reports. Exit status 1 means
# findings; anything else (a crash) is noted in the log.
printf '%s\n' "${files[@]}" | xargs -P "${TIDY_JOBS:-$(nproc)}" -I{} sh -c '
    f=$1; shift; log="$logs/$(echo "$f" | tr / _).log"
    "$@" "$f" >"$log" 2>&1 || [ $? -eq 1 ] || echo "$f:1:1: error: clang-tidy ended abnormally" >>"$log"
' _ {} "$tidy" "${args[@]}" || :

# A finding counts when it is in our files; the mingw headers' own declarations (WinMain's
# parameter names) do not. A file that does not compile counts wherever the error is.
cat "$logs"/*.log | grep -v -e ' warnings\{0,1\} generated\.$' -e '^Suppressed [0-9]* warnings' \
    -e ' warnings\{0,1\} treated as errors\{0,1\}$' -e '^Use -header-filter=' || :
mapfile -t findings < <(cat "$logs"/*.log |
    grep -E -e "^$root/[^:]*:[0-9]+:[0-9]+: (warning|error):" -e '\[clang-diagnostic-error' |
    sort -u)
echo "clang-tidy: ${#files[@]} files from $db in $((SECONDS - start)) s"
if [ ${#findings[@]} -gt 0 ]; then
    echo "clang-tidy found ${#findings[@]}:"
    printf '  %s\n' "${findings[@]}"
    exit 1
fi
