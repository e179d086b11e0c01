#!/usr/bin/env bash
# Prints the last lines each failed test wrote, from CTest's log of the last run, so that
# the reason stands at the end of a long run's output (where a CI summary looks) and not
# hundreds of lines up. Sound library complaints of machines without a sound card are
# left out.
# Usage: scripts/failed-test-tails.sh [BUILD_DIR] [LINES]
set -uo pipefail

log=${1:-build}/Testing/Temporary/LastTest.log
lines=${2:-25}
[ -r "$log" ] || exit 0
awk -v keep="$lines" '
  / Testing: / { name = $3 }
  /^Output:$/ { n = 0; reading = 1; getline; next }
  /^<end of output>$/ { reading = 0; next }
  reading && !/^ALSA lib / { tail[n++ % keep] = $0 }
  /^Test / && !/^Test time/ && !/^Test Passed/ {
    printf "\n==== %s: the last lines it wrote ====\n", name
    for (i = (n > keep ? n - keep : 0); i < n; i++) print tail[i % keep]
  }
' "$log"
