# What the Windows scripts (scripts/windows-*.sh) share; sourced, from the clone's top.
#
#   build-windows/wineprefix  Wine's prefix, made once
#   build-windows/core        the Qt-free core and its suites (windows-core-tests.sh)
#   build-windows/host        the core built for this system, to compare with (core tests)
#   build-windows/tools       build-time tools built for this system (svgraster)
#   build-windows/programs    kv2.exe, quillary2.exe, their program folder in kivora/

# shellcheck source=install-deps.sh
source scripts/install-deps.sh
kivora_install_missing "${kivora_windows_packages[@]}"

windows_out=build-windows
windows_toolchain="$PWD/cmake/mingw-w64.cmake"
# Other builds share the machine: never more than 8 jobs.
windows_jobs=$(nproc); [ "$windows_jobs" -gt 8 ] && windows_jobs=8
mkdir -p "$windows_out"

# windows_start_wine: makes Wine's prefix once and starts one Wine server for the whole
# run (stopped at the script's end), with Wine's own services started now: started by a
# program under test they would hold its output open after its end.
windows_start_wine() {
    export WINEPREFIX="$PWD/$windows_out/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        echo "Making the Wine prefix in $WINEPREFIX (once)"
        wineboot --init > /dev/null 2>&1 || true
        wineserver --wait
        [ -f "$WINEPREFIX/system.reg" ] || { echo "Wine did not make its prefix"; exit 1; }
    fi
    wineserver --persistent
    trap 'wineserver --kill 2> /dev/null || true' EXIT
    wine cmd /c exit < /dev/null > /dev/null 2>&1
}
