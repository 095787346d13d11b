#!/bin/sh
# Builds every fuzz target with clang and runs them side by side, each for a
# few seconds on its seed corpus. New inputs go to the build folder, never
# into the sources. A target that fails has the end of its log shown (the
# input that failed is kept in the build folder), and the script fails.
#   ZU_FUZZ_SECONDS  time per target (default 5)
#   ZU_FUZZ_BUILD    build folder (default build-fuzz at the top of the tree)
#
# A brief run (under 30 s) starts from the seeds alone, so that it takes the
# same time whatever a longer run has found; a longer run keeps what it finds
# in the build folder's corpus/ and starts from there the next time.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=${ZU_FUZZ_BUILD:-$root/build-fuzz}
seconds=${ZU_FUZZ_SECONDS:-5}

# Line tables are enough for the reports; full debug information only slows
# the build.
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Fuzz \
    "-DCMAKE_CXX_FLAGS_FUZZ=-O1 -gline-tables-only" \
    -DZU_FUZZ=ON -DZU_SANITIZE=ON -DZU_TESTS=OFF -DZU_BENCH=OFF >/dev/null

names=""
for source in "$here"/*_fuzz.cpp; do names="$names $(basename "$source" .cpp)"; done
# shellcheck disable=SC2086
cmake --build "$build" --target $names -j4 >/dev/null

if [ "$seconds" -lt 30 ]; then
    corpora="$build/corpus-brief"
    rm -rf "$corpora"
else
    corpora="$build/corpus"
fi

pids=""
for name in $names; do
    seeds="$here/corpus/${name%_fuzz}"
    found="$corpora/$name"
    mkdir -p "$found" "$seeds"
    "$build/fuzz/$name" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$build/$name-" "$found" "$seeds" >"$build/$name.log" 2>&1 &
    pids="$pids $!"
done

status=0
# shellcheck disable=SC2086
set -- $pids
for name in $names; do
    if wait "$1"; then
        runs=$(sed -n 's/^stat::number_of_executed_units: //p' "$build/$name.log")
        echo "fuzz: $name: $runs inputs in ${seconds}s, no faults"
    else
        echo "fuzz: $name FAILED; the end of $build/$name.log:"
        tail -n 40 "$build/$name.log"
        status=1
    fi
    shift
done
exit $status
