#!/usr/bin/env bash
# Checks that includes point one way through the source folders:
#
#   gui/  ->  plugin/  ->  engine (synth/ fx/ arp/ chords/ presets/)  ->  core/  ->  platform/
#
# - platform/ includes only platform/; core/ only core/ and platform/.
# - An engine folder includes itself, core/ and platform/, never plugin/ or gui/. Sideways it may
#   include only the engine's shared building blocks, synth/filters/ and synth/modulation/ (filter
#   models, the all-pass chain, tempo sync, envelopes); these include only each other, core/ and
#   platform/, so the engine folders never include each other in a cycle (checked as well).
# - plugin/ includes anything below it; of plugin/ only the file that defines createEditor
#   includes gui/. gui/ includes anything.
# Tests, tools and benchmarks sit on top of everything and are not checked.
# Usage: tools/check_includes.sh [root]; exit status 1 lists every include against the rules.
set -euo pipefail

root="$(cd "${1:-$(dirname "${BASH_SOURCE[0]}")/..}" && pwd)"
cd "$root"

folders=(platform core synth fx arp chords presets plugin gui)
present=()
for f in "${folders[@]}"; do [ -d "$f" ] && present+=("$f"); done

mapfile -t files < <(find "${present[@]}" -type f \( -name '*.h' -o -name '*.cpp' \) | sort)
[ ${#files[@]} -eq 0 ] && exit 0
editorFiles="$(grep -l "createEditor" "${files[@]}" | tr '\n' ' ' || true)"

{
    printf 'FILE\t%s\n' "${files[@]}"
    grep -HE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "${files[@]}" || true
} | awk -v editorFiles="$editorFiles" '
function top(path) { sub(/\/.*/, "", path); return path }
function unit(path) {
    if (path ~ /^synth\/(filters|modulation)\//) { split(path, p, "/"); return p[1] "/" p[2] }
    return top(path)
}
function isEngine(u) { return top(u) ~ /^(synth|fx|arp|chords|presets)$/ }
function isShared(u) { return u == "synth/filters" || u == "synth/modulation" }
function normalise(path,    n, parts, out, i, k) {
    n = split(path, parts, "/"); k = 0
    for (i = 1; i <= n; ++i) {
        if (parts[i] == "." || parts[i] == "") continue
        if (parts[i] == ".." && k > 0) { --k; continue }
        out[++k] = parts[i]
    }
    path = out[1]
    for (i = 2; i <= k; ++i) path = path "/" out[i]
    return path
}
function allowed(file, a, b) {
    if (a == b) return 1
    if (a == "platform") return 0
    if (a == "core") return b == "platform"
    if (a == "plugin") return b != "gui" || index(" " editorFiles " ", " " file " ") > 0
    if (a == "gui") return 1
    return b == "core" || b == "platform" || isShared(b)
}
function visit(u,    i, n, targets, v) {
    colour[u] = "grey"
    n = split(edges[u], targets, " ")
    for (i = 1; i <= n; ++i) {
        v = targets[i]
        if (colour[v] == "grey") { print "include cycle through " u " and " v > "/dev/stderr"; ++failures }
        else if (colour[v] == "") visit(v)
    }
    colour[u] = "black"
}
BEGIN { FS = "\t" }
$1 == "FILE" { known[$2] = 1; next }
{
    file = $0; sub(/:.*/, "", file)
    name = $0; sub(/^[^"]*"/, "", name); sub(/".*/, "", name)
    if (name ~ /^(platform|core|synth|fx|arp|chords|presets|plugin|gui)\//) target = name
    else {
        dir = file; sub(/\/[^\/]*$/, "", dir)
        target = normalise(dir "/" name)
        if (!(target in known)) next
    }
    a = unit(file); b = unit(target)
    if (!allowed(file, a, b)) { print file " includes " name > "/dev/stderr"; ++failures }
    if (a != b && isEngine(a) && isEngine(b) && index(" " edges[a] " ", " " b " ") == 0) edges[a] = edges[a] " " b
}
END {
    for (u in edges) if (colour[u] == "") visit(u)
    if (failures > 0) {
        print failures " include(s) against the folder rules (see tools/check_includes.sh)" > "/dev/stderr"
        exit 1
    }
    print "includes follow the folder rules"
}'
