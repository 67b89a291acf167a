#!/usr/bin/env bash
# Writes the inputs of the whole-program scale runs into a folder:
#   adds-N.vnnet    a vnnet script of N IntAdd processors, no connections
#   pairs-N.tesk    a project source whose start page holds N/2 IntegerConstant -> IntAdd pairs
# for each N given (default 1000 4000). Pack a source with teskpack, then time
#   VN_DISPLAY=headless vnnet adds-N.vnnet
#   VN_DISPLAY=headless VN_EXIT_AFTER_MS=1 kestrun pairs-N.tsk
# (./run vnnet and ./run kestrun set up the build tree's registry).
set -euo pipefail
out=${1:?usage: make_inputs.sh FOLDER [N...]}
shift
sizes=("$@")
((${#sizes[@]})) || sizes=(1000 4000)
mkdir -p "$out"
for n in "${sizes[@]}"; do
  awk -v n="$n" 'BEGIN { for (i = 1; i <= n; ++i) printf "new Add%d IntAdd\n", i }' >"$out/adds-$n.vnnet"
  awk -v n="$n" 'BEGIN {
    print "document \"Pairs\"\nwindow 640 480\npage \"Pairs\" start"
    for (i = 1; i <= n / 2; ++i) {
      x = ((i - 1) % 25) * 48 + 4; y = int((i - 1) / 25) * 20 + 4
      printf "  plugcompo Const%d %d %d 20 16\n    processor IntegerConstant\n    data str=%d\n", i, x, y, i
      printf "    connect val -> Add%d.a\n  end plugcompo\n", i
      printf "  plugcompo Add%d %d %d 20 16\n    processor IntAdd\n    input b integer 1\n  end plugcompo\n", i, x + 24, y
    }
    print "end page"
  }' >"$out/pairs-$n.tesk"
done
