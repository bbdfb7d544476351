#!/usr/bin/env bash
# The program's main window under a real X server and window manager: titled "Setup", maximised
# over the work area, the photograph centred on the window's outer size with a ring over each
# jumper, and both File > Exit
# (by keyboard) and the window manager's close end the program with status 0.
set -euo pipefail
program=$1
photo=$2
artifacts=${3:-.}
source "$(dirname "$0")/x11.sh"
source "$(dirname "$0")/board.sh"
x11_start 1280x800
export QT_QPA_PLATFORM=xcb
work=$X11_WORK

start_program() {
  "$program" >"$work/out" 2>&1 &
  pid=$!
  X11_PIDS+=("$pid")
  window=$(x11_window "Setup")
}

start_program
# The help window opens by itself over the photograph: the user closes it.
x11_close "Instructions for Settings utility"

# Maximised over the work area.
read -r _ _ area_w area_h _ < <(xprop -root _NET_WORKAREA | sed 's/.*= //; s/,//g')
for i in $(seq 50); do
  read -r fx fy fw fh cx cy _ < <(frame_of "$window")
  [[ $fx -eq 0 && $fy -eq 0 && $fw -eq $area_w && $fh -eq $area_h ]] && break
  sleep 0.1
done
[[ $fx -eq 0 && $fy -eq 0 && $fw -eq $area_w && $fh -eq $area_h ]] ||
  { echo "window frame $fx,$fy ${fw}x$fh is not the work area ${area_w}x$area_h" >&2; exit 1; }
xprop -id "$window" _NET_WM_STATE | grep -q _NET_WM_STATE_MAXIMIZED_HORZ || { echo "not maximised" >&2; exit 1; }

# The photograph, centred on the outer size: left = (outer width - 600) div 2 in client
# coordinates. The menu bar's height is not known here, so the rows are searched.
check_picture() {
  x11_screenshot "$artifacts/main_window.png"
  left=$((cx + (fw - 600) / 2))
  top=$((cy + (fh - 206) / 2))
  convert "$artifacts/main_window.png" -crop "600x266+${left}+${top}" +repage "$work/strip.png"
  convert "$photo" "$work/photo.png"
  result=$(compare -metric RMSE -dissimilarity-threshold 1 -subimage-search "$work/strip.png" "$work/photo.png" null: 2>&1 || true)
  # ImageMagick answers "<error> (<normalised error>) @ <x>,<y>".
  at=$(sed -n 's/.*@ //p' <<<"$result")
  echo "photograph search: $result"
  [[ $at == "0,"* ]] || { echo "the photograph is not at the centred column: $result" >&2; return 1; }
  menu_height=${at#0,}
  (( menu_height > 10 && menu_height < 60 )) || { echo "odd menu bar height $menu_height" >&2; return 1; }
  convert "$artifacts/main_window.png" -crop "600x206+${left}+$((top + menu_height))" +repage "$work/shown.png"
  check_rings "$work/shown.png" "$work/photo.png"
}

# The window may still be painting: look again a few times before giving up.
for attempt in $(seq 10); do
  check_picture && break
  (( attempt < 10 )) || exit 1
  sleep 0.5
done

# File > Exit from the keyboard.
xdotool windowactivate --sync "$window"
xdotool key --clearmodifiers alt+f
sleep 0.5
xdotool key e
x11_wait_exit "$pid" 10
[[ $X11_STATUS -eq 0 ]] || { echo "File > Exit ended with $X11_STATUS" >&2; cat "$work/out" >&2; exit 1; }

# The window manager's close.
start_program
sleep 0.5
wmctrl -i -c "$window"
x11_wait_exit "$pid" 10
[[ $X11_STATUS -eq 0 ]] || { echo "closing ended with $X11_STATUS" >&2; cat "$work/out" >&2; exit 1; }
echo "main window test passed"
