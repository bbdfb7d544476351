#!/usr/bin/env bash
# The keyboard-only journey under a real X server and openbox: real key presses, and the pointer
# parked in a corner before the program starts, never moved again. The help window goes with
# Alt+F4; Tab reaches the board, whose focused circle shows its mark; each option is opened from
# its circle with Enter, its list stepped with Down (the jumper drawing follows) and its popup
# closed with Esc; Next, Previous and Done are reached with Tab and pressed with Enter; the help
# window comes back from the Help menu and its Start opens the first option.
set -euo pipefail
program=$1
photo=$2
artifacts=${3:-.}
source "$(dirname "$0")/x11.sh"
source "$(dirname "$0")/board.sh"
x11_start 1280x1024 openbox
export QT_QPA_PLATFORM=xcb
work=$X11_WORK
artifacts=$artifacts/keyboard
mkdir -p "$artifacts"

X11_FAIL_PREFIX=keyboard
X11_FAIL_SHOT=$artifacts/failed.png
X11_FAIL_LOGS=("$work/out")
# The screenshot the board was last looked for in, beside the one of the failure.
fail_details() { cp "$work/plain.png" "$artifacts/plain.png" 2>/dev/null; }

key() { xdotool key --clearmodifiers "$@"; }

# The twelve circles ("left top width height" on the board) in the order of the Settings menu:
# Output Termination's four, Input Termination's four, Clock Rate's four, each group in child
# order.
circles=("52 115 14 22" "52 63 14 22" "52 7 14 22" "178 6 14 22"
  "63 64 22 14" "62 8 22 14" "62 115 22 14" "189 8 22 14"
  "300 77 32 18" "339 77 32 18" "377 77 32 18" "417 77 32 18")

# Pixels in the band three pixels wide around circle $2 that differ from the plain board in
# screenshot $1: the focus mark lies there, outside the ring. The circle's own rectangle is left
# out (an opened group's circles come to the front, over their neighbours).
mark_pixels() {
  local x y w h
  read -r x y w h <<<"${circles[$2]}"
  local area="$((w + 6))x$((h + 6))+$((bx + x - 3))+$((by + y - 3))"
  local inside="rectangle 3,3 $((w + 2)),$((h + 2))"
  convert "$work/plain.png" -crop "$area" +repage -fill black -draw "$inside" "$work/mark_plain.png"
  convert "$1" -crop "$area" +repage -fill black -draw "$inside" "$work/mark_now.png"
  compare -metric AE "$work/mark_plain.png" "$work/mark_now.png" null: 2>&1 || true
}

# Waits until circle $1 shows the focus mark and circle $2 (if given) shows none.
expect_mark() {
  local i on off
  for i in $(seq 30); do
    x11_screenshot "$work/board.png"
    on=$(mark_pixels "$work/board.png" "$1")
    off=0
    [[ -n ${2:-} ]] && off=$(mark_pixels "$work/board.png" "$2")
    ((on > 20 && off == 0)) && return 0
    sleep 0.1
  done
  cp "$work/board.png" "$artifacts/mark_failed.png"
  fail "circle $1 should show the focus mark (changed pixels: $on) and ${2:-none} none ($off)"
}

# Waits until the main window is active again, the board's focus with it.
await_main() { x11_wait_active "$window" || fail "the main window did not take the keyboard back"; }

xdotool mousemove 1279 1023
"$program" >"$work/out" 2>&1 &
X11_PIDS+=("$!")
window=$(x11_window "Setup") || fail "the main window did not open"

help_title="Instructions for Settings utility"
help=$(x11_window "$help_title") || fail "the help window did not open"
x11_wait_active "$help" || fail "the help window did not take the keyboard"
key alt+F4
wait_for "$help_title" hidden
await_main
settled_frame "$window" >/dev/null
wait_for_board 10 0.5 "the board is not shown" "$window" "$photo" "$work"
# The board was shown unmarked, as a pointer's user sees it: find_board compared it with the
# photograph. The first Tab goes to the first circle.
key Tab
expect_mark 0
cp "$work/board.png" "$artifacts/marked.png"

# Each option from its circle: Enter opens its popup with the focus on its list, Down picks the
# second item and the drawing follows, Esc closes it and the board has the keyboard back.
options=("Output Termination" "Input Termination" "Clock Rate")
# The drawing in each popup: kind, place and size in the client area, first and second look.
drawings=("two 177 22 18 34 closed open" "two 170 22 34 18 closed open" "three 139 23 43 18 left right")
for g in 0 1 2; do
  title=${options[$g]}
  read -r kind jumper_x jumper_y jumper_w jumper_h first second <<<"${drawings[$g]}"
  if ((g > 0)); then
    key Tab Tab Right Down # the arrows step as Tab does
    expect_mark $((4 * g)) $((4 * g - 1))
  fi
  key Return
  popup=$(x11_window "$title") || fail "Enter on the circle did not open '$title'"
  x11_wait_active "$popup" || fail "'$title' did not take the keyboard"
  read -r _ _ _ _ pcx pcy _ _ < <(settled_frame "$popup")
  expect_cap "$first" "at the first opening"
  key Down
  expect_cap "$second" "after Down in the list"
  key Escape
  wait_for "$title" hidden
  await_main
  expect_mark $((4 * g))
done

# Next, Previous and Done. Every popup opens with the focus on its list, and Tab goes on to its
# jumper drawing, then Previous, Next and Done: Tab three times from Clock Rate's list is Next,
# which opens Output Termination; Tab twice there is Previous, back to Clock Rate, and Tab four
# times is Done.
key Return
wait_for "Clock Rate"
clock=$(x11_window "Clock Rate")
x11_wait_active "$clock" || fail "Clock Rate did not take the keyboard"
key Tab Tab Tab Return
wait_for "Output Termination"
wait_for "Clock Rate" hidden
output=$(x11_window "Output Termination")
x11_wait_active "$output" || fail "Next: Output Termination did not take the keyboard"
key Tab Tab Return
wait_for "Clock Rate"
wait_for "Output Termination" hidden
x11_wait_active "$clock" || fail "Previous: Clock Rate did not take the keyboard"
key Tab Tab Tab Tab Return
wait_for "Clock Rate" hidden
await_main

# The help window from the Help menu; Enter is its Start, which opens the first option.
key alt+h
sleep 0.5
key o
wait_for "$help_title"
x11_wait_active "$help" || fail "the help window shown again did not take the keyboard"
key Return
wait_for "$help_title" hidden
wait_for "Output Termination"
x11_wait_active "$output" || fail "Start: Output Termination did not take the keyboard"
key Escape
wait_for "Output Termination" hidden
await_main
x11_screenshot "$artifacts/done.png"
echo "keyboard test passed"
