#!/usr/bin/env bash
# Fails when the project's own files include each other in a circle: a.h includes b.h, which
# (directly or through others) includes a.h again. Prints every circle it finds, one a line.
# Fails too on an include that goes up or sideways against the layer order, each layer a
# library that links only those below it:
#   platform <- framework <- progress <- gameplay, services <- screens <- content <- app
# (gameplay and services stand side by side: neither includes the other). tests/, bench/,
# fuzz/ and tools/ stand above every layer. Screens never include the level controller's
# header: they ask the level through gameplay/LevelCommands.h.
# A quoted include is looked up beside the including file, then from the repository root, then
# from tests/ (the test programs' include folder); includes of anything else are left out.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
mapfile -t files < <(git ls-files -co --exclude-standard -- '*.h' '*.hpp' '*.cpp' '*.inc' |
  while read -r f; do [[ -f $f && $f != build/* ]] && echo "$f"; done)
if ((${#files[@]} == 0)); then
  echo "check-includes: no source files found" >&2
  exit 1
fi

printf '%s\n' "${files[@]}" | awk -v count="${#files[@]}" '
# "a/./b/../c.h" -> "a/c.h"; empty when it climbs out of the repository.
function normal(p,   n, parts, out, k, i) {
    n = split(p, parts, "/")
    k = 0
    for (i = 1; i <= n; i++) {
        if (parts[i] == "" || parts[i] == ".") continue
        if (parts[i] == "..") { if (k == 0) return ""; k--; continue }
        out[++k] = parts[i]
    }
    p = ""
    for (i = 1; i <= k; i++) p = p (i > 1 ? "/" : "") out[i]
    return p
}
# The layers a file of each layer may include.
function layers(   n, i, names, below) {
    n = split("platform framework progress gameplay services screens content app", names, " ")
    below["platform"] = ""
    below["framework"] = "platform"
    below["progress"] = "platform framework"
    below["gameplay"] = "platform framework progress"
    below["services"] = "platform framework progress"
    below["screens"] = "platform framework progress gameplay services"
    below["content"] = below["screens"] " screens"
    below["app"] = below["content"] " content"
    for (i = 1; i <= n; i++) {
        layer[names[i]] = 1
        allowed[names[i], names[i]] = 1
        split(below[names[i]], b, " ")
        for (k in b) allowed[names[i], b[k]] = 1
    }
}
function top(p) { return p ~ /\// ? substr(p, 1, index(p, "/") - 1) : "" }
function dir(p) { return p ~ /\// ? substr(p, 1, match(p, /\/[^\/]*$/) - 1) : "" }
function resolve(from, inc,   c) {
    c = normal(dir(from) "/" inc); if (c in known) return c
    c = normal(inc);               if (c in known) return c
    c = normal("tests/" inc);      if (c in known) return c
    return ""
}
# Depth-first walk; a file met again while it is still on the path closes a circle.
function visit(f,   i, t, k, line) {
    state[f] = 1
    path[++depth] = f
    for (i = 1; i <= nout[f]; i++) {
        t = out[f, i]
        if (state[t] == 1) {
            line = ""
            for (k = depth; k >= 1 && path[k] != t; k--) ;
            for (; k <= depth; k++) line = line path[k] " -> "
            print line t
            circles++
        } else if (state[t] == 0)
            visit(t)
    }
    depth--
    state[f] = 2
}
NR <= count { known[$0] = 1; order[NR] = $0; next }
END {
    layers()
    wrong = 0
    for (n = 1; n <= count; n++) {
        f = order[n]
        while ((getline line < f) > 0) {
            if (line !~ /^[ \t]*#[ \t]*include[ \t]*"/) continue
            sub(/^[^"]*"/, "", line)
            sub(/".*$/, "", line)
            t = resolve(f, line)
            if (t != "" && !((f, t) in seen)) {
                seen[f, t] = 1
                out[f, ++nout[f]] = t
                if ((top(f) in layer) && (top(t) in layer) && !((top(f), top(t)) in allowed)) {
                    print f " includes " t ": " top(f) " may not include " top(t)
                    wrong++
                }
                if (top(f) == "screens" && t == "gameplay/LevelController.h") {
                    print f " includes " t ": screens ask the level through gameplay/LevelCommands.h"
                    wrong++
                }
            }
        }
        close(f)
    }
    if (wrong > 0) {
        fflush()
        print "check-includes: " wrong " include(s) against the layer order (above)" > "/dev/stderr"
        exit 1
    }
    circles = 0
    for (n = 1; n <= count; n++)
        if (state[order[n]] == 0) visit(order[n])
    if (circles > 0) {
        print "check-includes: " circles " include circle(s) between project files (above)" > "/dev/stderr"
        exit 1
    }
    print "check-includes: no include circle and none against the layer order among " count " files"
}'
