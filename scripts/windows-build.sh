#!/usr/bin/env bash
# Builds kv2.exe and quillary2.exe for 64-bit Windows with mingw-w64 and a static Qt, from
# this source tree, into build-windows/programs/kivora/ with their program folder (help,
# read-me, doorbell, default schedule, Qt's Chinese texts), and the unit suites for
# Windows beside them (scripts/windows-unit-tests.sh runs them under Wine):
#
#   scripts/windows-build.sh
#
# Qt for Windows is built once by scripts/windows-qt.sh (its first run takes a while); the
# build-time tool that draws the pictures runs from this system's build in
# build-windows/tools. scripts/windows-try.sh then starts both programs under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=windows-lib.sh
source scripts/windows-lib.sh
qt=$(scripts/windows-qt.sh)
tools="$windows_out/tools" programs="$windows_out/programs"

# svgraster for the build; kvfixture writes the trial's and the tests' program folders.
cmake -S . -B "$tools" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKIVORA_BUILD_TESTS=ON -DKIVORA_BUILD_BENCH=OFF > /dev/null
cmake --build "$tools" -j"$windows_jobs" --target svgraster kvfixture

cmake -S . -B "$programs" -DCMAKE_TOOLCHAIN_FILE="$windows_toolchain" -DKIVORA_WINDOWS_QT="$qt" \
      -DKIVORA_HOST_SVGRASTER="$PWD/$tools/assets/svgraster" \
      -DKIVORA_BUILD_TESTS=ON -DKIVORA_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build "$programs" -j"$windows_jobs"
echo "Built for Windows: $programs/kivora/"
ls "$programs/kivora"
