#!/usr/bin/env bash
# Writes the inputs of the whole-program scale runs into a folder:
#   adds-N.vnnet      a vnnet script of N IntAdd processors, no connections
#   widgets-N.vnnet   a vnnet script of N IntegerDisplay widgets placed on the page's grid
#   fanout-N.vnnet    a vnnet script of one IntAdd whose res feeds the a of N-1 others, a value
#                     sent through them all
#   pairs-N.tesk      a project source whose start page holds N/2 IntegerConstant -> IntAdd pairs
#   displays-N.tesk   a project source whose start page holds N/3 IntegerConstant -> IntAdd ->
#                     IntegerDisplay triples and a Starter whose sink shows a message box once
#                     the page is linked
# for each N given (default 1000 4000). Pack a source with teskpack, then time
#   VN_DISPLAY=headless vnnet adds-N.vnnet
#   VN_DISPLAY=headless VN_EXIT_AFTER_MS=1 kestrun pairs-N.tsk
#   until_box.sh displays-N.tsk      (kestrun, ended once the page's box is shown)
# (./run vnnet and ./run kestrun set up the build tree's registry; until_box.sh takes kestrun's
# path from KESTRUN, or finds it on PATH).
set -euo pipefail
out=${1:?usage: make_inputs.sh FOLDER [N...]}
shift
sizes=("$@")
((${#sizes[@]})) || sizes=(1000 4000)
mkdir -p "$out"
for n in "${sizes[@]}"; do
  awk -v n="$n" 'BEGIN { for (i = 1; i <= n; ++i) printf "new Add%d IntAdd\n", i }' >"$out/adds-$n.vnnet"
  awk -v n="$n" 'BEGIN { for (i = 1; i <= n; ++i) printf "new D%d IntegerDisplay\n", i; print "link" }' >"$out/widgets-$n.vnnet"
  awk -v n="$n" 'BEGIN {
    for (i = 0; i < n; ++i) printf "new A%d IntAdd\n", i
    for (i = 1; i < n; ++i) printf "connect A0.res A%d.a\n", i
    print "inject A0.a 1"
  }' >"$out/fanout-$n.vnnet"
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
  awk -v n="$n" 'BEGIN {
    print "document \"Displays\"\nwindow 640 480\npage \"Displays\" start"
    print "  plugcompo Go 600 440 20 16\n    processor Starter\n    connect init -> Ready.sig\n  end plugcompo"
    print "  plugcompo Ready 620 440 20 16\n    processor SignalScriptSink\n    handler SendSignal()\n      MsgBox \"linked\"\n    end handler\n  end plugcompo"
    for (i = 1; i <= (n - 2) / 3; ++i) {
      x = ((i - 1) % 10) * 64 + 2; y = int((i - 1) / 10) * 20 + 2
      printf "  plugcompo Const%d %d %d 16 16\n    processor IntegerConstant\n    data str=%d\n", i, x, y, i
      printf "    connect val -> Add%d.a\n  end plugcompo\n", i
      printf "  plugcompo Add%d %d %d 16 16\n    processor IntAdd\n    input b integer 1\n", i, x + 16, y
      printf "    connect res -> Shown%d.val\n  end plugcompo\n", i
      printf "  plugcompo Shown%d %d %d 30 16\n    processor IntegerDisplay\n  end plugcompo\n", i, x + 32, y
    }
    print "end page"
  }' >"$out/displays-$n.tesk"
done
