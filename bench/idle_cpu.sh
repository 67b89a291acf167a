#!/usr/bin/env bash
# What a player at rest costs: plays example projects in a window (SDL backend) on an X server of
# its own (Xvfb), lets each settle, then reads the processor time the process used over a span
# of wall time (10 s by default) from /proc. A player with nothing animating should sleep until
# an event, a timer or a message is due: well under 1 % of a core.
#
#   bench/idle_cpu.sh [BUILD_DIR] [EXAMPLE...]      (default: build, calculator scene)
#   IDLE_SECONDS=10 SETTLE_SECONDS=3                 the measured span and the wait before it
#
# Prints one line per example: the share of one core over the span, and per thread of the
# program the processor time and the times it was woken (voluntary context switches). Not a
# test: the figure depends on the machine and its load.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-build}; shift || true
case $dir in /*) ;; *) dir=$top/$dir ;; esac
examples=("$@"); ((${#examples[@]})) || examples=(calculator scene)
span=${IDLE_SECONDS:-10}
settle=${SETTLE_SECONDS:-3}

kestrun=$(find "$dir" -maxdepth 3 -type f -name kestrun -perm -u+x | head -n 1)
[ -x "$kestrun" ] || { echo "no kestrun under $dir: build first (./run test or cmake --build)" >&2; exit 2; }
command -v Xvfb >/dev/null || { echo "Xvfb is missing (./run setup)" >&2; exit 2; }

export VN_REGISTRY=${VN_REGISTRY:-$dir/registry.vnreg}
export VN_DRIVE_C=${VN_DRIVE_C:-$dir/drive-c}
export VN_DISPLAY=sdl
mkdir -p "$VN_DRIVE_C"
# Projects read their files from the folder they are played in, as ./run demo plays them.
cd "$top"

# An X server of our own on a free display number.
exec {fd}< <(Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp 2>/dev/null & echo "pid $!"; wait)
read -r _ xpid <&"$fd"
read -r number <&"$fd"
export DISPLAY=:$number
trap 'kill "$xpid" 2>/dev/null || true' EXIT

ticks=$(getconf CLK_TCK)
# utime + stime of a process or thread, in clock ticks.
cputicks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "$1/stat"; }
switches() { awk '/^voluntary_ctxt_switches/ { print $2 }' "$1/status"; }

for example in "${examples[@]}"; do
  project=$dir/examples/$example.tsk
  [ -f "$project" ] || { echo "$example: no $project" >&2; continue; }
  "$kestrun" "$project" >/dev/null 2>&1 &
  pid=$!
  sleep "$settle"
  if ! kill -0 "$pid" 2>/dev/null; then echo "$example: the player ended early" >&2; continue; fi
  declare -A before=() woken=()
  for t in /proc/$pid/task/*; do before[${t##*/}]=$(cputicks "$t"); woken[${t##*/}]=$(switches "$t"); done
  start=$(cputicks /proc/$pid)
  sleep "$span"
  end=$(cputicks /proc/$pid)
  threads=""
  for t in /proc/$pid/task/*; do
    id=${t##*/}
    [ -n "${before[$id]:-}" ] || { before[$id]=0; woken[$id]=0; }
    threads+=$(printf ' [%s %s: %d ticks, %d wakes]' "$id" "$(cat "$t/comm")" \
      $(($(cputicks "$t") - before[$id])) $(($(switches "$t") - woken[$id])))
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  awk -v e="$example" -v d=$((end - start)) -v hz="$ticks" -v s="$span" \
    'BEGIN { printf "%-12s %6.2f %% of a core over %d s\n", e, 100 * d / hz / s, s }'
  echo "   threads:$threads"
  unset before woken
done
