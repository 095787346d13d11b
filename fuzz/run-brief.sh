#!/bin/sh
# Builds every fuzz target with clang and runs each for a few seconds on its
# seed corpus. New inputs go to the build folder, never into the sources.
#   ZU_FUZZ_SECONDS  time per target (default 5)
#   ZU_FUZZ_BUILD    build folder (default build-fuzz at the top of the tree)
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=${ZU_FUZZ_BUILD:-$root/build-fuzz}
seconds=${ZU_FUZZ_SECONDS:-5}

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZU_FUZZ=ON -DZU_SANITIZE=ON -DZU_TESTS=OFF -DZU_BENCH=OFF >/dev/null

for source in "$here"/*_fuzz.cpp; do
    name=$(basename "$source" .cpp)
    seeds="$here/corpus/${name%_fuzz}"
    found="$build/corpus/$name"
    mkdir -p "$found" "$seeds"
    cmake --build "$build" --target "$name" -j4 >/dev/null
    echo "fuzz: $name for ${seconds}s"
    "$build/fuzz/$name" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$build/" "$found" "$seeds"
done
