#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. GUI tests use Qt's offscreen
# platform; the end-to-end tests start their own virtual X servers. A short fuzzing run of
# every file reader comes first, so that CTest's summary closes the output.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/install-deps.sh
kivora_install_missing
kivora_build
tests/fuzz/run.sh 2
ctest --test-dir build --output-on-failure
