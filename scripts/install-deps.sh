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

kivora_install_missing() {
  local missing=() package
  for package in "${kivora_packages[@]}"; do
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
