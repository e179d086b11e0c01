#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. GUI tests use Qt's offscreen
# platform; the end-to-end test starts its own virtual X server. Then a short fuzzing run
# of every file reader.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/install-deps.sh
kivora_install_missing
kivora_build
ctest --test-dir build --output-on-failure
tests/fuzz/run.sh 2
