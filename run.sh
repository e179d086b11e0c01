#!/usr/bin/env bash
# Installs what is missing, builds, and starts the manager from the program folder.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/install-deps.sh
kivora_install_missing
kivora_build

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  display=99
  while [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
  echo "No display found: starting a virtual X server on :$display and running Kivora there."
  Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  trap 'kill $xvfb_pid 2>/dev/null || true' EXIT
  export DISPLAY=":$display"
  sleep 1
fi
cd build/kivora
./quillary2
