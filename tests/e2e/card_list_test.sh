#!/usr/bin/env bash
# The installed-cards listing under a real X server, with the card driver library found by the
# system loader: a complete library, one that lacks an entry point, one that counts -7 cards and
# none at all. Each time the window lists what the library counts (or "No Card Found"), the title
# says whether a card was found, the help window still shows by itself and File > Exit ends the
# program cleanly. Then the host's card handler raises: the error is reported, and the program
# goes on (its Help menu shows the instructions, File > Exit ends it).
set -euo pipefail
demo=$1
drivers=$2
artifacts=${3:-.}
source "$(dirname "$0")/x11.sh"
x11_start 1280x800
export QT_QPA_PLATFORM=xcb
work=$X11_WORK
mkdir "$work/empty"

X11_FAIL_LOGS=("$work/out")

# The whole text of the cards window's memo, as a user selects it with the pointer; the memo
# fills the top of the window's client area, 305 x 89.
memo_text() {
  local window=$1 info x y attempt text
  info=$(xwininfo -id "$window")
  x=$(awk '/Absolute upper-left X/ {print $NF}' <<<"$info")
  y=$(awk '/Absolute upper-left Y/ {print $NF}' <<<"$info")
  for attempt in $(seq 10); do
    echo -n | xclip
    xdotool mousemove $((x + 4)) $((y + 4)) mousedown 1 mousemove $((x + 300)) $((y + 80)) \
      sleep 0.1 mousemove $((x + 301)) $((y + 84)) mouseup 1
    sleep 0.2
    text=$(xclip -o 2>/dev/null || true)
    [[ -n $text ]] && { echo "$text"; return 0; }
    sleep 0.3
  done
  return 1
}

# Whether a window's whole frame, title bar included, lies on the screen once the window manager
# has placed it (the window is shown before its controls exist and then fitted to them).
on_screen() {
  local info x y l r t b i
  for i in $(seq 20); do
    info=$(xwininfo -id "$1")
    x=$(awk '/Absolute upper-left X/ {print $NF}' <<<"$info")
    y=$(awk '/Absolute upper-left Y/ {print $NF}' <<<"$info")
    read -r l r t b < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    ((x - l >= 0 && y - t >= 0)) && return 0
    sleep 0.1
  done
  echo "frame at $((x - l)),$((y - t))" >&2
  return 1
}

# Ends the program from File > Exit; fails unless it ends with status 0.
exit_by_menu() {
  local pid=$1 window
  window=$(x11_window "Card list demo")
  xdotool windowactivate "$window"
  x11_wait_active "$window" || fail "the main window could not be activated"
  xdotool key --clearmodifiers alt+f
  sleep 0.5
  xdotool key x
  x11_wait_exit "$pid" 10 || fail "File > Exit did not end the program"
  [[ $X11_STATUS -eq 0 ]] || fail "the program ended with status $X11_STATUS"
}

# library folder | the memo's lines | the title
cases=(
  "complete|Demo/4 card 0,Demo/4 card 1,Demo/4 card 2|Demo/4 Series Settings Program"
  "partial|Demo/4 card 0,Demo/4 card 1|Demo/4 Series Settings Program"
  "negative|No Card Found|No Demo/4 Series Card Found"
  "empty|No Card Found|No Demo/4 Series Card Found"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r library lines title <<<"$entry"
  folder=$drivers/$library
  [[ $library == empty ]] && folder=$work/empty
  LD_LIBRARY_PATH=$folder "$demo" >"$work/out" 2>&1 &
  pid=$!
  X11_PIDS+=("$pid")
  cards=$(x11_window "Demo/4 Cards installed") || fail "$library: no cards window"
  on_screen "$cards" || fail "$library: the cards window's frame is off the screen"
  # The help window opens by itself, maybe over the cards window (both are the main window's
  # dialogs, and the window manager places them): the user closes it.
  x11_close "Instructions for Settings utility" || fail "$library: no help window"
  text=$(memo_text "$cards") || fail "$library: the cards window's text could not be selected"
  [[ $text == "${lines//,/$'\n'}" ]] || fail "$library: the cards window lists '$text'"
  x11_wait_for_line "$work/out" "^ready $title\$" || fail "$library: the title is not '$title'"
  x11_screenshot "$artifacts/card_list_$library.png"
  exit_by_menu "$pid"
  echo "$library: listed '${lines}', titled '$title'"
done

# The host's handler raises at the second card: reported, and the program goes on.
LD_LIBRARY_PATH=$drivers/complete "$demo" --fail-at 1 >"$work/out" 2>&1 &
pid=$!
X11_PIDS+=("$pid")
text=$(x11_error_text) || fail "the failing handler was not reported"
x11_screenshot "$artifacts/card_list_failure.png"
[[ $text == *"card 1 does not answer"* ]] || fail "the report does not say what failed: '$text'"
xdotool key --clearmodifiers Return
x11_wait_gone "Error" || fail "the report stayed"
# The windows built before the failure stay; the set-up went no further.
[[ -n $(x11_visible "Demo/4 Cards installed") ]] || fail "the cards window went away"
grep -q '^ready' "$work/out" && fail "the set-up ran on past the failure"
window=$(x11_window "Card list demo")
xdotool windowactivate --sync "$window" key --clearmodifiers alt+h
sleep 0.5
xdotool key i
x11_window "Instructions for Settings utility" >/dev/null || fail "Help showed nothing after the failure"
exit_by_menu "$pid"
echo "card list test passed"
