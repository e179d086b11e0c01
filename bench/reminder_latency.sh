#!/usr/bin/env bash
# Reminder latency of the real manager on a virtual X server: a reminder is armed for the
# coming minute; kv2 is wrapped by a script that notes when it is launched; the window is
# watched for. Prints both delays from the start of the due second. (When the doorbell
# is asked to play is measured in-process by reminder_bench.)
# Usage: bench/reminder_latency.sh [BUILD_DIR]
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
unset DBUS_SESSION_BUS_ADDRESS
work=$(mktemp -d)
folder="$work/program folder"
mkdir -p "$folder" "$work/runtime"
chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb
cp "$build/kivora/"* "$folder/"
mv "$folder/kv2" "$folder/kv2.real"
printf '#!/bin/sh\ndate +%%s.%%N >> "%s/launched"\nexec "%s/kv2.real"\n' "$work" "$folder" > "$folder/kv2"
chmod +x "$folder/kv2"

now=$(date +%s)
due=$(( (now / 60 + 1) * 60 ))
[ $((due - now)) -lt 10 ] && due=$((due + 60))
printf '[kvrun]=0\0\0\0\0\0\0\0\0\0[mainR]=1[KVnum]=1[remin]=1[dskvr]=0' > "$folder/config.dat"
printf '"00000|%s:00","00000|9:00:00","00000|9:00:00"\r\n' "$(date -d "@$due" +%-H:%M)" > "$folder/remin.ini"

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill $manager $xvfb_pid 2>/dev/null || true; pkill -f "$folder/kv2.real" || true; rm -rf "$work"' EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"
"$folder/quillary2" >/dev/null 2>&1 &
manager=$!

echo "reminder armed for $(date -d "@$due" +%T); waiting..."
while [ "$(date +%s)" -lt $((due + 5)) ]; do
  if xdotool search --onlyvisible --class kv2 >/dev/null 2>&1; then shown=$(date +%s.%N); break; fi
  sleep 0.005
done
[ -n "${shown:-}" ] || { echo "no note window appeared" >&2; exit 1; }
launched=$(head -n1 "$work/launched")
awk -v d="$due" -v l="$launched" -v s="$shown" 'BEGIN {
  printf "note window launched %.0f ms after the due second began (goal 100 ms)\n", (l - d) * 1000
  printf "note window shown    %.0f ms after the due second began (goal 250 ms; polled every ~10 ms)\n", (s - d) * 1000 }'
