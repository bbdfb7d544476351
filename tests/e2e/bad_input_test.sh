#!/usr/bin/env bash
# Bad input under a real X server: the program built around a broken description or photograph
# shows the error, naming its place and the offending word or picture, in a message box; it
# opens no window of its own and ends with status 1 once the box is closed. And a handler that
# raises (the platform demo's File > Fail) is reported while the program goes on.
set -euo pipefail
programs=$1
demo=$2
artifacts=${3:-.}
source "$(dirname "$0")/x11.sh"
x11_start
export QT_QPA_PLATFORM=xcb
work=$(mktemp -d)

fail() {
  echo "$*" >&2
  cat "$work/out" >&2
  exit 1
}

# program | what the message must say after its "line L, column C: "
cases=(
  "missing_equals|expected '=' but found '415'"
  "unknown_class|unknown class 'TBoardImages'"
  "far_off_screen|cannot set Left: a control must lie within -32767..32767"
  "unknown_handler|unknown handler of TMainForm 'Exit3Click'"
  "missing_picture|no embedded resource named 'card.jpg'"
  "photo_truncated|Premature end of JPEG file in 'board.jpg'"
  "photo_corrupt|Bogus Huffman table definition in 'board.jpg'"
  "photo_too_large|JPEG image too large: 20000 x 20000 pixels in 'board.jpg'"
)
for entry in "${cases[@]}"; do
  name=${entry%%|*}
  expected=${entry#*|}
  "$programs/$name" >"$work/out" 2>&1 &
  pid=$!
  X11_PIDS+=("$pid")
  text=$(x11_error_text) || fail "$name: no message box"
  x11_screenshot "$artifacts/bad_input_$name.png"
  grep -qE "^line [0-9]+, column [0-9]+: " <<<"$text" || fail "$name: the message names no place: $text"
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
x11_wait_for_line "$work/out" '^enter Spot1 0$' || fail "the demo stopped answering after the error"
wmctrl -i -c "$window"
x11_wait_exit "$pid" 10 || fail "the demo did not end"
[[ $X11_STATUS -eq 0 ]] || fail "the demo ended with status $X11_STATUS"
echo "bad input test passed"
