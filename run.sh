#!/usr/bin/env bash
# Installs what is missing, builds, and starts the manager from the program folder.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/install-deps.sh
kivora_install_missing
kivora_build

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: starting a virtual X server on :99 and running Kivora there."
  Xvfb :99 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  trap 'kill $xvfb_pid 2>/dev/null || true' EXIT
  export DISPLAY=:99
  sleep 1
fi
cd build/kivora
./quillary2
