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

work=$(mktemp -d)
folder="$work/program folder"
mkdir -p "$folder" "$work/runtime"
chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime" STARTWATCH_TIMEOUT_MS=300000
cp "$build/kivora/kv2" "$folder/"
printf '[kvrun]=0\0\0\0\0\0\0\0\0\0[mainR]=0[KVnum]=1' > "$folder/config.dat"
printf '"12-14-2026 \xd0\xc7\xc6\xda\xd2\xbb 8:00:00","\xb1\xe3\xcc\xf5\xd2\xbb\r\nbuy milk",12640511,"",10.5,#FALSE#,#FALSE#\r\n' > "$folder/note.dat"
printf ' 585  7875 \r\n' > "$folder/pset.dat"

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null || true; [ -n "${KEEP_CALLGRIND:-}" ] && cp "$work"/*.callgrind "$KEEP_CALLGRIND"/; rm -rf "$work"' EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"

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
