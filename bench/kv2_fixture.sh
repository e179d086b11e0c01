# Sourced by the kv2 benchmarks: a program folder in a fresh work folder with kv2, one
# note (note one, shown at start) and its place, and a virtual X server of its own
# without a window manager; sets work, folder and DISPLAY. Both go when the script ends;
# a script that defines before_cleanup has it called first (to keep results).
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
end_fixture() {
  if declare -F before_cleanup >/dev/null; then before_cleanup || true; fi
  kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap end_fixture EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"
