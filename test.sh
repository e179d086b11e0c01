#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. GUI tests use Qt's offscreen
# platform; the end-to-end tests start their own virtual X servers; the short fuzzing run
# of every file reader is a CTest test too. Each test carries one label: unit, e2e or fuzz
# (./test.sh -L unit runs the unit suites alone).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/install-deps.sh
kivora_install_missing
kivora_build
status=0
ctest --test-dir build --output-on-failure "$@" || status=$?
# The reasons again at the end, where a long run's summary is read.
[ "$status" -eq 0 ] || scripts/failed-test-tails.sh build
exit "$status"
