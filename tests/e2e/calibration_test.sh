#!/usr/bin/env bash
# A calibration run under a real X server and window manager, in a small host program whose every
# channel fails: Start brings the "Total A/D failure" box to the front and on top, no tick runs
# while it is open, Retry goes on with the next tick, and Cancel (the default button) ends the run
# and gives the run button back its "Start" caption and its start handler. A run that begins while
# another program's window is active still brings its box to the front.
set -euo pipefail
demo=$1
artifacts=${2:-.}
source "$(dirname "$0")/x11.sh"
x11_start 1280x800
export QT_QPA_PLATFORM=xcb
work=$X11_WORK
out=$work/out

X11_FAIL_LOGS=("$out")
ticks() { grep -c '^tick$' "$out" || true; }

# Waits for the failure box, checks that it is kept on top and in the foreground, and leaves its
# id in $box.
wait_for_box() {
  box=$(x11_window "Total A/D failure") || fail "no failure box"
  xprop -id "$box" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE || fail "the box is not kept on top"
  x11_wait_active "$box" || fail "the box is not in the foreground"
}

wait_box_gone() { x11_wait_gone "Total A/D failure" || fail "the failure box stays open"; }

"$demo" "$work/start" >"$out" 2>&1 &
X11_PIDS+=("$!")
window=$(x11_window "Calibration demo")
sleep 0.5
read -r cx cy < <(xwininfo -id "$window" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} END {print x, y}')
run_button="$((cx + 340)) $((cy + 22))"

# Start: the first tick finds every channel bad and asks, with the timer stopped meanwhile.
xdotool mousemove $run_button click 1
wait_for_box
x11_screenshot "$artifacts/calibration_box.png"
sleep 0.5
[[ $(ticks) -eq 1 ]] || fail "ticks ran while the box was open: $(ticks)"

# Retry, the other button: the box goes, and the next tick asks again.
xdotool key Tab
sleep 0.2
xdotool key space
wait_box_gone
wait_for_box
[[ $(ticks) -eq 2 ]] || fail "Retry gave $(ticks) ticks in all"

# Return takes the default button, Cancel: the run ends, and no box comes back.
xdotool key Return
wait_box_gone
sleep 0.5
[[ -z $(x11_visible "Total A/D failure") && $(ticks) -eq 2 ]] || fail "Cancel did not end the run"

# The run button reads "Start" again, and its click starts a new run.
xdotool mousemove $run_button click 1
for i in $(seq 50); do
  [[ $(grep -c '^clicked ' "$out") -ge 2 ]] && break
  sleep 0.1
done
[[ $(grep '^clicked ' "$out" | tail -n 1) == "clicked Start" ]] ||
  fail "the run button did not get Start back"
wait_for_box
xdotool key Return
wait_box_gone

# Another program is active when the next run begins, by itself: its box comes forward all the same.
xmessage -title "Another program" "another program" &
X11_PIDS+=("$!")
other=$(x11_window "Another program")
xdotool windowactivate "$other"
x11_wait_active "$other" || fail "the other program's window did not become active"
touch "$work/start"
wait_for_box
xdotool key Return
wait_box_gone
echo "calibration test passed"
