#!/usr/bin/env bash
# The program in a Wayland session: weston, headless, with XWayland. With an X display there the
# main window opens through XWayland, where popups can be placed; without one the program runs
# on Wayland itself and says once that the compositor places the popups.
set -euo pipefail
program=$1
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
DISPLAY=$x_display x11_window "Setup" >/dev/null || { cat "$work/xwayland.log" >&2; exit 1; }
! grep -q "compositor places" "$work/xwayland.log" ||
  { echo "the note about Wayland came with an X display there" >&2; cat "$work/xwayland.log" >&2; exit 1; }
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
