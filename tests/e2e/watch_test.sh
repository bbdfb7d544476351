#!/usr/bin/env bash
# --card FILE --watch under a real X server and window manager, the eight-port card's files
# saved beside the running program: a save in place, a save that renames a new file over the
# description and one through sed -i (with a popup pinned and its list's choice changed, which
# both stay), a save that does not read (the page stays, the fault shows in the status line and
# on standard error), the next good save (the fault goes), and a new photograph renamed over the
# old one. The help window
# shows at the start only, and the window keeps the place and size the user gave it throughout.
# --watch alone is a mistake.
set -euo pipefail
program=$1
card=$2
artifacts=${3:-.}
ping=$4
source "$(dirname "$0")/x11.sh"
source "$(dirname "$0")/board.sh"
work=$X11_WORK

# Without a card there is nothing to watch.
status=0
env -u DISPLAY "$program" --watch >/dev/null 2>"$work/err" || status=$?
[[ $status -eq 2 && $(head -n 1 "$work/err") == "jumper-setup: option '--watch' needs '--card FILE'" ]] ||
  { echo "--watch alone: status $status" >&2; cat "$work/err" >&2; exit 1; }

x11_start 1280x800
export QT_QPA_PLATFORM=xcb
mkdir "$work/card"
desc=$work/card/card.desc
cp "$card" "$(dirname "$card")/board.jpg" "$work/card/"

X11_FAIL_LOGS=("$work/err")
# Saves the description with the caption `$1` (and the sed edits that follow), in place or, with
# `renamed`, as a new file renamed over it.
save() {
  local how=$1 caption=$2
  shift 2
  sed "s/Caption = 'Eight-Port Setup'/Caption = '$caption'/" "$card" >"$work/next.desc"
  while (($#)); do
    sed -i "0,/$1/s//$2/" "$work/next.desc"
    shift 2
  done
  if [[ $how == renamed ]]; then
    cp "$work/next.desc" "$desc.new"
    mv "$desc.new" "$desc"
  else
    cat "$work/next.desc" >"$desc"
  fi
}
# The page at the start has its help window: the user closes it.
shown_first() {
  window=$(x11_window "$1") || fail "no page titled '$1'"
  x11_close "Instructions for Settings utility" || fail "$1: no help window"
}
# The page shown anew leaves the help window closed, past the supporter's first tick (a tenth
# of a second after the page is made).
shown_anew() {
  window=$(x11_window "$1") || fail "no page titled '$1'"
  "$ping" "$window" || fail "$1: the program does not answer"
  sleep 0.5
  "$ping" "$window" || fail "$1: the program does not answer"
  [[ -z $(x11_visible "Instructions for Settings utility") ]] || fail "$1: the help window opened again"
}
# The window's place and size, and its status line (the client's bottom 19 rows) as a picture.
place() { frame_of "$window" | cut -d' ' -f1-4; }
status_line() {
  local cx cy cw ch
  read -r _ _ _ _ cx cy cw ch < <(frame_of "$window")
  x11_screenshot "$work/shot.png"
  convert "$work/shot.png" -crop "${cw}x19+$cx+$((cy + ch - 19))" +repage "$1"
}
differing() { compare -metric AE "$1" "$2" null: 2>&1 || true; }

"$program" --card "$desc" --watch >"$work/out" 2>"$work/err" &
X11_PIDS+=("$!")
shown_first "Eight-Port Setup"
xdotool windowsize --sync "$window" 1000 520
xdotool windowmove --sync "$window" 90 70
sleep 0.5
where=$(place)
status_line "$work/watching.png"

save in-place "Saved In Place"
shown_anew "Saved In Place"
[[ $(place) == "$where" ]] || fail "a save moved the window: $(place), was $where"

# The Clock Rate circle clicked: its popup is pinned. X4 chosen in its list moves the jumper
# drawing to the right pair. The page saved anew keeps both: the popup where it was, pinned, and
# the drawing as the choice left it.
find_board "$window" "$work/card/board.jpg" "$work" 40 48 || fail "the board is not shown"
xdotool mousemove $((bx + 486)) $((by + 79))
popup=$(x11_window "Clock Rate") || fail "no popup over the clock jumper"
xdotool click 1
xdotool mousemove $((bx + 300)) $((by + 280))
sleep 0.5
[[ -n $(x11_visible "Clock Rate") ]] || fail "the click did not pin the popup"
popup_place=$(frame_of "$popup")
read -r _ _ _ _ pcx pcy _ <<<"$popup_place"
# The jumper drawing, as the popup's client shows it.
drawing() {
  "$ping" "$1" || fail "the popup does not answer"
  x11_screenshot "$work/shot.png"
  convert "$work/shot.png" -crop "43x18+$((pcx + 139))+$((pcy + 23))" +repage "$2"
}
drawing "$popup" "$work/left_pair.png"
xdotool mousemove $((pcx + 15 + 20)) $((pcy + 20 + 10))
xdotool click 1
xdotool key --clearmodifiers alt+Down Down Return
drawing "$popup" "$work/right_pair.png"
[[ $(differing "$work/left_pair.png" "$work/right_pair.png") != 0 ]] || fail "X4 did not move the jumper"
xdotool mousemove $((bx + 300)) $((by + 280))
save renamed "Saved Renamed"
shown_anew "Saved Renamed"
popup=$(x11_window "Clock Rate") || fail "the popup closed with the old page"
[[ $(frame_of "$popup") == "$popup_place" ]] || fail "the popup moved: $(frame_of "$popup"), was $popup_place"
drawing "$popup" "$work/kept.png"
[[ $(differing "$work/right_pair.png" "$work/kept.png") == 0 ]] || fail "the list's choice was lost"
sleep 0.5
[[ -n $(x11_visible "Clock Rate") ]] || fail "the popup is no longer pinned"
# An editor's save through sed -i, a new file renamed over the description too: the same.
sed -i "0,/Caption = 'Saved Renamed'/s//Caption = 'Saved By Sed'/" "$desc"
shown_anew "Saved By Sed"
popup=$(x11_window "Clock Rate") || fail "the popup closed at sed's save"
[[ $(frame_of "$popup") == "$popup_place" ]] || fail "sed's save moved the popup: $(frame_of "$popup")"
drawing "$popup" "$work/kept.png"
[[ $(differing "$work/right_pair.png" "$work/kept.png") == 0 ]] || fail "sed's save lost the list's choice"
x11_screenshot "$artifacts/watch_popup_kept.png"
# Closed, so that it covers nothing of the status line below.
x11_close "Clock Rate" || fail "the popup did not close"
[[ $(place) == "$where" ]] || fail "a renamed save moved the window: $(place), was $where"

# A save that does not read: the page stays, the fault shows until the next good save.
save in-place "Saved Broken" "CenterOnForm" "CentreOnForm"
line=$(grep -n CentreOnForm "$desc" | cut -d: -f1)
fault="$desc:$line:5: error: unknown property of TBoardImage 'CentreOnForm'; did you mean 'CenterOnForm'?"
x11_wait_for_line "$work/err" "^$fault$" || fail "no fault on standard error"
status_line "$work/broken.png"
x11_screenshot "$artifacts/watch_broken_save.png"
[[ $(differing "$work/watching.png" "$work/broken.png") != 0 ]] || fail "the status line shows no fault"
[[ -n $(x11_visible "Saved By Sed") && -z $(x11_visible "Saved Broken") ]] ||
  fail "the broken save replaced the page"
find_board "$window" "$work/card/board.jpg" "$work" 40 48 || fail "the broken save lost the board"

save renamed "Saved Again"
shown_anew "Saved Again"
status_line "$work/again.png"
[[ $(differing "$work/watching.png" "$work/again.png") == 0 ]] || fail "the fault stayed in the status line"

# A new photograph renamed over the old one.
convert "$work/card/board.jpg" -negate "$work/negative.jpg"
cp "$work/negative.jpg" "$work/card/board.jpg.new"
mv "$work/card/board.jpg.new" "$work/card/board.jpg"
shown_anew "Saved Again"
wait_for_board 20 0.3 "the board does not show the new photograph" "$window" "$work/negative.jpg" "$work" 40 48
[[ $(place) == "$where" ]] || fail "the window moved: $(place), was $where"
x11_screenshot "$artifacts/watch_new_photograph.png"
echo "watch test passed"
