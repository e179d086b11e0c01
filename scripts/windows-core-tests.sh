#!/usr/bin/env bash
# Builds the Qt-free core (file formats, GB18030, the atomic save, the reminder schedule,
# the Run key of the log-on start) for 64-bit Windows with mingw-w64 in
# build-windows/core, runs its unit suites under Wine, and compares the Windows build's
# GB18030 conversion with this system's, every character and every byte sequence, byte
# for byte.
#
#   scripts/windows-core-tests.sh
#
# Wine's prefix is made once, in build-windows/wineprefix; later runs reuse it.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=windows-lib.sh
source scripts/windows-lib.sh
core="$windows_out/core" host="$windows_out/host"
windows_start_wine
trap windows_stop_wine EXIT

cmake -S . -B "$core" -DCMAKE_TOOLCHAIN_FILE="$windows_toolchain" -DKIVORA_CORE_ONLY=ON \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build "$core" -j"$windows_jobs"
cmake -S . -B "$host" -DKIVORA_CORE_ONLY=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build "$host" -j"$windows_jobs" --target gb18030_table

status=0
ctest --test-dir "$core" --output-on-failure -j"$windows_jobs" || status=1

"$host/tests/core/gb18030_table" "$core/gb18030-here.txt"
wine "$core/tests/core/gb18030_table.exe" "$core/gb18030-windows.txt"
if cmp -s "$core/gb18030-here.txt" "$core/gb18030-windows.txt"; then
    echo "GB18030: the Windows build converts every character and byte sequence as this one does"
else
    echo "GB18030: the Windows build converts differently (E: character, stored bytes; D: bytes, text):"
    diff "$core/gb18030-here.txt" "$core/gb18030-windows.txt" | head -20 || true
    status=1
fi
exit $status
