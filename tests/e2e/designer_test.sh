#!/usr/bin/env bash
# The card designer under a real X server and window manager, with the real pointer and keys: a
# copy of the eight-port card opened with --design, a circle dragged by a known distance and
# moved on with the arrows, Ctrl+S (the file differs from the original only in that circle's
# Left and Top, by exactly that distance, and passes --check), then every change undone and
# saved again: the file byte for byte the original. The circle's panel, shown as its popup: at the
# place the popup opens for the circle (its outline on the board), a stay-on-top utility window,
# without taking the keys from the board, and a drag of its jumper there is saved as that. Then a
# new card, begun from a photograph chosen when asked, saved with it beside it.
set -euo pipefail
program=$1
card=$2
ping=$3
artifacts=${4:-.}
source "$(dirname "$0")/x11.sh"
source "$(dirname "$0")/board.sh"
work=$X11_WORK

# The designer goes with no other mode.
status=0
env -u DISPLAY "$program" --design "$card" --card "$card" >/dev/null 2>"$work/err" || status=$?
[[ $status -eq 2 && $(head -n 1 "$work/err") == "jumper-setup: option '--design' goes with no other option of the program" ]] ||
  { echo "--design with --card: status $status" >&2; cat "$work/err" >&2; exit 1; }

x11_start 1280x1024 "${5:-openbox}"
export QT_QPA_PLATFORM=xcb
mkdir "$work/card"
desc=$work/card/card.desc
photo=$(dirname "$card")/board.jpg
cp "$card" "$photo" "$work/card/"

"$program" --design "$desc" >"$work/err" 2>&1 &
pid=$!
X11_PIDS+=("$pid")
X11_FAIL_PREFIX="designer test"
X11_FAIL_SHOT=$artifacts/designer_test_failed.png
X11_FAIL_LOGS=("$work/err")

window=$(x11_window 'card\.desc .* Card Designer') || fail "no designer window"
x11_wait_active "$window"
"$ping" "$window"
# Designed, the card's supporter shows no help window at start.
help="Instructions for Settings utility"
[[ -z $(x11_visible "$help") ]] || fail "the designed page showed its help window"

find_designed_board "$window" "$photo" "$work" || fail "the board is not shown"

# A drag with the real pointer from x, y through the steps "dx dy" given, ending at the last.
drag_from() {
  local x=$1 y=$2 step dx dy
  shift 2
  xdotool mousemove "$x" "$y"
  "$ping" "$window"
  xdotool mousedown 1
  "$ping" "$window"
  for step in "$@"; do
    read -r dx dy <<<"$step"
    xdotool mousemove $((x + dx)) $((y + dy))
    "$ping" "$window"
  done
  xdotool mouseup 1
  "$ping" "$window"
}
# ClockHighlight1 stands at 470, 70 and is 32 x 18: dragged from its middle by 23, 11, then the
# arrows: Right, Right, Down, and Shift+Right by ten.
drag_from $((bx + 486)) $((by + 79)) "5 3" "12 6" "23 11"
xdotool key Right Right Down shift+Right
"$ping" "$window"
x11_window '\*card\.desc .* Card Designer' >/dev/null || fail "the title does not show the change"
# Pointed at, a designed circle opens no popup: the one window of its title is the designer's of
# its panel.
[[ $(xdotool search --onlyvisible --name "^Clock Rate\$" | wc -l) -eq 1 ]] || fail "the circle opened its popup"
x11_screenshot "$artifacts/designer_test.png"

# Waits until the description is the given file, byte for byte.
await_file() {
  local i
  for i in $(seq 100); do
    cmp -s "$desc" "$1" && return 0
    sleep 0.1
  done
  diff "$1" "$desc" >&2 || true
  fail "$2"
}

sed '/object ClockHighlight1:/,/end/{s/Left = 470$/Left = 505/;s/Top = 70$/Top = 82/}' "$card" >"$work/expected.desc"
[[ $(diff "$card" "$work/expected.desc" | grep -c '^>') -eq 2 ]] || fail "the expected file is not two lines apart"
xdotool key ctrl+s
await_file "$work/expected.desc" "the saved file is not the original with the circle moved by 35, 12"
x11_window 'card\.desc .* Card Designer' >/dev/null || fail "the title still shows a change after saving"
status=0
env -u DISPLAY "$program" --check "$desc" >"$work/check" 2>&1 || status=$?
[[ $status -eq 0 && ! -s $work/check ]] || { cat "$work/check" >&2; fail "--check failed with status $status"; }

# The drag and the four keys are five steps of undo.
xdotool key ctrl+z ctrl+z ctrl+z ctrl+z ctrl+z
"$ping" "$window"
xdotool key ctrl+s
await_file "$card" "undone and saved, the file is not the original"

# ClockPanel stands at 560, 560 on the page and the board at 40, 48: the popup's outline is at
# 520, 512 on the board. The designer's popup of the panel stands there, as the popup would.
popup=$(x11_window "Clock Rate") || fail "the circle's panel is not shown"
for i in $(seq 30); do
  read -r px py _ _ pcx pcy _ < <(frame_of "$popup")
  [[ "$px $py" == "$((bx + 520)) $((by + 512))" ]] && break
  sleep 0.1
done
[[ "$px $py" == "$((bx + 520)) $((by + 512))" ]] || fail "the panel's popup is at $px, $py, not at its outline $((bx + 520)), $((by + 512))"
xprop -id "$popup" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_UTILITY || fail "the panel's popup is no utility window"
xprop -id "$popup" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE || fail "the panel's popup is not kept on top"
x11_screenshot "$artifacts/designer_test_panel.png"
# ClockJumper stands at 139, 23 on its panel and is 43 x 18: dragged from its middle by 10, 4.
drag_from $((pcx + 160)) $((pcy + 32)) "3 1" "10 4"
xdotool windowactivate --sync "$window"
x11_wait_active "$window"
xdotool key ctrl+s
sed '/object ClockJumper:/,/end/{s/Left = 139$/Left = 149/;s/Top = 23$/Top = 27/}' "$card" >"$work/expected.desc"
[[ $(diff "$card" "$work/expected.desc" | grep -c '^>') -eq 2 ]] || fail "the expected file is not two lines apart"
await_file "$work/expected.desc" "the saved file is not the original with the jumper moved by 10, 4"
xdotool key ctrl+z
"$ping" "$window"
xdotool key ctrl+s
await_file "$card" "undone and saved, the file is not the original"

# Try It: the page as it runs, its help window too, in windows of its own; the page closed, both
# go and the designer goes on.
xdotool key F9
x11_window "Eight-Port Setup" >/dev/null || fail "Try It showed no page"
x11_window "$help" >/dev/null || fail "the tried page showed no help window"
x11_close "Eight-Port Setup" || fail "the tried page did not close"
x11_wait_gone "$help" || fail "the tried page's help window stayed"
x11_wait_active "$window"
kill -0 "$pid" || fail "closing the tried page ended the designer"

wmctrl -i -c "$window"
x11_wait_exit "$pid" 10 || fail "the designer did not close"
[[ $X11_STATUS -eq 0 ]] || fail "ended with status $X11_STATUS"
# A new card: the designer asks for the photograph, which the first save copies beside the
# description; what it saves passes --check.
mkdir "$work/new" "$work/photos"
cp "$photo" "$work/photos/card.jpg"
"$program" --design "$work/new/new.desc" >"$work/err" 2>&1 &
pid=$!
X11_PIDS+=("$pid")
x11_window "The Card's Photograph" >/dev/null || fail "no question for the photograph"
xdotool type --delay 20 "$work/photos/card.jpg"
xdotool key Return
# Nothing of it is on disk yet: unsaved from the start.
window=$(x11_window '\*new\.desc .* Card Designer') || fail "no designer window for the new card"
x11_wait_active "$window"
[[ ! -e $work/new/new.desc && ! -e $work/new/card.jpg ]] || fail "the new card was written before a save"
xdotool key ctrl+s
for i in $(seq 100); do [[ -s $work/new/new.desc ]] && break; sleep 0.1; done
cmp -s "$work/photos/card.jpg" "$work/new/card.jpg" || fail "the photograph was not copied beside the new card"
x11_window 'new\.desc .* Card Designer' >/dev/null || fail "the new card's title still shows a change after saving"
# A new card's supporter has empty texts, which the checks warn of: it reads without an error.
status=0
env -u DISPLAY "$program" --check "$work/new/new.desc" >"$work/check" 2>&1 || status=$?
[[ $status -eq 0 ]] && ! grep -q ": error: " "$work/check" || { cat "$work/check" >&2; fail "the new card fails --check: $status"; }
wmctrl -i -c "$window"
x11_wait_exit "$pid" 10 || fail "the designer of the new card did not close"

echo "designer test passed"
