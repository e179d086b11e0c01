#!/usr/bin/env bash
# The manager's figures on a virtual X server with a notification area (trayer) and no
# window manager:
#  - start to tray icon ready, splash excluded, and resident memory, against a bare Qt
#    window with a tray icon (interleaved runs, medians);
#  - processor time while the splash is up;
#  - processor time and wake-ups of the idle manager with a reminder armed.
# Usage: bench/quillary2_startup.sh [BUILD_DIR] [RUNS] [IDLE_SECONDS]
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
runs=${2:-9}
idle_seconds=${3:-30}
for tool in "$build/bench/traywatch" "$build/bench/bare_tray" "$build/kivora/quillary2"; do
  [ -x "$tool" ] || { echo "missing $tool: build the project first" >&2; exit 2; }
done
unset DBUS_SESSION_BUS_ADDRESS

work=$(mktemp -d)
folder="$work/program folder"
mkdir -p "$folder" "$work/runtime"
chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb
cp "$build/kivora/"* "$folder/"
# Note one in the editor; a daily reminder for note one armed at 9:00.
printf '[kvrun]=0\0\0\0\0\0\0\0\0\0[mainR]=0[KVnum]=1[remin]=1[dskvr]=0' > "$folder/config.dat"
printf '"12-14-2026 \xd0\xc7\xc6\xda\xd2\xbb 8:00:00","\xb1\xe3\xcc\xf5\xd2\xbb\r\nbuy milk",12640511,"",10.5,#FALSE#,#FALSE#\r\n' > "$folder/note.dat"
[ "$(date +%H)" = "09" ] && { echo "run this outside 9 o'clock: the armed reminder would ring" >&2; exit 2; }

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill $tray_pid $xvfb_pid 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"
trayer --edge top --align right --widthtype request --height 32 --SetDockType false >/dev/null 2>&1 &
tray_pid=$!
sleep 1

median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
bare_ready=(); bare_rss=(); ready=(); rss=(); splash_cpu=(); splash_ms=()
"$build/bench/traywatch" "$build/bench/bare_tray" >/dev/null   # warm the caches once
for _ in $(seq "$runs"); do
  read -r _ _ embedded _ m < <("$build/bench/traywatch" "$build/bench/bare_tray")
  bare_ready+=("$embedded"); bare_rss+=("$m")
  read -r mapped unmapped embedded cpu m < <("$build/bench/traywatch" "$folder/quillary2")
  # Start to the splash on screen, plus the splash's end to the icon in the tray.
  ready+=("$(awk -v a="$mapped" -v u="$unmapped" -v e="$embedded" 'BEGIN { print a + e - u }')")
  rss+=("$m"); splash_cpu+=("$cpu"); splash_ms+=("$(awk -v a="$mapped" -v u="$unmapped" 'BEGIN { print u - a }')")
done
br=$(median "${bare_ready[@]}"); bm=$(median "${bare_rss[@]}")
mr=$(median "${ready[@]}"); mm=$(median "${rss[@]}")
sc=$(median "${splash_cpu[@]}"); sm=$(median "${splash_ms[@]}")
echo "medians of $runs interleaved runs"
printf 'bare Qt window with tray icon: tray ready %7.1f ms, resident %6d kB\n' "$br" "$bm"
printf 'quillary2 (splash excluded):   tray ready %7.1f ms, resident %6d kB\n' "$mr" "$mm"
awk -v mr="$mr" -v br="$br" -v mm="$mm" -v bm="$bm" 'BEGIN {
  printf "quillary2 / bare:              start %.2f, memory %.2f (goal 1.15 on both)\n", mr / br, mm / bm }'
awk -v c="$sc" -v s="$sm" 'BEGIN {
  printf "splash: up %.0f ms, processor %.0f ms = %.1f%% of one core (goal under 5%%)\n", s, c, 100 * c / s }'

# The idle manager with the reminder armed, hidden in the tray (as it starts at log-on)
# and shown: processor time and wake-ups of all its threads.
# Processor time in nanoseconds, of all its threads, from the scheduler's own account
# (/proc/PID/stat's ticks are samples too coarse for a program this quiet).
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ n += $1 } END { printf "%d", n }'; }
# Wake-ups: voluntary context switches of each thread (preemption by other work on a
# loaded machine is not the program's doing), as "thread count" lines.
switches() {
  local task
  for task in /proc/"$1"/task/*; do
    awk -v t="${task##*/}" '/^voluntary_ctxt_switches/ { print t, $2 }' "$task/status" 2>/dev/null || true
  done
}
# The wake-ups between two samples, over the threads present in both (a thread that
# ended in between would otherwise take its count out of the sum).
wake_ups_between() { join <(sort <<<"$1") <(sort <<<"$2") | awk '{ n += $3 - $2 } END { print n + 0 }'; }
for state in 1:hidden 0:shown; do
  printf '[kvrun]=0\0\0\0\0\0\0\0\0\0[mainR]=%s[KVnum]=1[remin]=1[dskvr]=0' "${state%%:*}" > "$folder/config.dat"
  "$folder/quillary2" >/dev/null 2>&1 &
  manager=$!
  sleep 15   # past the splash and the welcome balloon
  t0=$(cpu_ns $manager); s0=$(switches $manager)
  sleep "$idle_seconds"
  t1=$(cpu_ns $manager); s1=$(switches $manager)
  kill -KILL "$manager"; wait "$manager" 2>/dev/null || true
  awk -v t=$((t1 - t0)) -v s="$(wake_ups_between "$s0" "$s1")" -v d="$idle_seconds" -v w="${state#*:}" 'BEGIN {
    printf "idle, reminder armed, window %s, %d s: processor %.3f%% of one core (goal under 0.1%%), %.2f wake-ups a second (goal 1 at most)\n", w, d, 100 * t / 1e9 / d, s / d }'
done
