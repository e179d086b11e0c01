#!/usr/bin/env bash
# Installs the Debian packages Kivora needs to build, run and test, but only those that
# are missing. Sourced by run.sh and test.sh.

kivora_packages=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-svg-dev qt6-qpa-plugins libfontconfig-dev
  libcanberra-dev
  libgtest-dev libbenchmark-dev
  libxcb1-dev xvfb xauth xdotool openbox x11-utils x11-xserver-utils
  fonts-wqy-microhei fp-utils-3.2.2 trayer
  desktop-file-utils appstream libglib2.0-bin
  weston xwayland qt6-wayland netpbm stress-ng bc libfaketime xclip
  clang libclang-rt-dev
  qt6-translations-l10n xdg-utils libchm-bin
  ibus fcitx5 fcitx5-frontend-qt6 fcitx5-modules dbus-daemon python3-gi gir1.2-ibus-1.0
  tzdata
  dunst scrot
  lintian dpkg-dev fakeroot file
  at-spi2-core python3-pyatspi gir1.2-atspi-2.0
)

# The Windows build alone (scripts/windows-*.sh): the cross compiler with posix threads,
# Wine, Ninja for Qt's build, dpkg-source for Qt's Debian source package, GoogleTest's
# sources, the host Qt whose tools Qt's Windows build runs, Qt's Chinese texts, the
# Chinese locale Wine takes its own from, and what the trial under Wine runs on.
# ./run.sh and ./test.sh do not install these.
kivora_windows_packages=(
  mingw-w64 g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix
  wine wine64 ninja-build dpkg-dev googletest
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev
  qt6-translations-l10n locales xvfb openbox trayer x11-utils xdotool scrot fonts-wqy-microhei
)

# kivora_install_missing [PACKAGE...]: installs the given packages, by default the
# Linux build's list, skipping those already installed.
kivora_install_missing() {
  local missing=() package
  local wanted=("$@")
  [ ${#wanted[@]} -eq 0 ] && wanted=("${kivora_packages[@]}")
  for package in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$package")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0

  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
}

kivora_build() {
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build build -j"$(nproc)"
}
