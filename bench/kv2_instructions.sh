#!/usr/bin/env bash
# Instructions from start until the first window is mapped (and half a second on), of
# kv2 and of a bare Qt window showing one line of Chinese, counted by callgrind. Unlike
# times, the counts hardly move with the load of other work on the machine.
# Usage: bench/kv2_instructions.sh [BUILD_DIR]
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
for tool in "$build/bench/startwatch" "$build/bench/bare_window" "$build/kivora/kv2"; do
  [ -x "$tool" ] || { echo "missing $tool: build the project first" >&2; exit 2; }
done
command -v valgrind >/dev/null || { echo "valgrind is needed" >&2; exit 2; }

export STARTWATCH_TIMEOUT_MS=300000
source "$(dirname "$0")/kv2_fixture.sh"
# KEEP_CALLGRIND=FOLDER keeps the callgrind files there for a closer look.
before_cleanup() { [ -z "${KEEP_CALLGRIND:-}" ] || cp "$work"/*.callgrind "$KEEP_CALLGRIND"/; }

# instructions NAME PROGRAM [ARGS...]: the program's instruction count under callgrind.
instructions() {
  local out="$work/$1.callgrind"; shift
  "$build/bench/startwatch" "$(command -v valgrind)" --tool=callgrind --callgrind-out-file="$out" "$@" >/dev/null 2>&1 ||
    { echo "no window was mapped under valgrind" >&2; exit 1; }
  sed -n 's/^summary: *//p; s/^totals: *//p' "$out" | head -n1
}
floor=$(instructions floor "$build/bench/bare_window" --text)
kv2=$(instructions kv2 "$folder/kv2")
printf 'bare window with one line: %12d instructions\n' "$floor"
printf 'kv2:                       %12d instructions\n' "$kv2"
awk -v k="$kv2" -v f="$floor" 'BEGIN { printf "kv2 / window with one line: %.3f (goal 1.05)\n", k / f }'
