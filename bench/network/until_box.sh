#!/usr/bin/env bash
# Plays a project headless with kestrun and ends it as soon as it shows its first message box
# (the box's line on standard error): how long a page takes to be linked, as a whole process.
#   until_box.sh PROJECT.tsk
# KESTRUN names the program (default: kestrun on PATH); VN_REGISTRY and VN_DRIVE_C as for
# ./run kestrun. The status is 1 when kestrun ended without a box.
set -euo pipefail
project=${1:?usage: until_box.sh PROJECT.tsk}
export VN_DISPLAY=headless
coproc player { exec "${KESTRUN:-kestrun}" "$project" 2>&1; }
pid=$player_PID
while IFS= read -r line <&"${player[0]}"; do
  if [[ $line == "[message box]"* ]]; then
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    exit 0
  fi
done
wait "$pid" 2>/dev/null || true
exit 1
