#!/usr/bin/env bash
# The card configuration page under a real X server and window manager, driven by the real
# pointer and keyboard. For each option: hovering a circle and clicking it pins the option's popup
# where the panel's stored place puts it, moved with the board; the list shows the first item and
# the drawing agrees; the second item chosen with the keyboard moves the cap; focus going to the
# memo and back changes neither; a click on the drawing moves the cap back and the list follows.
#
# The list's text is read through the clipboard: with the focus in the list, select all, copy,
# and xclip reads what the program put there. The cap is found in the drawing's pixels by the
# jumper colour, maroon.
set -euo pipefail
program=$1
photo=$2
artifacts=${3:-.}
source "$(dirname "$0")/x11.sh"
source "$(dirname "$0")/board.sh"
x11_start 1280x800
export QT_QPA_PLATFORM=xcb
work=$X11_WORK

X11_FAIL_LOGS=("$work/out")

"$program" >"$work/out" 2>&1 &
X11_PIDS+=("$!")
window=$(x11_window "Setup")
# The help window opens by itself over the board: the user closes it.
x11_close "Instructions for Settings utility"
wait_for_board 10 0.5 "the board is not shown" "$window" "$photo" "$work"

# Popup client coordinates of the option being tested: pcx, pcy.
in_popup() { echo "$((pcx + $1)) $((pcy + $2))"; }
click_at() {
  xdotool mousemove $1 $2
  xdotool click 1
}

expect_list() {
  local text
  text=$(list_text)
  [[ $text == 'nothing copied' ]] && text='nothing (empty, or not focused)'
  [[ $text == "$1" ]] || fail "$title: the list gave '$text', expected '$1' $2"
}

# One row per option: the popup's title; a circle of its group on the board "x y w h"; the
# panel's stored place and size; the list's and the drawing's places in the panel; the kind of
# jumper; the list's two items and the caps that match them; the keys that choose the second
# item (straight in the list, or through its drop-down).
options=(
  "Clock Rate|300 77 32 18|517 30 228 68|15 20 96 21|139 23 43 18|three|X1|left|X4|right|Down"
  "Output Termination|52 63 14 22|248 24 225 65|17 16 131 21|177 22 18 34|two|Termination on|closed|Termination off|open|alt+Down Down Return"
  "Input Termination|63 64 22 14|0 24 227 66|18 17 131 21|170 22 34 18|two|Termination on|closed|Termination off|open|Down"
)

for option in "${options[@]}"; do
  IFS='|' read -r title circle panel box jumper kind first first_cap second second_cap keys <<<"$option"
  read -r cx cy cw ch <<<"$circle"
  read -r box_x box_y _ box_h <<<"$box"
  read -r jumper_x jumper_y jumper_w jumper_h <<<"$jumper"
  shot_name=$artifacts/card_page_$(tr 'A-Z ' 'a-z_' <<<"$title")

  # Hover, then click to pin.
  xdotool mousemove $((bx + cx + cw / 2)) $((by + cy + ch / 2))
  popup=$(x11_window "$title")
  xdotool click 1

  # The popup's outer frame stands where the panel's stored place puts it.
  await_popup_place "$popup" $panel || fail "$title: the popup is out of place"

  # Pinned: the pointer leaving the circle for the board leaves it open, and it has the focus.
  xdotool mousemove $((bx + 520)) $((by + 120))
  sleep 0.5
  [[ -n $(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null) ]] || fail "$title: the click did not pin the popup"
  for i in $(seq 50); do
    [[ $(xdotool getactivewindow 2>/dev/null) == "$popup" ]] && break
    ((i < 50)) || fail "$title: the pinned popup is not the active window"
    sleep 0.1
  done

  # At the first opening the list shows the first item, as the drawing does. The opening focused
  # the panel's list, the panel entered on the way.
  expect_list "$first" "at the first opening"
  expect_cap "$first_cap" "at the first opening"
  x11_screenshot "${shot_name}_${first_cap}.png"

  # The keyboard chooses the second item: the cap follows.
  xdotool key --clearmodifiers $keys
  expect_list "$second" "after choosing it with the keyboard"
  expect_cap "$second_cap" "after '$second' was chosen"
  x11_screenshot "${shot_name}_${second_cap}.png"

  # Focus leaving the panel for the status memo and coming back into the list changes neither.
  click_at $(in_popup 26 $((pch - 50 - 58 + 20)))
  click_at $(in_popup $((box_x + 20)) $((box_y + box_h / 2)))
  expect_list "$second" "after focus came back into the panel"
  expect_cap "$second_cap" "after focus came back into the panel"

  # A click on the drawing moves the cap back, and the list follows.
  click_at $(in_popup $((jumper_x + jumper_w / 2)) $((jumper_y + jumper_h / 2)))
  expect_cap "$first_cap" "after a click on the drawing"
  click_at $(in_popup $((box_x + 20)) $((box_y + box_h / 2)))
  expect_list "$first" "after a click on the drawing"

  # Done closes the popup, so that it covers nothing of the next option.
  click_at $(in_popup $((pcw - 64 + 29)) $((pch - 44 + 12)))
  for i in $(seq 50); do
    [[ -z $(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null) ]] && break
    ((i < 50)) || fail "$title: Done left the popup open"
    sleep 0.1
  done
done
echo "card page test passed"
