#!/usr/bin/env bash
# Builds the fuzz targets with clang (address and undefined-behaviour checks) in
# build-fuzz/ and runs each one for a few seconds, starting from the sample inputs kept
# in tests/fuzz/corpus/<target>/. New inputs go to a temporary folder, not to the samples.
#
#   tests/fuzz/run.sh            # 2 seconds per target, as ./test.sh runs it
#   tests/fuzz/run.sh 600        # ten minutes per target
#   tests/fuzz/run.sh 60 gb18030_fuzz notefile_fuzz
#
# An input that breaks a property is kept as build-fuzz/findings/<target>/crash-*;
# replay it with build-fuzz/tests/fuzz/<target> <file>.
set -uo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-2}
shift || true

scratch=$(mktemp -d "${TMPDIR:-/tmp}/kivora-fuzz-run.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

cmake -S . -B build-fuzz -DKIVORA_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo > "$scratch/build.log" 2>&1 \
    && cmake --build build-fuzz -j"$(nproc)" >> "$scratch/build.log" 2>&1 \
    || { cat "$scratch/build.log"; echo "fuzz targets did not build"; exit 1; }

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for seeds in tests/fuzz/corpus/*/; do
        targets+=("$(basename "$seeds")")
    done
fi

# The targets save through real files: a memory file system keeps flushes cheap.
[ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm

failed=()
for target in "${targets[@]}"; do
    findings=build-fuzz/findings/$target
    mkdir -p "$findings" "$scratch/$target"
    if build-fuzz/tests/fuzz/"$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
           -artifact_prefix="$findings/" -print_final_stats=0 \
           "$scratch/$target" "tests/fuzz/corpus/$target" > "$scratch/$target.log" 2>&1; then
        echo "$target: $(grep -Eo '^#[0-9]+' "$scratch/$target.log" | tail -1 | tr -d '#') runs, no fault"
    else
        grep -E 'property broken|runtime error|ERROR: |SUMMARY' "$scratch/$target.log" | head -5
        echo "$target: FAILED, input kept in $findings/"
        failed+=("$target")
    fi
done

[ ${#failed[@]} -eq 0 ] || { echo "fuzzing found faults in: ${failed[*]}"; exit 1; }
