#!/usr/bin/env bash
# Runs the screen demo headless from a script: buttons by key and click, an edit, the LIST
# frame, the question box; checks the exit code, the beep of a refused key and the snapshots.
set -eu
demo="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cat > "$dir/script" <<'SCRIPT'
snap start
key a
click 400 330
type !
key Enter
key q
key l
key Esc
key f
snap question
key y
SCRIPT
QUILLDEX_VIDEO=headless QUILLDEX_SCRIPT_FD=3 QUILLDEX_SNAPSHOT_DIR="$dir" \
  QUILLDEX_TRACE="$dir/trace" "$demo" 3<"$dir/script"
test -s "$dir/start.png"
test -s "$dir/question.png"
grep -qx "BEEP 1500 20" "$dir/trace"
grep -qx "EXIT 0" "$dir/trace"
