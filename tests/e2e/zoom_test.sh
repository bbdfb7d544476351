#!/usr/bin/env bash
# The board at other sizes than its own, on a screen of 1920 x 1080 under openbox, driven by real
# key presses and the real pointer: Ctrl++ and Ctrl+- step the zoom; F fits the board to the
# window, which it then fills from side to side with the photograph scaled and a ring over each
# circle; hovering a circle where the zoom draws it opens its popup beside it; Actual Size, from
# the View menu and by Ctrl+0, gives back the very screen of actual size. On a screen of twice
# the density a card's photograph at twice the resolution is shown one to one.
set -euo pipefail
program=$1
photo=$2
artifacts=$3
ping=$4
source "$(dirname "$0")/x11.sh"
source "$(dirname "$0")/board.sh"
x11_start 1920x1080 openbox
export QT_QPA_PLATFORM=xcb
work=$X11_WORK
artifacts=$artifacts/zoom
mkdir -p "$artifacts"

X11_FAIL_PREFIX=zoom
X11_FAIL_SHOT=$artifacts/failed.png
X11_FAIL_LOGS=("$work/out")

key() { xdotool key --clearmodifiers "$@"; }

"$program" >"$work/out" 2>&1 &
X11_PIDS+=("$!")
window=$(x11_window "Setup") || fail "no main window"
x11_close "Instructions for Settings utility" || fail "the help window did not open"
xdotool mousemove 5 1075 # on the window, off the board
wait_for_board 20 0.2 "the board is not shown at actual size" "$window" "$photo" "$work"
read -r fx fy fw fh cx cy cw ch < <(frame_of "$window")
menu=$((by - cy - board_top)) # the menu bar's height: the client area starts below it
convert "$work/plain.png" -crop "600x206+$bx+$by" +repage "$artifacts/actual.png"
check_rings "$artifacts/actual.png" "$work/photo.png" || fail "the rings at actual size"

# The board's box in a screenshot: what is not the window's white below the title, as
# "width height left top" on the screen.
board_box() {
  local top=$((cy + menu + 60)) box
  box=$(convert "$1" -crop "${cw}x$((ch - menu - 60))+$cx+$top" +repage -fuzz 1% -format '%@' info:)
  [[ $box =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || return 1
  echo "${BASH_REMATCH[1]} ${BASH_REMATCH[2]} $((cx + BASH_REMATCH[3])) $((top + BASH_REMATCH[4]))"
}

# Waits until the board is shown w x h, centred on the window's outer size as at actual size;
# leaves its place on the screen in zx, zy and a screenshot in $work/zoomed.png.
await_board() {
  local w=$1 h=$2 i box
  zx=$((cx + (fw - w) / 2)) zy=$((cy + menu + (fh - h) / 2))
  for i in $(seq 50); do
    x11_screenshot "$work/zoomed.png"
    box=$(board_box "$work/zoomed.png" || true)
    [[ $box == "$w $h $zx $zy" ]] && return 0
    sleep 0.1
  done
  cp "$work/zoomed.png" "$artifacts/board_failed.png"
  fail "the board is shown as '$box' (width height left top), not '$w $h $zx $zy'"
}

# Waits until the board is back at actual size, the very pixels of the first screen.
await_actual_size() {
  local i differing
  for i in $(seq 50); do
    x11_screenshot "$work/shot.png"
    convert "$work/shot.png" -crop "600x206+$bx+$by" +repage "$work/back.png"
    differing=$(compare -metric AE "$artifacts/actual.png" "$work/back.png" null: 2>&1 || true)
    [[ $differing == 0 ]] && return 0
    sleep 0.1
  done
  cp "$work/shot.png" "$artifacts/actual_failed.png"
  fail "$1: $differing pixels of the board differ from actual size"
}

# A length of the board at zoom $1, rounded as the program rounds (halves to the even).
zoomed() { awk -v z="$1" -v n="$2" 'BEGIN {printf "%.0f", n * z}'; }

xdotool windowactivate --sync "$window"
x11_wait_active "$window"
key ctrl+plus
await_board 900 309
key ctrl+minus
await_actual_size "Zoom In, then Zoom Out"

# Fit to Window: as wide as the window, where it centres: at 1920 x 1080 the width binds first.
key f
wide=$((fw < 2 * cw - fw ? fw : 2 * cw - fw))
zoom=$(awk -v w="$wide" 'BEGIN {printf "%.17g", w / 600}')
high=$(zoomed "$zoom" 206)
await_board "$wide" "$high"
cp "$work/zoomed.png" "$artifacts/fitted.png"
((zy - cy - menu >= 60 && zy + high <= cy + ch)) || fail "the fitted board leaves the window"
# It shows the photograph at that size, with a ring over each circle where the zoom puts it.
convert "$work/zoomed.png" -crop "${wide}x$high+$zx+$zy" +repage "$work/fitted_board.png"
convert "$work/photo.png" -resize "${wide}x$high!" "$work/photo_fitted.png"
distance=$(compare -metric RMSE "$work/fitted_board.png" "$work/photo_fitted.png" null: 2>&1 |
  sed -n 's/.*(\([0-9.e-]*\)).*/\1/p' || true)
awk -v d="${distance:-1}" 'BEGIN {exit !(d < 0.05)}' || fail "the fitted board is not the photograph (distance $distance)"
for c in "${card_circles[@]}"; do
  read -r x y w h <<<"$c"
  x=$(zoomed "$zoom" "$x") y=$(zoomed "$zoom" "$y") w=$(zoomed "$zoom" "$w") h=$(zoomed "$zoom" "$h")
  convert "$work/fitted_board.png" -crop "${w}x$h+$x+$y" +repage "$work/ring.png"
  convert "$work/photo_fitted.png" -crop "${w}x$h+$x+$y" +repage "$work/under.png"
  tinted=$(compare -metric AE -fuzz 4% "$work/ring.png" "$work/under.png" null: 2>&1 | cut -d' ' -f1 || true)
  ((tinted * 5 >= w * h)) || fail "no ring over the circle at $c, zoomed to $x,$y ${w}x$h ($tinted tinted)"
done

# Hovering the first Clock Rate circle where the zoom draws it opens its popup beside the group:
# at actual size the popup's frame stands 67 right of the group's left and 231 above its top,
# and it stands so still.
clock_x=$(zoomed "$zoom" 300) clock_y=$(zoomed "$zoom" 77)
xdotool mousemove $((zx + clock_x + $(zoomed "$zoom" 16))) $((zy + clock_y + $(zoomed "$zoom" 9)))
popup=$(x11_window "Clock Rate") || fail "hovering the zoomed circle opened no popup"
want="$(((fw - wide) / 2 + clock_x + 67)) $(((fh - high) / 2 + clock_y - 231))"
for i in $(seq 30); do
  read -r px py _ < <(frame_of "$popup")
  [[ "$px $py" == "$want" ]] && break
  ((i < 30)) || fail "the popup stands at $px $py, not beside its circles at $want"
  sleep 0.1
done
xdotool mousemove 5 1075
x11_wait_gone "Clock Rate" || fail "the popup stayed when the pointer left its circle"

# Actual Size from the View menu, then Fit again and Ctrl+0: the screen of actual size each time.
key alt+v
"$ping" "$window" || fail "the program does not answer" # the menu is open: its letters choose
key a
await_actual_size "View, Actual Size"
key f
await_board "$wide" "$high"
key ctrl+0
await_actual_size "Ctrl+0"
check_rings "$work/back.png" "$work/photo.png" || fail "the rings back at actual size"

# On a screen of twice the density, a card whose photograph has a companion at twice the
# resolution shows that one, its pixels one to one on the screen's: not the photograph with each
# pixel made four, as the window system would enlarge it, nor the photograph enlarged otherwise
# (the companion here is one enlarged with a filter of its own).
x11_cleanup
x11_start 2560x1600 openbox
card=$work/card
mkdir -p "$card"
cp "$(dirname "$photo")/../tests/fixtures/eight_port/card.desc" "$(dirname "$photo")/../tests/fixtures/eight_port/board.jpg" "$card/"
convert "$card/board.jpg" -filter Lanczos -resize 200% -quality 95 "$card/board@2x.jpg"
QT_SCALE_FACTOR=2 "$program" --card "$card/card.desc" >"$work/out" 2>&1 &
X11_PIDS+=("$!")
window=$(x11_window "Eight-Port Setup") || fail "no window for the card"
x11_close "Instructions for Settings utility" || fail "the card's help window did not open"
xdotool mousemove 1 1 # off the window
# At twice its stored place, 40, 48: the board is not centred.
wait_for_board 20 0.2 "the photograph at twice the resolution is not shown" \
  "$window" "$card/board@2x.jpg" "$work" 80 96
convert "$work/plain.png" -crop "1600x600+$bx+$by" +repage "$artifacts/twice.png"
convert "$card/board.jpg" -filter point -resize 200% "$work/enlarged.png"
differing() { compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1 || true; }
# Only the rings differ from the companion; from the photograph's pixels made four, most do.
fine=$(differing "$artifacts/twice.png" "$card/board@2x.jpg")
coarse=$(differing "$artifacts/twice.png" "$work/enlarged.png")
((fine * 20 < 1600 * 600 && coarse > 4 * fine)) ||
  fail "the board is not the companion one to one: $fine pixels differ from it, $coarse from the photograph's made four"
echo "zoom test passed"
