#!/usr/bin/env bash
# Installs what is missing, builds, and starts the manager from the program folder.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/install-deps.sh
# The help viewer is needed only to run the programs, not to build or test them.
kivora_packages+=(xchm)
kivora_install_missing
kivora_build

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  # Xvfb picks a free display itself and reports it once it accepts connections.
  report=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$report" >/dev/null 2>&1 &
  xvfb_pid=$!
  trap 'kill $xvfb_pid 2>/dev/null || true; rm -f "$report"' EXIT
  for _ in $(seq 100); do [ -s "$report" ] && break; sleep 0.1; done
  [ -s "$report" ] || { echo "The virtual X server did not start." >&2; exit 1; }
  export DISPLAY=":$(head -n1 "$report")"
  echo "No display found: Kivora runs on a virtual X server at $DISPLAY."
fi
cd build/kivora
./quillary2
