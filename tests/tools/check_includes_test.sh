#!/usr/bin/env bash
# The include check on small trees: a clean tree passes, and each kind of include against the folder
# rules fails it. Usage: check_includes_test.sh path/to/check_includes.sh
set -uo pipefail

checker="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

put() { mkdir -p "$(dirname "$tree/$1")" && printf '%b' "$2" > "$tree/$1"; }

# A tree that keeps every rule: each folder includes only below it, the engine includes the shared
# filter folder, and only the editor link, which defines createEditor, includes the editor.
cleanTree() {
    tree="$work/$1"
    rm -rf "$tree"
    put platform/Roots.h '#pragma once\n'
    put core/Param.h '#include "platform/Roots.h"\n'
    put synth/filters/Filter.h '#include "core/Param.h"\n'
    put synth/Voice.h '#include "core/Param.h"\n#include "filters/Filter.h"\n'
    put fx/Chain.h '#include "synth/filters/Filter.h"\n#include "core/Param.h"\n'
    put plugin/Processor.h '#include "synth/Voice.h"\n#include "fx/Chain.h"\n#include <vector>\n'
    put plugin/RyxAudioProcessorEditorLink.cpp '#include "gui/Editor.h"\nvoid Processor::createEditor() {}\n'
    put gui/Editor.h '#include "plugin/Processor.h"\n'
}

expect() {
    local name="$1" wanted="$2" status
    "$checker" "$tree" >/dev/null 2>&1
    status=$?
    if [ "$status" -ne "$wanted" ]; then
        echo "FAILED: $name exits $status, expected $wanted" >&2
        failures=$((failures + 1))
    fi
}

cleanTree clean
expect "a tree that keeps the rules" 0

# clang-format off
cases=(
    # name                                   | file                 | include
    "core includes an engine folder          |core/Settings.h       |synth/Voice.h"
    "core includes the processor             |core/Settings.h       |plugin/Processor.h"
    "platform includes core                  |platform/Files.h      |core/Param.h"
    "engine includes the processor           |synth/Voice.cpp       |plugin/Processor.h"
    "engine reaches up by a relative path    |fx/Unit.cpp           |../plugin/Processor.h"
    "engine includes the editor              |fx/Unit.cpp           |gui/Editor.h"
    "engine includes another engine folder   |arp/Sequencer.h       |fx/Chain.h"
    "shared filters include their synth      |synth/filters/Bank.h  |synth/Voice.h"
    "processor file without createEditor     |plugin/State.cpp      |gui/Editor.h"
)
# clang-format on

# Each entry "name | file | what the file holds" names a tree of one file that must fail the check.
expectEachFails() {
    local entry name file text
    for entry in "$@"; do
        IFS='|' read -r name file text <<< "$entry"
        name="$(echo "$name" | sed 's/ *$//')"
        file="$(echo "$file" | sed 's/ *$//')"
        cleanTree case
        put "$file" "$text\n"
        expect "$name" 1
    done
}

quoted=()
for entry in "${cases[@]}"; do
    IFS='|' read -r name file include <<< "$entry"
    quoted+=("$name|$file|#include \"$include\"")
done
expectEachFails "${quoted[@]}"

# Includes that reach a folder above in other spellings than a plain quoted path from the root,
# and files of other C++ extensions: each against the rules as well.
# clang-format off
spelled=(
    # name                                          | file                    | include line
    "engine includes the editor in angle brackets   |synth/Voice.cpp          |#include <gui/Editor.h>"
    "engine reaches the editor through its own path |synth/Voice.cpp          |#include \"synth/../gui/Editor.h\""
    "core reaches the processor through its own path|core/Settings.cpp        |#include \"core/../plugin/Processor.h\""
    "core reaches up through dots and slashes       |core/Settings.cpp        |#include \"./core//..//plugin/./Processor.h\""
    "engine reaches up beside itself in brackets    |fx/Unit.cpp              |#  include <fx/../gui/Editor.h>"
    "plug-in file naming createEditor in a comment  |plugin/State.cpp         |// not the createEditor file\n#include \"gui/Editor.h\""
    "engine header .hpp includes the editor         |synth/Voice.hpp          |#include \"gui/Editor.h\""
    "engine header .hh includes the processor       |fx/Unit.hh               |#include \"plugin/Processor.h\""
    "engine inline file .inl includes the editor    |synth/filters/Filter.inl |#include \"gui/Editor.h\""
    "core inline file .ipp includes an engine file  |core/Param.ipp           |#include \"synth/Voice.h\""
    "engine source .cc includes the editor          |arp/Sequencer.cc         |#include \"gui/Editor.h\""
    "engine source .cxx includes the processor      |chords/Memory.cxx        |#include \"../plugin/Processor.h\""
)
# clang-format on

expectEachFails "${spelled[@]}"

# The same spellings pointing down or sideways within the rules pass.
cleanTree spelledClean
put synth/Osc.cpp '#include <core/Param.h>\n#include "synth/../synth/Voice.h"\n#include "./filters//Filter.h"\n'
put synth/Osc.inl '#include "../core/Param.h"\n'
put plugin/State.hpp '#include <synth/Voice.h>\n#include <juce_core/juce_core.h>\n'
expect "down and sideways includes in other spellings" 0

# Two engine folders that include each other fail as a cycle too.
cleanTree cycle
put arp/Sequencer.h '#include "chords/Memory.h"\n'
put chords/Memory.h '#include "arp/Sequencer.h"\n'
expect "a cycle between engine folders" 1

[ "$failures" -eq 0 ] && echo "include check: every case as expected"
exit $((failures > 0))
