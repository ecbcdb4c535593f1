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
# - plugin/ includes anything below it; of plugin/ only the editor's creation,
#   plugin/RyxAudioProcessorEditorLink.cpp, includes gui/. gui/ includes anything.
# Every C++ source and header is read (.h .hpp .hh .inl .ipp .cpp .cc .cxx), quoted and
# angle-bracket includes alike. An include is resolved as the compiler would: beside the including
# file first (a quoted one), then from the repository root; "..", "." and repeated slashes are
# folded away before the folder is known.
# Tests, tools and benchmarks sit on top of everything and are not checked.
# Usage: tools/check_includes.sh [root]; exit status 1 lists every include against the rules.
set -euo pipefail

root="$(cd "${1:-$(dirname "${BASH_SOURCE[0]}")/..}" && pwd)"
cd "$root"

folders=(platform core synth fx arp chords presets plugin gui)
present=()
for f in "${folders[@]}"; do [ -d "$f" ] && present+=("$f"); done
[ ${#present[@]} -eq 0 ] && exit 0

mapfile -t files < <(find "${present[@]}" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.hh' -o -name '*.inl' \
    -o -name '*.ipp' -o -name '*.cpp' -o -name '*.cc' -o -name '*.cxx' \) | sort)
[ ${#files[@]} -eq 0 ] && exit 0

{
    printf 'FILE\t%s\n' "${files[@]}"
    grep -HE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' "${files[@]}" || true
} | awk -v editorLink="plugin/RyxAudioProcessorEditorLink.cpp" '
function top(path) { sub(/\/.*/, "", path); return path }
function unit(path) {
    if (path ~ /^synth\/(filters|modulation)\//) { split(path, p, "/"); return p[1] "/" p[2] }
    return top(path)
}
function ours(path) { return path ~ /^(platform|core|synth|fx|arp|chords|presets|plugin|gui)\// }
function isEngine(u) { return top(u) ~ /^(synth|fx|arp|chords|presets)$/ }
function isShared(u) { return u == "synth/filters" || u == "synth/modulation" }
# Folds "." and ".." and repeated slashes; a path that climbs above the root keeps its leading "..".
function normalise(path,    n, parts, out, i, k, lead) {
    n = split(path, parts, "/"); k = 0; lead = ""
    for (i = 1; i <= n; ++i) {
        if (parts[i] == "." || parts[i] == "") continue
        if (parts[i] == "..") {
            if (k > 0) --k
            else lead = lead "../"
            continue
        }
        out[++k] = parts[i]
    }
    path = ""
    for (i = 1; i <= k; ++i) path = path (i > 1 ? "/" : "") out[i]
    return lead path
}
function allowed(file, a, b) {
    if (a == b) return 1
    if (a == "platform") return 0
    if (a == "core") return b == "platform"
    if (a == "plugin") return b != "gui" || file == editorLink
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
    line = substr($0, length(file) + 2)
    quoted = line ~ /^[[:space:]]*#[[:space:]]*include[[:space:]]*"/
    name = line; sub(/^[^"<]*["<]/, "", name); sub(/[">].*/, "", name)
    dir = file; sub(/\/[^\/]*$/, "", dir)
    besideFile = normalise(dir "/" name)
    fromRoot = normalise(name)
    # A quoted include finds a file beside its includer first; then, as an angle-bracket one,
    # the repository root. A name that reaches one of our folders either way counts.
    if (quoted && (besideFile in known)) target = besideFile
    else if (ours(fromRoot)) target = fromRoot
    else if (quoted && ours(besideFile)) target = besideFile
    else next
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
