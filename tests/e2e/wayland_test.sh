#!/usr/bin/env bash
# The program in a Wayland session: weston, headless, with XWayland. With an X display there the
# main window opens through XWayland, where popups can be placed; without one the program runs
# on Wayland itself and says once that the compositor places the popups.
#
# Weston's headless seat has no pointer to move (XWayland ends at the first motion asked of it),
# but leaves its pointer resting at the output's centre, where at 1280 x 800 the Clock Rate
# circle comes to stand: as the main window appears the board is entered there, as under any
# desktop where the pointer rests on a circle, and the popup opens. Weston's own X window manager
# places the help window anywhere (it ignores the place asked for), and where the help window
# covers the pointer the popup closes again. So at start-up no popup but Clock Rate's may be open,
# and that one only while nothing covers the pointer.
set -euo pipefail
program=$1
ping=$2
source "$(dirname "$0")/x11.sh"
work=$X11_WORK
export XDG_SESSION_TYPE=wayland
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

weston --backend=headless-backend.so --shell=desktop-shell.so --xwayland --socket=wayland-test \
  --width=1280 --height=800 --idle-time=0 >"$work/weston.log" 2>&1 &
X11_PIDS+=($!)
x11_wait_for_line "$work/weston.log" 'xserver listening on display'
x_display=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$work/weston.log" | head -n 1)
export WAYLAND_DISPLAY=wayland-test

# Both displays: the window is an X window on XWayland.
DISPLAY=$x_display "$program" >"$work/xwayland.log" 2>&1 &
pid=$!
X11_PIDS+=("$pid")
main=$(DISPLAY=$x_display x11_window "Setup") || { cat "$work/xwayland.log" >&2; exit 1; }
! grep -q "compositor places" "$work/xwayland.log" ||
  { echo "the note about Wayland came with an X display there" >&2; cat "$work/xwayland.log" >&2; exit 1; }
help=$(DISPLAY=$x_display x11_window "Instructions for Settings utility") ||
  { echo "the help window did not open on XWayland" >&2; exit 1; }
DISPLAY=$x_display "$ping" "$main" || { echo "the program does not answer" >&2; exit 1; }
for title in "Output Termination" "Input Termination"; do
  [[ -z $(DISPLAY=$x_display x11_visible "$title") ]] || { echo "'$title' opened with no hover" >&2; exit 1; }
done
eval "$(DISPLAY=$x_display xdotool getmouselocation --shell)"
read -r hx hy hw hh < <(DISPLAY=$x_display xwininfo -id "$help" |
  awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}')
covered=no
((X >= hx && X < hx + hw && Y >= hy && Y < hy + hh)) && covered=yes
clock=no
[[ -n $(DISPLAY=$x_display x11_visible "Clock Rate") ]] && clock=yes
echo "pointer at $X,$Y; help window at $hx,$hy, covering it: $covered; Clock Rate open: $clock"
[[ $clock == no || $covered == no ]] ||
  { echo "the Clock Rate popup stayed open under the help window" >&2; exit 1; }
kill "$pid"
x11_wait_exit "$pid" 10

# Wayland alone: the program keeps running and says why popups may land elsewhere, once.
"$program" >"$work/wayland.log" 2>&1 &
pid=$!
X11_PIDS+=("$pid")
x11_wait_for_line "$work/wayland.log" "compositor places the popups"
sleep 2
kill -0 "$pid" 2>/dev/null || { echo "the program ended on Wayland" >&2; cat "$work/wayland.log" >&2; exit 1; }
[[ $(grep -c "compositor places" "$work/wayland.log") -eq 1 ]] ||
  { echo "the note about Wayland came more than once" >&2; cat "$work/wayland.log" >&2; exit 1; }
echo "wayland test passed"
