#!/usr/bin/env bash
# Bad input under a real X server: the program with a broken description or photograph, built in
# or given with --card, shows the error, naming its place and the offending word or picture, in a
# message box; it opens no window of its own and ends with status 1 once the box is closed. And a
# handler that raises (the platform demo's File > Fail) is reported while the program goes on.
set -euo pipefail
program=$1
programs=$2
fixtures=$3
demo=$4
artifacts=${5:-.}
source "$(dirname "$0")/x11.sh"
x11_start
export QT_QPA_PLATFORM=xcb
work=$X11_WORK

X11_FAIL_LOGS=("$work/out")

# A copy of the eight-port card in its own folder with `from` replaced by `to` in its
# description, or with another photograph when `from` is a picture file; prints the description.
broken_card() {
  local name=$1 from=$2 to=$3 folder=$work/$1
  mkdir -p "$folder"
  cp "$fixtures/eight_port/card.desc" "$fixtures/eight_port/board.jpg" "$folder/"
  if [[ $from == *.jpg ]]; then
    cp "$fixtures/$from" "$folder/board.jpg"
  else
    grep -q -- "$from" "$folder/card.desc" || fail "'$from' is no longer in the card: choose another fault for $name"
    sed -i "s/$from/$to/" "$folder/card.desc"
  fi
  echo "$folder/card.desc"
}

# name | the fault, as in broken_card, or "built in" | what the message must say after its place
cases=(
  "missing_equals|built in|expected '=' but found '415'"
  "photo_truncated|built in|Premature end of JPEG file in 'board.jpg'"
  "unknown_class|: TBoardImage$|: TBoardImages|unknown class 'TBoardImages'"
  "far_off_screen|Left = 40$|Left = 2147483647|Left takes -32767 to 32767, not '2147483647'"
  "no_width|Width = 900$|Width = -1|Width takes 1 to 32767, not '-1'"
  "font_overflow|Font.Height = -11$|Font.Height = -2147483648|Font.Height takes -4096 to 4096, not '-2147483648'"
  "unknown_handler|OnClick = JumperClick|OnClick = JumperKlick|unknown handler of TCardForm 'JumperKlick'"
  "missing_picture|Picture = 'board.jpg'|Picture = 'card.jpg'|cannot read 'card.jpg'"
  "photo_corrupt|photo_corrupt.jpg||Bogus Huffman table definition in 'board.jpg'"
  "photo_too_large|photo_too_large.jpg||JPEG image too large (at most 16777216 pixels, 8192 a side): 20000 x 20000 pixels in 'board.jpg'"
)
for entry in "${cases[@]}"; do
  name=${entry%%|*}
  expected=${entry##*|}
  IFS='|' read -r _ from to _ <<<"$entry"
  if [[ $from == "built in" ]]; then
    "$programs/$name" >"$work/out" 2>&1 &
  else
    card=$(broken_card "$name" "$from" "$to")
    "$program" --card "$card" >"$work/out" 2>&1 &
  fi
  pid=$!
  X11_PIDS+=("$pid")
  text=$(x11_error_text) || fail "$name: no message box"
  x11_screenshot "$artifacts/bad_input_$name.png"
  # A file's fault as --check puts it, FILE:LINE:COLUMN: error:; the built-in card's by its place.
  if [[ $from == "built in" ]]; then
    place="(^|: )line [0-9]+, column [0-9]+: "
  else
    place="^$card:[0-9]+:[0-9]+: error: "
  fi
  grep -qE "$place" <<<"$text" || fail "$name: the message names no place: $text"
  grep -qF -- "$expected" <<<"$text" || fail "$name: the message does not say \"$expected\": $text"
  windows=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l)
  [[ $windows -eq 1 ]] || fail "$name: $windows windows are open beside the message"
  xdotool key --clearmodifiers Return
  x11_wait_exit "$pid" 10 || fail "$name: the program did not end"
  [[ $X11_STATUS -eq 1 ]] || fail "$name: ended with status $X11_STATUS"
  echo "$name: refused with \"$text\""
done

# A handler that raises: reported, and the program goes on.
"$demo" >"$work/out" 2>&1 &
pid=$!
X11_PIDS+=("$pid")
window=$(x11_window "Platform Demo")
x11_wait_for_line "$work/out" '^spot '
xdotool windowactivate --sync "$window" key --clearmodifiers alt+f
sleep 0.5
xdotool key f
text=$(x11_error_text) || fail "the failing handler was not reported"
[[ $text == *"The demo's handler failed"* ]] || fail "the report does not say what failed: $text"
xdotool key --clearmodifiers Return
read -r _ x y < <(grep '^spot ' "$work/out" | tail -n 1)
xdotool mousemove "$x" "$y"
x11_wait_for_line "$work/out" "^enter Spot1 0 at $x $y\$" || fail "the demo stopped answering after the error"
wmctrl -i -c "$window"
x11_wait_exit "$pid" 10 || fail "the demo did not end"
[[ $X11_STATUS -eq 0 ]] || fail "the demo ended with status $X11_STATUS"
echo "bad input test passed"
