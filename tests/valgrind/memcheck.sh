#!/usr/bin/env bash
# The program under valgrind's memcheck from start to exit, in a private X server with a window
# manager: the help window shows by itself and is closed, one popup is opened by hovering its
# circle, pinned by a click and closed, and the program is ended from File > Exit. Passes when
# memcheck counts no error and no block definitely lost; the suppressions name what is left to
# the system's libraries. Arguments: the program, the board photograph, a folder for the log.
set -euo pipefail
program=$1
photo=$2
out=${3:-.}
here=$(cd "$(dirname "$0")" && pwd)
X11_PATIENCE=8 # windows come slowly under memcheck
source "$here/../e2e/x11.sh"
source "$here/../e2e/board.sh"
x11_start 1280x800
export QT_QPA_PLATFORM=xcb
work=$X11_WORK
log=$out/memcheck.log

X11_FAIL_PREFIX=memcheck
# The end of memcheck's log, where its summary stands.
fail_details() { tail -n 60 "$log" >&2 2>/dev/null; }

start=$(date +%s)
valgrind --tool=memcheck --leak-check=full --show-leak-kinds=definite \
  --errors-for-leak-kinds=definite --num-callers=40 --child-silent-after-fork=yes \
  --suppressions="$here/system.supp" --gen-suppressions=all --log-file="$log" \
  "$program" >"$work/out" 2>&1 &
pid=$!
X11_PIDS+=("$pid")

window=$(x11_window "Setup") || fail "no main window"
help=$(x11_window "Instructions for Settings utility") || fail "the help window did not show"
wmctrl -i -c "$help"
x11_wait_gone "Instructions for Settings utility" || fail "the help window stayed"

wait_for_board 60 1 "the board is not shown" "$window" "$photo" "$work"
# Over the first circle of Output Termination; the popup opens, a click pins it.
xdotool mousemove $((bx + 59)) $((by + 74))
popup=$(x11_window "Output Termination") || fail "hovering the circle opened no popup"
xdotool click 1
sleep 2
# Off the circles a pinned popup stays.
xdotool mousemove $((bx + 520)) $((by + 120))
sleep 3
[[ -n $(x11_visible "Output Termination") ]] || fail "the clicked popup was not pinned"
wmctrl -i -c "$popup"
x11_wait_gone "Output Termination" || fail "the popup did not close"

xdotool windowactivate --sync "$window"
xdotool key --clearmodifiers alt+f
sleep 2
xdotool key e
for i in $(seq 600); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.2
done
kill -0 "$pid" 2>/dev/null && fail "File > Exit did not end the program"
status=0
wait "$pid" || status=$?
[[ $status -eq 0 ]] || fail "the program ended with status $status"
seconds=$(($(date +%s) - start))

errors=$(sed -n 's/.*ERROR SUMMARY: \([0-9]*\) errors.*/\1/p' "$log" | tail -n 1)
lost=$(sed -n 's/.*definitely lost: \([0-9,]*\) bytes.*/\1/p' "$log" | tail -n 1)
[[ -n $errors ]] || fail "memcheck wrote no summary"
echo "memcheck: ${seconds}s from start to exit, $errors errors, ${lost:-0} bytes definitely lost"
sed -n 's/^==[0-9]*== *\(\(in use at exit\|definitely\|indirectly\|possibly\|still reachable\|suppressed\):.*\)/memcheck:   \1/p' "$log"
[[ $errors -eq 0 ]] || fail "$errors errors"
[[ ${lost:-0} == 0 ]] || fail "${lost} bytes definitely lost"
echo "memcheck passed"
