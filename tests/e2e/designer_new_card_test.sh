#!/usr/bin/env bash
# A new card made in the card designer under a real X server and window manager, with the real
# pointer and keys: --design of a file not there yet asks for the photograph (one lying in
# another folder), two settings circles are drawn on it with the palette's tool and a two-pin
# panel added; the two circles, selected together, get their title and panel typed in the
# property inspector; Ctrl+S writes the description and copies the photograph beside it; the
# file passes --check, and --card shows the group's popup when the pointer rests on a circle.
set -euo pipefail
program=$1
photo_source=$2
ping=$3
artifacts=${4:-.}
source "$(dirname "$0")/x11.sh"
source "$(dirname "$0")/board.sh"
work=$X11_WORK

x11_start 1280x800
export QT_QPA_PLATFORM=xcb
mkdir "$work/card" "$work/photos"
photo=$work/photos/board.jpg
cp "$photo_source" "$photo"
desc=$work/card/new.desc

X11_FAIL_PREFIX="designer new card test"
X11_FAIL_SHOT=$artifacts/designer_new_card_failed.png
X11_FAIL_LOGS=("$work/err")

"$program" --design "$desc" >"$work/err" 2>&1 &
pid=$!
X11_PIDS+=("$pid")
# The photograph's dialog comes with its file name field ready for typing.
dialog=$(x11_window "The Card's Photograph") || fail "no dialog for the photograph"
x11_wait_active "$dialog"
"$ping" "$dialog"
xdotool type --delay 20 "$photo"
xdotool key Return
# A new card is unsaved from the start.
window=$(x11_window '\*new\.desc .* Card Designer') || fail "no designer window"
x11_wait_active "$window"
"$ping" "$window"

find_designed_board "$window" "$photo" "$work" || fail "the board is not shown"

# A palette's button by the keyboard: Shift+F11 gives the structure tree the keyboard, and
# Shift+Tab goes back from it through the palette's buttons, the last first.
palette() {
  xdotool key shift+F11
  "$ping" "$window"
  local i
  for ((i = 0; i < $1; i++)); do xdotool key shift+Tab; done
  xdotool key space
  "$ping" "$window"
}
# A rectangle dragged on the photograph, from one photograph pixel to another.
drag() {
  xdotool mousemove $((bx + $1)) $((by + $2))
  "$ping" "$window"
  xdotool mousedown 1
  "$ping" "$window"
  xdotool mousemove $((bx + ($1 + $3) / 2)) $((by + ($2 + $4) / 2))
  "$ping" "$window"
  xdotool mousemove $((bx + $3)) $((by + $4))
  "$ping" "$window"
  xdotool mouseup 1
  "$ping" "$window"
}
settings_circle=5 two_pin_panel=2
palette $settings_circle
drag 100 100 132 118
palette $settings_circle
drag 200 100 232 118
palette $two_pin_panel
x11_screenshot "$artifacts/designer_new_card_drawn.png"

# Both circles selected on the board, then their title and panel typed in the inspector: F11
# gives it the keyboard at the name, and Tab walks the fields in order, each written one's Reset
# button after it: Tag, Left and Reset, Top and Reset, Width and Reset, Height and Reset, Hint,
# CreatePopup, HighlightType, RadioPanel, Title.
xdotool mousemove $((bx + 116)) $((by + 109)) click 1
"$ping" "$window"
xdotool keydown shift mousemove $((bx + 216)) $((by + 109)) click 1 keyup shift
"$ping" "$window"
xdotool key F11
"$ping" "$window"
for i in $(seq 14); do xdotool key Tab; done
xdotool type --delay 20 "Clock Rate"
xdotool key Return
"$ping" "$window"
xdotool key shift+Tab
xdotool type --delay 20 "RadioPanel1"
xdotool key Return
# The panel's writer asks whether the other circle of the group takes the panel too: Enter
# answers with the default, Yes.
confirm=$(x11_window "Confirm") || fail "the group was not asked about"
x11_wait_active "$confirm"
xdotool key Return
x11_wait_gone "Confirm" || fail "the question stays"
"$ping" "$window"
x11_screenshot "$artifacts/designer_new_card.png"
[[ ! -e $desc ]] || fail "written before it was saved"
xdotool key ctrl+s
x11_window 'new\.desc .* Card Designer' >/dev/null || fail "the title still shows a change after saving"

# Both circles with their title and panel; the photograph beside the description, as it was.
cmp -s "$photo" "$work/card/board.jpg" || fail "the photograph was not copied beside the description"
for circle in BoardHighlight1 BoardHighlight2; do
  block=$(sed -n "/object $circle: TBoardHighlight/,/end/p" "$desc")
  grep -qx "      RadioPanel = RadioPanel1" <<<"$block" || { cat "$desc" >&2; fail "$circle has no panel"; }
  grep -qx "      Title = 'Clock Rate'" <<<"$block" || { cat "$desc" >&2; fail "$circle has no title"; }
done
status=0
env -u DISPLAY "$program" --check "$desc" >"$work/check" 2>&1 || status=$?
# A new card's supporter has empty texts and its help names no first circle, which the checks
# warn of: it reads without an error.
[[ $status -eq 0 ]] && ! grep -q ": error: " "$work/check" || { cat "$work/check" >&2; fail "--check failed with status $status"; }
wmctrl -i -c "$window"
x11_wait_exit "$pid" 10 || fail "the designer did not close"
[[ $X11_STATUS -eq 0 ]] || fail "the designer ended with status $X11_STATUS"

# The card as a technician sees it: the pointer resting on either circle opens the group's
# popup.
"$program" --card "$desc" >"$work/err" 2>&1 &
pid=$!
X11_PIDS+=("$pid")
card=""
for i in $(seq 100); do
  card=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1 || true)
  [[ -n $card ]] && break
  sleep 0.1
done
[[ -n $card ]] || fail "--card shows no window"
# The help window opens by itself over the board: the user closes it.
x11_close "Instructions for Settings utility" || fail "no help window"
x11_wait_active "$card"
"$ping" "$card"
wait_for_board 10 0.5 "the card's board is not shown" "$card" "$photo" "$work"
for circle in "116 109" "216 109"; do
  read -r x y <<<"$circle"
  xdotool mousemove $((bx + x)) $((by + y))
  popup=$(x11_window "Clock Rate") || fail "no popup of the group on the circle at $circle"
  "$ping" "$card"
  x11_screenshot "$artifacts/designer_new_card_page.png"
  # Off the circles, the popup goes.
  xdotool mousemove $((bx + 400)) $((by + 280))
  x11_wait_gone "Clock Rate" || fail "the popup stays off the circle"
done
wmctrl -i -c "$card"
x11_wait_exit "$pid" 10 || fail "the card did not close"
echo "designer new card test passed"
