#!/usr/bin/env bash
# The designer's controls under a real X server and window manager, with real keys and a real
# pointer: a menu's keys from an edit and from a board, a drag that leaves the window with Shift
# held, and the wheel scrolling the box the board stands in.
set -euo pipefail
demo=$1
artifacts=${2:-.}
source "$(dirname "$0")/x11.sh"
x11_start

out=$X11_WORK/out
"$demo" >"$out" 2>&1 &
pid=$!
X11_PIDS+=("$pid")
X11_FAIL_PREFIX="controls test"
X11_FAIL_LOGS=("$out")

window=$(x11_window "Controls Demo")
x11_wait_active "$window"
x11_wait_for_line "$out" '^board '
read -r _ bx by < <(grep '^board ' "$out" | tail -n 1)

# Ctrl+S from the edit, which has the focus; Delete stays the edit's.
xdotool key ctrl+s
x11_wait_for_line "$out" '^save$'
xdotool key Delete
xdotool key F9
x11_wait_for_line "$out" '^scrolled 0 0$'
grep -q '^delete$' "$out" && fail "Delete in the edit reached the menu"

# A drag begun on the board with Shift held goes on outside the window, and ends there.
shift_left=9 shift=1 # the shift state: ssShift, ssShift + ssLeft
xdotool mousemove $((bx + 30)) $((by + 40))
xdotool keydown shift mousedown 1
x11_wait_for_line "$out" "^down $shift_left 30 40\$"
xdotool mousemove $((bx + 30 + 500)) $((by + 40 + 20))
x11_wait_for_line "$out" "^move $shift_left 530 60\$"
xdotool mouseup 1 keyup shift
x11_wait_for_line "$out" "^up $shift 530 60\$"
x11_screenshot "$artifacts/controls_test.png"

# The board took the focus: Delete is now the menu's, from anywhere in the form.
xdotool key Delete
x11_wait_for_line "$out" '^delete$'

# The wheel over the board scrolls the box.
xdotool mousemove $((bx + 100)) $((by + 100)) click 5 click 5 click 5
sleep 0.2
xdotool key F9
x11_wait_for_line "$out" '^scrolled 0 [1-9]'

wmctrl -i -c "$window"
x11_wait_exit "$pid" 10
[[ $X11_STATUS -eq 0 ]] || fail "ended with status $X11_STATUS"
echo "controls test passed"
