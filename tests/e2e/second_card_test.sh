#!/usr/bin/env bash
# Another card's description started with --card, under a real X server and window manager,
# driven by the real pointer and keyboard.
#
# A broken description first: standard error names the file, line and column, an error dialog
# shows, no card window appears, and the program ends with status 1 once the dialog is closed.
# Then the eight-port card of the tests: its window with the photograph where the description
# puts it (the board is not centred); rings of all three colours; a blue circle's popup without a
# panel below the board; the transmit-mode popup at its panel's place, whose three-pin jumper
# goes round left, right and open with the list following; Next to the first settings group; and
# the Calibration menu opening its group.
set -euo pipefail
program=$1
card=$2
artifacts=${3:-.}
source "$(dirname "$0")/x11.sh"
source "$(dirname "$0")/board.sh"
x11_start 1280x800
export QT_QPA_PLATFORM=xcb
work=$X11_WORK
photo=$(dirname "$card")/board.jpg

X11_FAIL_LOGS=("$work/out" "$work/err")

# --- a broken description ---------------------------------------------------------------------
mkdir "$work/broken"
cp "$photo" "$work/broken/board.jpg"
sed "s|Picture = 'board.jpg'|Picture = '../board.jpg'|" "$card" >"$work/broken/card.desc"
line=$(grep -n "Picture = " "$work/broken/card.desc" | cut -d: -f1)
"$program" --card "$work/broken/card.desc" >"$work/out" 2>"$work/err" &
pid=$!
X11_PIDS+=("$pid")
x11_window "Error" >/dev/null || fail "no error dialog"
# As --check puts it, for an editor to go to.
x11_wait_for_line "$work/err" \
  "^$work/broken/card.desc:$line:15: error: cannot read '../board.jpg': it is not in the folder $work/broken$" ||
  fail "no fault on standard error"
[[ -z $(x11_visible "Eight-Port Setup") ]] || fail "the card's window came up all the same"
x11_screenshot "$artifacts/second_card_error.png"
x11_close "Error"
x11_wait_exit "$pid" 10 || fail "the program went on after the error"
[[ $X11_STATUS -eq 1 ]] || fail "a broken description ended with status $X11_STATUS"

# --- the eight-port card ----------------------------------------------------------------------
"$program" --card "$card" >"$work/out" 2>&1 &
X11_PIDS+=("$!")
window=$(x11_window "Eight-Port Setup") || fail "no card window"
# The help window opens by itself over the board: the user closes it.
x11_close "Instructions for Settings utility"
wait_for_board 10 0.5 "the board is not shown where the description puts it" \
  "$window" "$photo" "$work" 40 48
x11_screenshot "$artifacts/second_card.png"

# Rings: over a circle's rectangle the photograph turns toward the ring's colour. "x y w h" of a
# circle; the answer is the sign of the change of red, green and blue, e.g. "+ + -".
tint_of() {
  local x=$1 y=$2 w=$3 h=$4 shown photo_mean
  shown=$(convert "$work/plain.png" -crop "${w}x$h+$((bx + x))+$((by + y))" +repage \
    -format '%[fx:mean.r] %[fx:mean.g] %[fx:mean.b]' info:)
  photo_mean=$(convert "$photo" -crop "${w}x$h+$x+$y" +repage \
    -format '%[fx:mean.r] %[fx:mean.g] %[fx:mean.b]' info:)
  awk -v a="$shown" -v b="$photo_mean" 'BEGIN {
    split(a, s); split(b, p)
    for (k = 1; k <= 3; ++k) printf "%s%s", (k > 1 ? " " : ""), (s[k] > p[k] ? "+" : "-")
  }'
}
for ring in "60 20 14 22|+ + -|yellow" "2 52 44 180|- - +|blue" "640 180 22 14|+ - -|red"; do
  IFS='|' read -r rect want colour <<<"$ring"
  [[ $(tint_of $rect) == "$want" ]] || fail "no $colour ring over $rect: $(tint_of $rect)"
done

point() { xdotool mousemove "$1" "$2"; }
off_circles() { point $((bx + 300)) $((by + 280)); }

# A blue circle: a popup without a panel, 194 x 141, at the board's left edge 38 below it. The
# board's client coordinates serve as screen coordinates.
point $((bx + 740)) $((by + 30))
popup=$(x11_window "Status LEDs") || fail "no popup over the status lights"
for i in $(seq 30); do
  read -r px py pw ph _ < <(frame_of "$popup")
  [[ "$px $py $pw $ph" == "40 $((48 + 300 + 38)) 194 141" ]] && break
  ((i < 30)) || fail "the status lights' popup stands at $px $py ${pw}x$ph"
  sleep 0.1
done
off_circles
x11_wait_gone "Status LEDs" || fail "the status lights' popup stayed"

# The transmit-mode circle, clicked: its popup pinned at the panel's place (800, 560), the panel
# (240 x 68) over a memo of 72 and the buttons.
point $((bx + 470 + 16)) $((by + 180 + 9))
popup=$(x11_window "Transmit Mode") || fail "no transmit-mode popup"
xdotool click 1
for i in $(seq 30); do
  read -r l r t b < <(xprop -id "$popup" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  read -r px py pw ph pcx pcy pcw pch < <(frame_of "$popup")
  [[ "$px $py $pw $ph" == "800 560 $((240 + l + r)) $((68 + 72 + 51 + t + b))" ]] && break
  ((i < 30)) || fail "the transmit-mode popup stands at $px $py ${pw}x$ph"
  sleep 0.1
done
off_circles
sleep 0.5
[[ -n $(x11_visible "Transmit Mode") ]] || fail "the click did not pin the transmit-mode popup"

# Maroon pixels in a 4 x 14 strip of the 43 x 18 drawing, which stands at (160, 23) in the panel,
# from column x of the drawing.
maroon_at() {
  convert "$work/shot.png" -crop "4x14+$((pcx + 160 + $1))+$((pcy + 23 + 2))" +repage txt:- |
    grep -c '#800000' || true
}
# What the drawing shows: "left" or "right" (the cap over one pair, the other end bare) or
# "open" (no cap), read from the two ends.
cap_now() {
  local left right
  x11_screenshot "$work/shot.png"
  left=$(maroon_at 2)
  right=$(maroon_at 37)
  if ((left == 56 && right == 0)); then echo left
  elif ((left == 0 && right == 56)); then echo right
  elif ((left == 0 && right == 0)); then echo open
  else echo "unclear (maroon: $left left, $right right)"; fi
}
# The drawing shows the cap "$2" (it may not have repainted yet) and the list the text "$1".
expect() {
  local i cap text
  for i in $(seq 20); do
    cap=$(cap_now)
    [[ $cap == "$2" ]] && break
    sleep 0.1
  done
  [[ $cap == "$2" ]] || fail "transmit mode $3: the drawing shows $cap, expected $2"
  xdotool mousemove $((pcx + 15 + 20)) $((pcy + 20 + 10)) click 1
  text=$(list_text)
  [[ $text == "$1" ]] || fail "transmit mode $3: the list shows '$text', expected '$1'"
}
# At the first opening the list shows the jumper's setting: no cap, "Automatic".
expect "Automatic" open "at the first opening"
for step in "RTS controlled|left" "Always enabled|right" "Automatic|open"; do
  IFS='|' read -r text cap <<<"$step"
  xdotool mousemove $((pcx + 160 + 21)) $((pcy + 23 + 9)) click 1
  expect "$text" "$cap" "after a click on the drawing"
done
x11_screenshot "$artifacts/second_card_transmit_mode.png"

# Next walks round the settings to the first group.
xdotool mousemove $((pcx + (pcw - 58) / 2 + 29)) $((pcy + pch - 44 + 12)) click 1
x11_window "Output Termination" >/dev/null || fail "Next did not open the output termination popup"
x11_wait_gone "Transmit Mode" || fail "Next left the transmit-mode popup open"

# The Calibration menu, between Settings and Options, opens the loopback group.
xdotool windowactivate --sync "$window"
xdotool key --clearmodifiers alt+c
sleep 0.5
xdotool key l
x11_window "Loopback Test" >/dev/null || fail "the Calibration menu did not open the loopback popup"
echo "second card test passed"
