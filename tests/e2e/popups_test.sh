#!/usr/bin/env bash
# The popups of the main window under a real X server and window manager, driven by the real
# pointer and keyboard: hovering a circle opens its group's stay-on-top tool window where it
# belongs; the board closes it; the pointer inside keeps it until it leaves by any edge, title bar
# included; a click pins it and checks its Settings item; Done closes and unchecks; Settings opens
# a group pinned; Next walks on; and while a popup is active its whole group glows hot.
set -euo pipefail
program=$1
photo=$2
artifacts=${3:-.}
source "$(dirname "$0")/x11.sh"
source "$(dirname "$0")/board.sh"
x11_start 1280x800
export QT_QPA_PLATFORM=xcb
work=$(mktemp -d)

fail() { echo "$*" >&2; cat "$work/out" >&2; exit 1; }

# Waits until the window with this title is shown (or, with "hidden", gone).
wait_for() {
  local title=$1 want=${2:-shown} i
  for i in $(seq 50); do
    if [[ $want == shown ]]; then [[ -n $(x11_visible "$title") ]] && return 0
    else [[ -z $(x11_visible "$title") ]] && return 0; fi
    sleep 0.1
  done
  fail "'$title' is not $want"
}

# Stays true for a while: the window with this title is still shown.
still_shown() {
  sleep 0.6
  [[ -n $(x11_visible "$1") ]] || fail "'$1' closed: $2"
}

"$program" >"$work/out" 2>&1 &
X11_PIDS+=("$!")
window=$(x11_window "Setup")
# The help window opens by itself over the board: the user closes it.
x11_close "Instructions for Settings utility"
sleep 1
find_board "$window" "$photo" "$work" || fail "the board is not shown"

# "Output Termination" is TermoutPanel's popup: its stored place and size.
termout_panel="248 24 225 65"

# Screen points on the board: over the first circle of each group, and off every circle.
output_circle="$((bx + 52 + 7)) $((by + 63 + 11))"
input_circle="$((bx + 62 + 11)) $((by + 8 + 7))"
off_circles="$((bx + 520)) $((by + 120))"
point() { xdotool mousemove $1 $2; }

# Pixels of a circle that are near white in every channel: the hot ring's core.
white_in() {
  convert "$1" -crop "$4x$5+$((bx + $2))+$((by + $3))" +repage -separate -evaluate-sequence min \
    -threshold 85% -format "%[fx:round(mean*w*h)]" info:
}

output_circles=("52 115 14 22" "52 63 14 22" "52 7 14 22" "178 6 14 22")

# Hover: the popup appears where it belongs, a stay-on-top tool window.
point $output_circle
popup=$(x11_window "Output Termination")
await_popup_place "$popup" $termout_panel || fail "the popup is out of place"
xprop -id "$popup" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE || fail "the popup is not kept on top"
xprop -id "$popup" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_UTILITY || fail "the popup is no tool window"

# While it is active, the whole group shows the hot ring; another group stays as it was.
for i in $(seq 50); do
  xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | grep -qi "$(printf '0x%x' "$popup")" && break
  sleep 0.1
done
sleep 0.3
x11_screenshot "$artifacts/popups_hot.png"
for c in "${output_circles[@]}"; do
  read -r x y w h <<<"$c"
  before=$(white_in "$work/plain.png" $x $y $w $h)
  now=$(white_in "$artifacts/popups_hot.png" $x $y $w $h)
  (( now >= before + 4 )) || fail "no hot ring at $x,$y: $before white pixels before, $now now"
done
[[ $(white_in "$work/plain.png" 300 77 32 18) == $(white_in "$artifacts/popups_hot.png" 300 77 32 18) ]] ||
  fail "the clock circle changed"

# Onto the board: closed.
point $off_circles
wait_for "Output Termination" hidden

# Into the popup: it stays while the pointer is inside, title bar included, and closes once the
# pointer has left over the title bar.
point $output_circle
wait_for "Output Termination"
read -r px py pw ph pcx pcy pcw pch < <(frame_of "$popup")
point $((pcx + pcw / 2)) $((pcy + 20))
still_shown "Output Termination" "the pointer is inside it"
point $((px + 40)) $((py + 3))
still_shown "Output Termination" "the pointer is on its title bar"
point $((px + 40)) $((py - 30))
wait_for "Output Termination" hidden

# A click pins it: the board no longer closes it, and its menu item is checked, so choosing the
# item closes it.
point $output_circle
wait_for "Output Termination"
xdotool click 1
point $off_circles
still_shown "Output Termination" "it is pinned"
choose_settings_item() {
  xdotool windowactivate --sync "$window"
  xdotool key --clearmodifiers alt+s
  sleep 0.5
  xdotool key "$1"
}
choose_settings_item o
wait_for "Output Termination" hidden

# Unchecked now: the item opens the group pinned.
choose_settings_item o
wait_for "Output Termination"
point $output_circle
point $off_circles
still_shown "Output Termination" "opened from the menu, it is pinned"

# Done closes it and clears the check: the item opens it again.
done_button() { echo "$((pcx + pcw - 64 + 29)) $((pcy + pch - 44 + 12))"; }
next_button() { echo "$((pcx + (pcw - 58) / 2 + 29)) $((pcy + pch - 44 + 12))"; }
read -r px py pw ph pcx pcy pcw pch < <(frame_of "$popup")
point $(done_button)
xdotool click 1
wait_for "Output Termination" hidden
choose_settings_item o
wait_for "Output Termination"

# Next walks to the next group, pinned.
read -r px py pw ph pcx pcy pcw pch < <(frame_of "$popup")
point $(next_button)
xdotool click 1
wait_for "Input Termination"
wait_for "Output Termination" hidden
point $off_circles
still_shown "Input Termination" "Next opens it pinned"
x11_screenshot "$artifacts/popups_next.png"
echo "popups test passed"
