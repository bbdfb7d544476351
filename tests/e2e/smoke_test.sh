#!/usr/bin/env bash
# The platform demo under a real X server and window manager: the real pointer lights the
# graphic control, the program knows where the pointer is, over its window and away from it, and
# closing the window ends the program cleanly.
set -euo pipefail
demo=$1
artifacts=${2:-.}
source "$(dirname "$0")/x11.sh"
x11_start

out=$X11_WORK/out
"$demo" >"$out" 2>&1 &
pid=$!
X11_PIDS+=("$pid")

window=$(x11_window "Platform Demo")
x11_wait_for_line "$out" '^spot '
read -r _ x y < <(grep '^spot ' "$out" | tail -n 1)
# Where the pointer is, as the handlers of its moves are told: where the server put it.
xdotool mousemove "$x" "$y"
x11_wait_for_line "$out" "^enter Spot1 0 at $x $y\$"
x11_screenshot "$artifacts/smoke_test.png"
xdotool mousemove $((x + 150)) "$y"
x11_wait_for_line "$out" "^leave Spot1 0 at $((x + 150)) $y\$"
# Away from the window, which hears nothing of the pointer there: still where it is.
xdotool mousemove 3 3
sleep 0.3
xdotool key ctrl+w
x11_wait_for_line "$out" '^pointer at 3 3$'

wmctrl -i -c "$window"
x11_wait_exit "$pid" 10
[[ $X11_STATUS -eq 0 ]] || { echo "demo ended with status $X11_STATUS" >&2; cat "$out" >&2; exit 1; }
echo "smoke test passed"
