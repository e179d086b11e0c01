#!/usr/bin/env bash
# The end-to-end library's window searches against an xdotool of the test's own, which
# answers as the real one does when a window is destroyed while it walks the tree (an X
# error and status 1), when nothing matches (status 1, silent) and when windows match.
# A search must tell "none" from "could not look", so a script waiting for a window to
# go does not take a failed search for its going. And a script that set -e stops names
# the command that stopped it.
KIVORA_MANAGER_TITLE="Kivora v2.2" KIVORA_FIXTURE=/bin/false
source "$(dirname "$0")/e2e_lib.sh"
trap - ERR

fake_bin="$e2e_work/bin"
mkdir -p "$fake_bin"
# The fake xdotool plays the answers in $e2e_work/answers, one a call: "error", "none",
# or the ids to print; the last answer stays.
cat > "$fake_bin/xdotool" <<'EOF'
#!/usr/bin/env bash
answers="$E2E_WORK/answers"
answer=$(head -n1 "$answers")
[ "$(wc -l < "$answers")" -gt 1 ] && sed -i 1d "$answers"
case "$answer" in
  error) echo "X Error of failed request:  BadWindow (invalid Window parameter)" >&2; exit 1 ;;
  none) exit 1 ;;
  *) tr ' ' '\n' <<< "$answer" ;;
esac
EOF
chmod +x "$fake_bin/xdotool"
export PATH="$fake_bin:$PATH" E2E_WORK="$e2e_work"

# answers (one call each, comma-separated) | main_window | notice_shown | window_gone
cases=(
  "4194318|4194318|yes|no"
  "error,4194318|4194318|yes|no"
  "error,error,error,7 8|7|yes|no"
  "none||no|yes"
  "error,none||no|yes"
)
for row in "${cases[@]}"; do
  IFS='|' read -r answers window shown gone <<< "$row"
  answer_with() { tr ',' '\n' <<< "$answers" > "$e2e_work/answers"; }
  answer_with; [ "$(main_window)" = "$window" ] || fail "$answers: main_window gave '$(answer_with; main_window)', not '$window'"
  answer_with; got=no; notice_shown && got=yes
  [ "$got" = "$shown" ] || fail "$answers: notice_shown said $got"
  answer_with; got=no; window_gone '^注意$' && got=yes
  [ "$got" = "$gone" ] || fail "$answers: window_gone said $got"
done

# A search that never gets through is a failure, not "no window": nothing has gone.
echo error > "$e2e_work/answers"
search_windows --name x >/dev/null 2>&1 && fail "a search that kept failing succeeded"
window_gone x 2>/dev/null && fail "a search that kept failing said the window had gone"

# set -e stopping a script: the ERR trap names the line and the command.
cat > "$e2e_work/stops.sh" <<EOF
source "$(cd "$(dirname "$0")" && pwd)/e2e_lib.sh"
window=\$(false)
echo "not reached"
EOF
said=$(KIVORA_MANAGER_TITLE=t KIVORA_FIXTURE=/bin/false bash "$e2e_work/stops.sh" 2>&1) && fail "the stopped script succeeded"
[[ "$said" == *"FAIL: stops.sh line 2: window=\$(false) (status 1)"* ]] || fail "a stop through set -e said: '$said'"
echo "e2e library: passed"
