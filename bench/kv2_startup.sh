#!/usr/bin/env bash
# Start-up time and memory of kv2 against a bare Qt window, on a virtual X server
# without a window manager. Each run measures from just before exec until the first
# window is mapped, and the resident memory half a second later.
# Usage: bench/kv2_startup.sh [BUILD_DIR] [RUNS]
set -euo pipefail

build=${1:-build}
runs=${2:-15}
build=$(cd "$build" && pwd)
for tool in "$build/bench/startwatch" "$build/bench/bare_window" "$build/kivora/kv2"; do
  [ -x "$tool" ] || { echo "missing $tool: build the project first" >&2; exit 2; }
done

work=$(mktemp -d)
folder="$work/program folder"
mkdir -p "$folder" "$work/runtime"
chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
cp "$build/kivora/kv2" "$folder/"
printf '[kvrun]=0\0\0\0\0\0\0\0\0\0[mainR]=0[KVnum]=1' > "$folder/config.dat"
printf '"12-14-2026 \xd0\xc7\xc6\xda\xd2\xbb 8:00:00","\xb1\xe3\xcc\xf5\xd2\xbb\r\nbuy milk",12640511,"",10.5,#FALSE#,#FALSE#\r\n' > "$folder/note.dat"
printf ' 585  7875 \r\n' > "$folder/pset.dat"

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"

bare_times=(); bare_rss=(); text_times=(); text_rss=(); kv2_times=(); kv2_rss=()
"$build/bench/startwatch" "$build/bench/bare_window" --text >/dev/null   # warm the caches once
"$build/bench/startwatch" "$folder/kv2" >/dev/null
for _ in $(seq "$runs"); do
  read -r t m < <("$build/bench/startwatch" "$build/bench/bare_window")
  bare_times+=("$t"); bare_rss+=("$m")
  read -r t m < <("$build/bench/startwatch" "$build/bench/bare_window" --text)
  text_times+=("$t"); text_rss+=("$m")
  read -r t m < <("$build/bench/startwatch" "$folder/kv2")
  kv2_times+=("$t"); kv2_rss+=("$m")
done

median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
bt=$(median "${bare_times[@]}"); bm=$(median "${bare_rss[@]}")
tt=$(median "${text_times[@]}"); tm=$(median "${text_rss[@]}")
kt=$(median "${kv2_times[@]}"); km=$(median "${kv2_rss[@]}")
echo "medians of $runs interleaved runs"
printf 'bare Qt window:             start %6.1f ms, resident %6d kB\n' "$bt" "$bm"
printf 'bare window with one line:  start %6.1f ms, resident %6d kB\n' "$tt" "$tm"
printf 'kv2:                        start %6.1f ms, resident %6d kB\n' "$kt" "$km"
awk -v kt="$kt" -v bt="$bt" -v km="$km" -v bm="$bm" -v tt="$tt" -v tm="$tm" 'BEGIN {
  printf "kv2 / bare window:          start %.2f (goal 1.30), memory %.2f (goal 1.20)\n", kt / bt, km / bm
  printf "kv2 / window with one line: start %.2f, memory %.2f\n", kt / tt, km / tm }'
