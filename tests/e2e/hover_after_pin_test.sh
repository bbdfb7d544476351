#!/usr/bin/env bash
# A hover right after a pinned popup's use opens its popup, every time: the Clock Rate popup
# pinned, its drawing clicked twice, its list clicked and moved on with Down, then the pointer
# straight onto an Output Termination circle. Twenty fresh starts, since what goes wrong depends
# on the order in which crossings arrive.
set -euo pipefail
program=$1
photo=$2
artifacts=$3/hover_after_pin
ping=$4
runs=${5:-20}
source "$(dirname "$0")/x11.sh"
source "$(dirname "$0")/board.sh"
x11_start 1280x1024
export QT_QPA_PLATFORM=xcb
work=$X11_WORK
mkdir -p "$artifacts"

X11_FAIL_SHOT=$artifacts/failed.png
X11_FAIL_LOGS=("$work/out")

for run in $(seq "$runs"); do
  X11_FAIL_PREFIX="run $run"
  "$program" >"$work/out" 2>&1 &
  pid=$!
  X11_PIDS+=("$pid")
  window=$(x11_window "Setup") || fail "the main window did not open"
  x11_close "Instructions for Settings utility" || fail "the help window did not open"
  xdotool mousemove 1270 1010
  wait_for_board 20 0.2 "the board is not shown" "$window" "$photo" "$work"

  # Clock Rate pinned; its drawing (139, 23, 43 x 18 in the panel) clicked twice, its list
  # (15, 20) clicked and Down pressed.
  xdotool mousemove $((bx + 316)) $((by + 86))
  clock=$(x11_window "Clock Rate") || fail "the Clock Rate popup did not open"
  xdotool click 1
  "$ping" "$clock" || fail "the program does not answer"
  read -r _ _ _ _ cx cy _ < <(frame_of "$clock")
  xdotool mousemove $((cx + 160)) $((cy + 32)) click --repeat 2 --delay 100 1
  xdotool mousemove $((cx + 35)) $((cy + 30)) click 1 key Down
  "$ping" "$clock" || fail "the program does not answer"

  # Straight onto the upper Output Termination circle.
  xdotool mousemove $((bx + 59)) $((by + 74))
  x11_window "Output Termination" >/dev/null || fail "hovering Output Termination opened nothing"
  [[ -n $(x11_visible "Clock Rate") ]] || fail "the pinned Clock Rate popup closed"
  kill "$pid"
  x11_wait_exit "$pid" 10 || fail "the program did not end"
done
echo "hover after a pinned popup's use passed $runs times"
