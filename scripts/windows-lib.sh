# What the Windows scripts (scripts/windows-*.sh) share; sourced, from the clone's top.
# shellcheck shell=bash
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
# run (windows_stop_wine ends it), with Wine's own services started now: started by a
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
    wine cmd /c exit < /dev/null > /dev/null 2>&1
}
windows_stop_wine() { wineserver --kill 2> /dev/null || true; }

# windows_chinese_locale: Wine takes the Windows locale (and with it code page 936) from
# the Unix one. The machine need not have zh_CN.UTF-8: it is compiled once into
# build-windows/locale and found through LOCPATH.
windows_chinese_locale() {
    local locales="$PWD/$windows_out/locale"
    if [ ! -d "$locales/zh_CN.UTF-8" ]; then
        mkdir -p "$locales"
        localedef -i zh_CN -f UTF-8 "$locales/zh_CN.UTF-8"
    fi
    # This shell cannot take the locale itself (LOCPATH is read at its start): only its
    # children do, so its warning is not shown.
    export LOCPATH="$locales"
    { export LANG=zh_CN.UTF-8; unset LC_ALL LC_CTYPE LC_MESSAGES; } 2> /dev/null
}
