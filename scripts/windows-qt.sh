#!/usr/bin/env bash
# Builds Qt (qtbase, static) for 64-bit Windows with Debian's mingw-w64 from Debian's own
# source package of the Qt this system has, and prints its prefix as the last line:
#
#   qt_prefix=$(scripts/windows-qt.sh)
#
# The build goes into ${XDG_CACHE_HOME:-~/.cache}/kivora/qt-<recipe>/, named by a hash of
# everything below that shapes it (source version, compiler, options, toolchain file), so a
# changed recipe builds afresh and an unchanged one is built once and then reused. Only
# Debian's archive is needed, taken from this machine's own apt sources. The build's log
# stays beside it (qt-<recipe>.log); its tree is removed once Qt is installed.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=install-deps.sh
source scripts/install-deps.sh
kivora_install_missing "${kivora_windows_packages[@]}" >&2

say() { echo "windows-qt: $*" >&2; }

cache="${XDG_CACHE_HOME:-$HOME/.cache}/kivora"
jobs=$(nproc); [ "$jobs" -gt 8 ] && jobs=8
toolchain="$PWD/cmake/mingw-w64.cmake"
multiarch=$(gcc -print-multiarch)
# The host Qt (moc, rcc, uic and their CMake files) is the installed one; the Windows Qt is
# built from the very same source version so that both agree.
version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev)

# Each option here was needed: without it Qt's Windows build fails or drags in what the
# programs never use.
options=(
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_BUILD_TYPE=Release
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF
    -DQT_HOST_PATH=/usr "-DQT_HOST_PATH_CMAKE_DIR=/usr/lib/$multiarch/cmake"
    # No TLS: the Schannel back end is built unless named apart, and it fails.
    -DFEATURE_ssl=OFF -DFEATURE_schannel=OFF
    # No OpenGL: dynamic GL left on breaks the windows platform plugin's window code.
    -DFEATURE_opengl=OFF -DFEATURE_dynamicgl=OFF -DFEATURE_vulkan=OFF
    # Debian's source carries no wintab header.
    -DFEATURE_tabletevent=OFF
    # Direct2D stays on: without it the windows platform plugin asks for a font database
    # that Qt Gui then leaves out, and nothing links.
    -DFEATURE_direct2d=ON
    -DFEATURE_dbus=OFF -DFEATURE_sql=OFF -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF
    -DFEATURE_xml=OFF -DFEATURE_icu=OFF -DFEATURE_zstd=OFF
    # The libraries Qt bundles, none from the build machine.
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_png=OFF
    -DFEATURE_system_jpeg=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF
    -DFEATURE_system_doubleconversion=OFF
)
compiler=$(x86_64-w64-mingw32-g++-posix --version | head -1)
recipe=$( { echo "$version"; echo "$compiler"; printf '%s\n' "${options[@]}"; cat "$toolchain"; } |
          sha256sum | cut -c1-16)
prefix="$cache/qt-$recipe"

mkdir -p "$cache"
# One build at a time per recipe; a second run waits for the first and reuses its Qt.
exec 9> "$cache/qt-$recipe.lock"
flock 9
if [ -f "$prefix/kivora-qt-ready" ]; then
    say "reusing $prefix"
    echo "$prefix"
    exit 0
fi

# Debian's source package, fetched once per version with apt's state kept in the cache:
# source lines are made from the machine's configured Debian archive, nothing of the
# machine's apt configuration is changed.
fetch_source() {
    local sources="$cache/src/$version" apt="$cache/apt"
    if ls "$sources"/*.dsc > /dev/null 2>&1; then
        echo "$sources"; return
    fi
    mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$sources.partial"
    apt-get indextargets --format '$(ORIGIN)|$(REPO_URI)|$(RELEASE)|$(COMPONENT)' 'Created-By: Packages' |
        awk -F'|' '$1 == "Debian" { print "deb-src " $2 " " $3 " " $4 }' | sort -u > "$apt/sources.list"
    [ -s "$apt/sources.list" ] || { say "no Debian archive among the apt sources"; exit 1; }
    local apt_options=(-o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=$apt/none"
                       -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -o "Debug::NoLocking=1")
    say "fetching Debian's source of qt6-base $version"
    apt-get "${apt_options[@]}" -qq update >&2
    (cd "$sources.partial" && apt-get "${apt_options[@]}" -qq --download-only source "qt6-base=$version" >&2)
    rm -rf "$sources"
    mv "$sources.partial" "$sources"
    echo "$sources"
}

build_qt() {
    local sources work="$cache/qt-$recipe.build" log="$cache/qt-$recipe.log"
    sources=$(fetch_source)
    rm -rf "$work" "$prefix"
    mkdir -p "$work"
    dpkg-source --no-check -x "$sources"/*.dsc "$work/src" > /dev/null
    say "building Qt $version for Windows in $work with $jobs jobs (log: $log)"
    local start=$SECONDS
    {
        cmake -S "$work/src" -B "$work/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
              -DCMAKE_INSTALL_PREFIX="$prefix" "${options[@]}"
        cmake --build "$work/build" -j"$jobs"
        cmake --install "$work/build"
    } > "$log" 2>&1 || { tail -30 "$log" >&2; say "Qt's build failed; its log: $log"; exit 1; }
    printf 'version %s\nrecipe %s\nseconds %s\n' "$version" "$recipe" $((SECONDS - start)) > "$prefix/kivora-qt-ready"
    rm -rf "$work"
    say "Qt built in $((SECONDS - start)) s into $prefix ($(du -sh "$prefix" | cut -f1))"
}

build_qt
echo "$prefix"
