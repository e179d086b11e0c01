#!/usr/bin/env bash
# Builds the Qt-free core (file formats, GB18030, the atomic save, the reminder schedule,
# the Run key of the log-on start) for 64-bit Windows with mingw-w64 in build-windows/,
# runs its unit suites under Wine, and compares the Windows build's GB18030 conversion
# with this system's, every character and every byte sequence, byte for byte.
#
#   scripts/windows-core-tests.sh
#
# Wine's prefix is made once, in build-windows/wineprefix; later runs reuse it.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=install-deps.sh
source scripts/install-deps.sh
# The cross compiler, Wine and GoogleTest's sources are needed only here, not by ./test.sh.
kivora_packages+=(g++-mingw-w64-x86-64 wine wine64 googletest)
kivora_install_missing

out=build-windows
mkdir -p "$out"
export WINEPREFIX="$PWD/$out/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "Making the Wine prefix in $WINEPREFIX (once)"
    wineboot --init > /dev/null 2>&1 || true
    wineserver --wait
    [ -f "$WINEPREFIX/system.reg" ] || { echo "Wine did not make its prefix"; exit 1; }
fi
# One Wine server for the whole run, not one per test program, with Wine's own services
# started now: started by a test program they would hold its output open after its end.
wineserver --persistent
trap 'wineserver --kill 2> /dev/null || true' EXIT
wine cmd /c exit < /dev/null > /dev/null 2>&1

cmake -S . -B "$out" -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64.cmake" -DKIVORA_CORE_ONLY=ON \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build "$out" -j"$(nproc)"
cmake -S . -B "$out/host" -DKIVORA_CORE_ONLY=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build "$out/host" -j"$(nproc)" --target gb18030_table

status=0
ctest --test-dir "$out" --output-on-failure -j"$(nproc)" || status=1

"$out/host/tests/core/gb18030_table" "$out/gb18030-here.txt"
wine "$out/tests/core/gb18030_table.exe" "$out/gb18030-windows.txt"
if cmp -s "$out/gb18030-here.txt" "$out/gb18030-windows.txt"; then
    echo "GB18030: the Windows build converts every character and byte sequence as this one does"
else
    echo "GB18030: the Windows build converts differently (E: character, stored bytes; D: bytes, text):"
    diff "$out/gb18030-here.txt" "$out/gb18030-windows.txt" | head -20 || true
    status=1
fi
exit $status
