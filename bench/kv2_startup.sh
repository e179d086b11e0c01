#!/usr/bin/env bash
# Start-up time and memory of kv2 against a bare Qt window, the same window showing one
# line of Chinese (the floor of any Qt window that shows text) and xpad, a sticky-note
# program from Debian's packages with one pad shown, on a virtual X server without a
# window manager. The programs take turns in each round, so load from other work falls
# on all of them alike. Each run measures from just before exec until the first window
# is mapped, and the resident memory half a second later.
# xpad is installed here when missing (apt-get, as root or through sudo); nothing else
# needs it.
# Usage: bench/kv2_startup.sh [BUILD_DIR] [RUNS]
set -euo pipefail

build=${1:-build}
runs=${2:-15}
build=$(cd "$build" && pwd)
for tool in "$build/bench/startwatch" "$build/bench/bare_window" "$build/kivora/kv2"; do
  [ -x "$tool" ] || { echo "missing $tool: build the project first" >&2; exit 2; }
done

if ! command -v xpad >/dev/null; then
  as_root=(); [ "$(id -u)" = 0 ] || as_root=(sudo)
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y xpad >/dev/null
fi
xpad=$(command -v xpad)
unset DBUS_SESSION_BUS_ADDRESS

source "$(dirname "$0")/kv2_fixture.sh"

# xpad keeps its pads under the home folder: a fresh one each run starts it with one pad.
xpad_fresh() {
  rm -rf "$work/home"; mkdir -p "$work/home"
  HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share" \
    XDG_CACHE_HOME="$work/home/.cache" "$build/bench/startwatch" "$xpad" 2>/dev/null
}

bare_times=(); bare_rss=(); text_times=(); text_rss=(); kv2_times=(); kv2_rss=(); xpad_times=(); xpad_rss=()
"$build/bench/startwatch" "$build/bench/bare_window" --text >/dev/null   # warm the caches once
"$build/bench/startwatch" "$folder/kv2" >/dev/null
xpad_fresh >/dev/null
for _ in $(seq "$runs"); do
  read -r t m < <("$build/bench/startwatch" "$build/bench/bare_window")
  bare_times+=("$t"); bare_rss+=("$m")
  read -r t m < <("$build/bench/startwatch" "$build/bench/bare_window" --text)
  text_times+=("$t"); text_rss+=("$m")
  read -r t m < <("$build/bench/startwatch" "$folder/kv2")
  kv2_times+=("$t"); kv2_rss+=("$m")
  read -r t m < <(xpad_fresh)
  xpad_times+=("$t"); xpad_rss+=("$m")
done

median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
bt=$(median "${bare_times[@]}"); bm=$(median "${bare_rss[@]}")
tt=$(median "${text_times[@]}"); tm=$(median "${text_rss[@]}")
kt=$(median "${kv2_times[@]}"); km=$(median "${kv2_rss[@]}")
xt=$(median "${xpad_times[@]}"); xm=$(median "${xpad_rss[@]}")
echo "medians of $runs interleaved rounds (load average $(cut -d' ' -f1-3 /proc/loadavg))"
printf 'bare Qt window:             start %6.1f ms, resident %6d kB\n' "$bt" "$bm"
printf 'bare window with one line:  start %6.1f ms, resident %6d kB\n' "$tt" "$tm"
printf 'xpad with one pad:          start %6.1f ms, resident %6d kB\n' "$xt" "$xm"
printf 'kv2:                        start %6.1f ms, resident %6d kB\n' "$kt" "$km"
awk -v kt="$kt" -v bt="$bt" -v km="$km" -v bm="$bm" -v tt="$tt" -v tm="$tm" -v xt="$xt" -v xm="$xm" 'BEGIN {
  printf "kv2 / bare window:          start %.2f, memory %.2f\n", kt / bt, km / bm
  printf "kv2 / window with one line: start %.2f, memory %.2f (goal 1.05 on both)\n", kt / tt, km / tm
  printf "kv2 / xpad:                 start %.2f (goal 0.70), memory %.2f\n", kt / xt, km / xm }'
