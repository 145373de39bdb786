# Reads a callgrind output file and prints each function's self cost (its first event, Ir) as
# "COST<TAB>OBJECT<TAB>FUNCTION", OBJECT being the file name of the ELF object.
# Callgrind names an object or function once as "(id) name" and by "(id)" alone after that;
# the cost line after "calls=" is the callee's inclusive cost and is not the caller's own.

function named(entry, table,    id, rest) {
    if (!match(entry, /^\([0-9]+\)/))
        return entry
    id = substr(entry, 1, RLENGTH)
    rest = substr(entry, RLENGTH + 2)
    if (rest != "")
        table[id] = rest
    return table[id]
}

/^ob=/ { object = named(substr($0, 4), objects); next }
/^cob=/ { named(substr($0, 5), objects); next }
/^fn=/ { func = named(substr($0, 4), functions); next }
/^cfn=/ { named(substr($0, 5), functions); next }
/^calls=/ { callee_cost = 1; next }
/^[0-9+*-]/ {
    if (callee_cost) {
        callee_cost = 0
        next
    }
    n = split(object, path, "/")
    cost[path[n] "\t" func] += $2
    next
}

END {
    for (key in cost)
        printf "%d\t%s\n", cost[key], key
}
