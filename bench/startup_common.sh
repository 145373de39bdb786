# The part the start-up benchmarks share (bench/startup.sh, bench/windows/startup.sh), sourced by
# both: measuring, alternating and the medians. The sourcing script sets work (the folder the
# figures go to), probe (bench/firstpaint, built), probe_options (its options) and the functions
# run_app and run_reference [NAME], each one measured start of its program whose figures go to
# $work/NAME (default app and reference).
#
# shellcheck shell=bash disable=SC2154  # work, probe and probe_options come from the sourcing script

# run NAME KEY PROGRAM...: one measured start; its figures go to $work/NAME.
run() {
    local name=$1 key=$2
    shift 2
    if ! "$probe" "${probe_options[@]}" -t 60 "$key" "$@" >>"$work/$name" 2>"$work/probe.log"; then
        echo "Measuring $* failed:" >&2
        cat "$work/probe.log" >&2
        exit 1
    fi
}

# alternate WARMUPS RUNS: the runs alternate between the two programs, and which starts first
# alternates too, so that drift in the machine's load hits both alike.
alternate() {
    local i
    for _ in $(seq "$1"); do
        run_app warmup
        run_reference warmup
    done
    for i in $(seq "$2"); do
        if ((i % 2)); then
            run_app
            run_reference
        else
            run_reference
            run_app
        fi
    done
}

# values FILE FIELD: the field's values, one a line, sorted.
values() { grep -o "$2=[0-9.]*" "$work/$1" | cut -d= -f2 | sort -g; }
# quantile FILE FIELD Q: linear interpolation between the nearest ranks.
quantile() {
    values "$1" "$2" | awk -v q="$3" '{ v[NR] = $1 }
        END { p = 1 + (NR - 1) * q; i = int(p); f = p - i
              printf "%.3f", (i < NR) ? v[i] + f * (v[i + 1] - v[i]) : v[i] }'
}
median() { quantile "$1" "$2" 0.5; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }
verdict() { awk -v r="$1" -v g="$2" 'BEGIN { print (r <= g) ? "met" : "MISSED" }'; }
spread() { printf '%.1f-%.1f' "$(quantile "$1" "$2" 0.25)" "$(quantile "$1" "$2" 0.75)"; }
scaled() { awk -v v="$1" -v s="$2" 'BEGIN { print v / s }'; }

# heading APP: the table's column heads, APP being the program's name.
heading() { printf '%-24s %13s %13s  %6s   %s\n' "" "$1" "reference" "ratio" "goal"; }

row() { # LABEL FIELD UNIT SCALE [GOAL]
    local label=$1 field=$2 unit=$3 scale=$4 goal=${5:-} a b r
    a=$(median app "$field")
    b=$(median reference "$field")
    r=$(ratio "$a" "$b")
    printf '%-24s %9.1f %-3s %9.1f %-3s  %6s' "$label" "$(scaled "$a" "$scale")" "$unit" \
        "$(scaled "$b" "$scale")" "$unit" "$r"
    [ -z "$goal" ] || printf '   <= %-4s %s' "$goal" "$(verdict "$r" "$goal")"
    printf '\n'
}
