#!/usr/bin/env bash
# One entry point for a fresh Debian 12 machine:
#   tools/ryx.sh run    build, install the VST3 and factory data for this user, render a phrase
#   tools/ryx.sh test   check formatting and include directions, build and run every test
#   tools/ryx.sh bench  build and run the benchmarks
# Missing packages are installed with apt-get (as root, or through sudo when available).
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${RYX_BUILD_DIR:-$here/build}"
jobs="${RYX_JOBS:-$(nproc 2>/dev/null || echo 2)}"

packages=(cmake make g++ pkg-config juce-modules-source
          libflac-dev libvorbis-dev libogg-dev libpng-dev libjpeg-dev zlib1g-dev
          libfreetype-dev libasound2-dev libx11-dev libxext-dev libxinerama-dev libxrandr-dev
          libxcursor-dev libgl-dev libcurl4-gnutls-dev
          libgtest-dev libbenchmark-dev xvfb xauth clang-format git
          fontforge python3-fontforge fonts-dejavu-core)

install_missing() {
    local missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    echo "installing: ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

configure_and_build() {
    local launcher=()
    command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
    cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" >/dev/null
    cmake --build "$build" -j "$jobs" "$@"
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
        configure_and_build --target Ryx2_VST3 ryx_render ryx_content ryx_skin
        bundle="$build/Ryx2_artefacts/Release/VST3/RYX 2.vst3"
        mkdir -p "$HOME/.vst3"
        rm -rf "$HOME/.vst3/RYX 2.vst3"
        cp -r "$bundle" "$HOME/.vst3/"
        echo "installed $HOME/.vst3/RYX 2.vst3"
        "$build/tools/ryx_content"
        "$build/tools/skin/ryx_skin"
        out="$build/ryx-phrase.wav"
        "$build/tools/ryx_render" --plugin "$HOME/.vst3/RYX 2.vst3" --out "$out" --rate 48000 --block 256
        echo "phrase written to $out"
        ;;
    test)
        install_missing
        check_format
        "$here/tools/check_includes.sh" "$here"
        configure_and_build
        cd "$build"
        xvfb-run -a -s "-screen 0 1920x1080x24" ctest --output-on-failure -j "$jobs"
        ;;
    bench)
        install_missing
        configure_and_build
        for b in "$build"/bench/ryx_bench_*; do [ -x "$b" ] && "$b"; done
        ;;
    *)
        echo "usage: tools/ryx.sh run|test|bench" >&2
        exit 2
        ;;
esac
