#!/usr/bin/env bash
# Runs the on-screen benchmark under each window manager in a private X server of its own;
# configured into the build tree, run it from there:
#   build/bench/onscreen/run.sh [RUNS] [SHOWS-AGAIN] [MANAGER...]
# RUNS starts of each program (10 unless told), each with one first show and SHOWS-AGAIN shows
# again (3 unless told), each followed by a hide; the managers are openbox, xfwm4, metacity,
# mutter and kwin unless named. ONSCREEN_AGAINST=PROGRAM measures against another build of ours
# instead of the plain program.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
runs=${1:-10}
reshows=${2:-3}
shift $(($# < 2 ? $# : 2))
managers=("$@")
source "@PROJECT_SOURCE_DIR@/tests/e2e/x11.sh"
((${#managers[@]})) || managers=("${X11_WINDOW_MANAGERS[@]}")
summary=$X11_WORK/summary
for wm in "${managers[@]}"; do
  (
    trap x11_cleanup EXIT # a subshell does not inherit the trap
    x11_start 1280x1024 "$wm"
    export QT_QPA_PLATFORM=xcb
    "$here/onscreen_driver" "$wm" "@PROJECT_SOURCE_DIR@/assets/board.jpg" "$here/xcb_count.so" \
      "$X11_WORK" "@JUMPER_SETUP@" "$here/onscreen_plain" "$runs" "$reshows" "$summary"
  ) || echo "| $wm | failed |" >>"$summary"
done
echo
other=plain
[[ -z ${ONSCREEN_AGAINST:-} ]] || other=other
echo "| manager | first show: ours | $other | ratio | show again: ours | $other | ratio | hide: ours | $other | ratio | round trips per show again: ours | $other |"
echo "|---|---|---|---|---|---|---|---|---|---|---|---|"
cat "$summary"
