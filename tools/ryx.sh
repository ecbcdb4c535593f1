#!/usr/bin/env bash
# One entry point for a fresh Debian 12 machine:
#   tools/ryx.sh run    build, install the VST3, factory data and manual for this user, render a phrase
#   tools/ryx.sh test   check formatting and include directions, build and run every test, and
#                       with 8 jobs or more the sanitized run below as well (RYX_SANITIZED_SUITE=1
#                       forces it, =0 leaves it out)
#   tools/ryx.sh sanitize  the engine and editor tests under AddressSanitizer and UndefinedBehaviorSanitizer
#   tools/ryx.sh bench  build and run the benchmarks
#   tools/ryx.sh stress shake the bundle with automation, states and programs (add "tsan": ThreadSanitizer)
#   tools/ryx.sh fuzz   build the libFuzzer targets with clang and run each (default 600 s)
# Missing packages are installed with apt-get (as root, or through sudo when available).
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${RYX_BUILD_DIR:-$here/build}"
jobs="${RYX_JOBS:-$(nproc 2>/dev/null || echo 2)}"

packages=(cmake make ninja-build g++ pkg-config juce-modules-source
          libflac-dev libvorbis-dev libogg-dev libpng-dev libjpeg-dev zlib1g-dev
          libfreetype-dev libasound2-dev libx11-dev libxext-dev libxtst-dev libxinerama-dev libxrandr-dev
          libxcursor-dev libgl-dev libcurl4-gnutls-dev
          libfftw3-dev libexpat1-dev libgtest-dev libbenchmark-dev xvfb xauth clang-format git
          fontforge python3-fontforge fonts-dejavu-core groff)

install_missing() {
    local missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    echo "installing: ${missing[*]}"
    # Another command (a second build beside this one) may be installing at the same time: ours
    # take turns, and each waits for the package system's own lock rather than fail at once.
    local turn=(flock -w 1800 /var/lock/ryx2-packages.lock) wait=(-o DPkg::Lock::Timeout=900)
    $sudo "${turn[@]}" apt-get "${wait[@]}" update -qq
    $sudo env DEBIAN_FRONTEND=noninteractive "${turn[@]}" apt-get "${wait[@]}" install -y -qq \
        --no-install-recommends "${missing[@]}"
}

launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)

sanitized=OFF
# The test command builds our own code with warnings as errors (RYX_WERROR); the other commands
# keep what the tree was configured with.
werror=()

# A new tree builds with Ninja, which starts each library's sources as soon as their headers are
# there instead of after the libraries below are linked; a tree configured before keeps its own.
generator_for() {
    [ -f "$1/CMakeCache.txt" ] || ! command -v ninja >/dev/null 2>&1 || echo "-GNinja"
}

configure_and_build() {
    cmake -S "$here" -B "$build" $(generator_for "$build") -DCMAKE_BUILD_TYPE=Release -DRYX_SANITIZED_TESTS="$sanitized" \
        "${werror[@]}" "${launcher[@]}" >/dev/null
    cmake --build "$build" -j "$jobs" "$@"
}

# -noreset: the display keeps the window-manager atoms the tests create even at a moment when no
# test process is connected (a reset forgets them, and a window opened then fails with BadAtom).
run_tests() {
    cd "$build"
    xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" ctest --output-on-failure -j "$jobs" "$@"
}

# Every C++ file of ours follows the root .clang-format; tables fenced with "clang-format off" keep their columns.
check_format() {
    local files
    if git -C "$here" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        mapfile -t files < <(cd "$here" && git ls-files '*.cpp' '*.h')
    else
        mapfile -t files < <(cd "$here" && find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' \) -print)
    fi
    [ ${#files[@]} -eq 0 ] && return 0
    if ! (cd "$here" && clang-format --dry-run --Werror "${files[@]}"); then
        echo "formatting differs from .clang-format: run clang-format -i on the files above" >&2
        exit 1
    fi
}

cmd="${1:-}"
case "$cmd" in
    run)
        install_missing
        configure_and_build --target Ryx2_VST3 ryx_render ryx_content ryx_skin ryx_manual
        bundle="$build/Ryx2_artefacts/Release/VST3/RYX 2.vst3"
        mkdir -p "$HOME/.vst3"
        rm -rf "$HOME/.vst3/RYX 2.vst3"
        cp -r "$bundle" "$HOME/.vst3/"
        echo "installed $HOME/.vst3/RYX 2.vst3"
        "$build/tools/ryx_content"
        "$build/tools/skin/ryx_skin"
        # The settings menu's "Manual PDF" opens it from the shared data folder.
        cp "$build/manual/manual.pdf" "$HOME/.local/share/Virelo Works/RYX 2/manual.pdf"
        out="$build/ryx-phrase.wav"
        "$build/tools/ryx_render" --plugin "$HOME/.vst3/RYX 2.vst3" --out "$out" --rate 48000 --block 256
        echo "phrase written to $out"
        ;;
    test)
        install_missing
        check_format
        "$here/tools/check_includes.sh" "$here"
        # The sanitized run compiles our sources a second time and runs three times as slowly:
        # it fits the time budget from 8 jobs up, not on 2 cores.
        case "${RYX_SANITIZED_SUITE:-auto}" in
            1) sanitized=ON ;;
            auto) [ "$jobs" -ge 8 ] && sanitized=ON ;;
        esac
        echo "sanitized suite: $sanitized ($jobs jobs; RYX_SANITIZED_SUITE=1 or 0 to choose)"
        werror=(-DRYX_WERROR=ON)
        configure_and_build
        run_tests
        ;;
    sanitize)
        install_missing
        sanitized=ON
        configure_and_build --target ryx_tests_sanitized ryx_gui_tests_sanitized
        run_tests -L sanitized
        ;;
    stress)
        # tools/ryx.sh stress [seconds] [tsan]: the stress tool against the bundle, with the factory
        # content freshly installed in a home of its own (no settings file yet, as on a first
        # start); "tsan" builds both with ThreadSanitizer in build-tsan, the framework too, and
        # draws the skin with the plain tree's tool. Known false reports: tools/tsan.supp.
        install_missing
        seconds="${2:-60}"
        if [ "${3:-}" = tsan ]; then
            configure_and_build --target ryx_skin
            sbuild="${RYX_TSAN_BUILD_DIR:-$here/build-tsan}"
            config=RelWithDebInfo
            cmake -S "$here" -B "$sbuild" $(generator_for "$sbuild") -DCMAKE_BUILD_TYPE=$config -DRYX_TSAN=ON -DRYX_BUILD_TESTS=OFF \
                -DRYX_BUILD_BENCH=OFF -DRYX_SKIN_TOOL="$build/tools/skin/ryx_skin" "${launcher[@]}" >/dev/null
        else
            sbuild="$build"
            config=Release
            cmake -S "$here" -B "$sbuild" $(generator_for "$sbuild") -DCMAKE_BUILD_TYPE=$config "${launcher[@]}" >/dev/null
        fi
        cmake --build "$sbuild" -j "$jobs" --target Ryx2_VST3 ryx_stress ryx_content
        rm -rf "$sbuild/stress-home"
        mkdir -p "$sbuild/stress-home"
        HOME="$sbuild/stress-home" "$sbuild/tools/ryx_content" >/dev/null
        find "$sbuild/stress-home" -name '*.settings' -delete
        # The longest history: a race whose earlier access fell out of a short one is reported
        # with no stack, which no suppression can match.
        HOME="$sbuild/stress-home" \
            TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 history_size=7 suppressions=$here/tools/tsan.supp" \
            "$sbuild/tools/ryx_stress" --plugin "$sbuild/Ryx2_artefacts/$config/VST3/RYX 2.vst3" --seconds "$seconds"
        ;;
    fuzz)
        # tools/ryx.sh fuzz [seconds per target]: the libFuzzer targets in a clang tree of their own,
        # each run from its corpus (seeded by ryx_fuzz_seeds). Inputs that crash, hang, take
        # seconds or too much memory land in build-fuzz/crashes/ and fail the run; copy them to
        # tests/data/fuzz/<target>/ as regression cases.
        packages+=(clang)
        install_missing
        seconds="${2:-600}"
        fbuild="${RYX_FUZZ_BUILD_DIR:-$here/build-fuzz}"
        CC=clang CXX=clang++ cmake -S "$here" -B "$fbuild" $(generator_for "$fbuild") -DCMAKE_BUILD_TYPE=Release -DRYX_FUZZ=ON \
            -DRYX_BUILD_TESTS=OFF -DRYX_BUILD_BENCH=OFF "${launcher[@]}" >/dev/null
        targets=(state preset midimap genv arp chords settings wavetable record impulse sample player)
        cmake --build "$fbuild" -j "$jobs" --target "${targets[@]/#/ryx_fuzz_}" ryx_fuzz_seeds
        corpus="$fbuild/corpus"
        # The seeds are written anew each run (new kinds join an old corpus); what libFuzzer
        # added to the corpus stays.
        "$fbuild/tools/fuzz/ryx_fuzz_seeds" "$corpus"
        mkdir -p "$fbuild/crashes"
        status=0
        for target in "${targets[@]}"; do
            kept="$(ls -A "$fbuild/crashes")"
            # libFuzzer saves a slow unit and goes on with exit status 0: a lying header that
            # costs seconds and hundreds of megabytes is a fault all the same, so every input it
            # saves in this run counts, whatever its kind (crash, timeout, oom, slow-unit, leak).
            # The document targets learn XML's syntax from a dictionary: declarations, entities,
            # references and sections are words a mutation rarely spells by chance.
            dict=()
            case "$target" in
                wavetable|impulse|sample|player) ;;
                *) dict=(-dict="$here/tools/fuzz/xml.dict") ;;
            esac
            # A player's script plays up to 20 s of sound at up to 96 kHz, then lets go and holds a
            # key alone: its bound is the script's own, seconds by design, not a reader's slip.
            slow=5
            [ "$target" = player ] && slow=30
            "$fbuild/tools/fuzz/ryx_fuzz_$target" "${dict[@]}" -max_total_time="$seconds" -rss_limit_mb=2048 \
                -malloc_limit_mb=1024 -timeout=60 -report_slow_units="$slow" \
                -artifact_prefix="$fbuild/crashes/$target-" "$corpus/$target" || status=1
            saved="$(comm -13 <(printf '%s\n' "$kept" | sort) <(ls -A "$fbuild/crashes" | sort) |
                grep "^$target-" || true)"
            if [ -n "$saved" ]; then
                echo "fuzz $target saved failing inputs:" >&2
                printf '  %s\n' $saved >&2
                status=1
            fi
        done
        exit "$status"
        ;;
    bench)
        install_missing
        configure_and_build
        for b in "$build"/bench/ryx_bench_*; do [ -x "$b" ] && "$b"; done
        ;;
    *)
        echo "usage: tools/ryx.sh run|test|sanitize|bench|stress [seconds] [tsan]|fuzz [seconds]" >&2
        exit 2
        ;;
esac
