#!/usr/bin/env bash
# Measures this tree against an earlier commit in one run on one machine: builds the base commit
# in a git worktree of its own (with this tree's bench/ sources, so both sides measure the same
# way), builds this tree, runs each side's benchmarks alternately (base, this, base, ...) and
# prints the medians of CPU time and of the rate counters side by side.
#
#   bench/compare.sh <base-commit> [scratch-folder]
#
# The scratch folder (default: a new temporary one, removed afterwards) holds the base worktree
# and its build; a kept one makes the next comparison an incremental build.
# RYX_BENCH_RUNS (3), RYX_JOBS (3), RYX_BENCH_TARGETS ("plugin oscillators filters") and
# RYX_BENCH_FILTER (a --benchmark_filter for every runner, default all) tune it.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
[ $# -ge 1 ] || { echo "usage: bench/compare.sh <base-commit> [scratch-folder]" >&2; exit 2; }
base_commit="$(git -C "$here" rev-parse --verify "$1^{commit}")"
runs="${RYX_BENCH_RUNS:-3}"
jobs="${RYX_JOBS:-3}"
targets=(${RYX_BENCH_TARGETS:-plugin oscillators filters})
filter="${RYX_BENCH_FILTER:-.}"

if [ $# -ge 2 ]; then
    scratch="$(mkdir -p "$2" && cd "$2" && pwd)"
else
    scratch="$(mktemp -d)"
    trap 'git -C "$here" worktree remove --force "$scratch/base" >/dev/null 2>&1 || true; rm -rf "$scratch"' EXIT
fi

base="$scratch/base"
if [ -d "$base/.git" ] || [ -f "$base/.git" ]; then
    git -C "$base" checkout -q --force --detach "$base_commit"
else
    git -C "$here" worktree add -q --detach "$base" "$base_commit"
fi
rm -rf "$base/bench"
cp -R "$here/bench" "$base/bench"

launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
build_side() {
    local tree="$1" build="$2"
    mkdir -p "$build"
    if ! { cmake -S "$tree" -B "$build" -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" &&
           cmake --build "$build" -j "$jobs" --target "${targets[@]/#/ryx_bench_}"; } >"$build/compare-build.log" 2>&1; then
        tail -n 40 "$build/compare-build.log" >&2
        exit 1
    fi
}
echo "building the base ($base_commit) in $base/build"
build_side "$base" "$base/build"
echo "building this tree in ${RYX_BUILD_DIR:-$here/build}"
build_side "$here" "${RYX_BUILD_DIR:-$here/build}"

results="$scratch/results"
rm -rf "$results"
mkdir -p "$results"
for run in $(seq 1 "$runs"); do
    for side in base this; do
        build="$base/build"
        [ "$side" = this ] && build="${RYX_BUILD_DIR:-$here/build}"
        for target in "${targets[@]}"; do
            echo "run $run: $side $target ($(uptime | sed 's/.*load/load/'))"
            "$build/bench/ryx_bench_$target" --benchmark_filter="$filter" --benchmark_format=json \
                --benchmark_out="$results/$side-$target-$run.json" >/dev/null
        done
    done
done

python3 "$here/bench/compare_medians.py" "$results"
