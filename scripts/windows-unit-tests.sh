#!/usr/bin/env bash
# Runs the unit suites of the Windows build (scripts/windows-build.sh builds them in
# build-windows/programs) under Wine, on Qt's windows platform: on a virtual X server of
# its own, in a Chinese locale. CTest's arguments pass through:
#
#   scripts/windows-unit-tests.sh [-R PATTERN] ...
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=windows-lib.sh
source scripts/windows-lib.sh
suites="$windows_out/programs"
[ -f "$suites/tests/framework_tests.exe" ] || scripts/windows-build.sh
export KIVORA_MANAGER_TITLE="Kivora v2.2" KIVORA_FIXTURE="$PWD/$windows_out/tools/tests/kvfixture"
# shellcheck source=../tests/e2e/e2e_lib.sh
source tests/e2e/e2e_lib.sh
trap 'windows_stop_wine; e2e_cleanup' EXIT
# These suites' commands fail by design; the ERR trap's line would only repeat ctest's.
trap - ERR

windows_chinese_locale
start_x_server
windows_start_wine
ctest --test-dir "$suites" -L unit -j"$windows_jobs" --timeout 120 "$@"
