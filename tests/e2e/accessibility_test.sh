#!/usr/bin/env bash
# The program as a screen reader finds it over AT-SPI, under a real X server and openbox with a
# private session bus and accessibility bus: the twelve circles are named, each with an action,
# in the order of the Settings menu; a circle's action opens its popup; the popup's list is named
# by its option; changing the list changes the jumper drawing's value; the drawing's action is
# told as news, with nothing from the list; Esc closes the popup. Nothing of the buses is left
# running afterwards.
set -euo pipefail
program=$1
artifacts=${2:-.}/accessibility
source "$(dirname "$0")/x11.sh"
source "$(dirname "$0")/a11y.sh"
reader=(/usr/bin/python3 "$(dirname "$0")/atspi_reader.py")
mkdir -p "$artifacts"
work=$X11_WORK

X11_FAIL_PREFIX=accessibility
X11_FAIL_SHOT=$artifacts/failed.png
X11_FAIL_LOGS=("$work/out")

/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || fail "python3-pyatspi is not installed"

x11_start 1280x1024 openbox
a11y_start || fail "no accessibility bus"
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
"$program" >"$work/out" 2>&1 &
X11_PIDS+=("$!")
x11_window "Setup" >/dev/null || fail "the main window did not open"
x11_close "Instructions for Settings utility" || fail "the help window did not open or close"

# Twelve circles, four for each option, each named by its title, its kind and its place in its
# group, with an action, in the order of the Settings menu.
circles=$("${reader[@]}" circles) || fail "no circles in the tree"
echo "$circles" >"$artifacts/circles.txt"
[[ $(wc -l <<<"$circles") -eq 12 ]] || fail "not twelve circles: $circles"
expected=$(for option in "Output Termination" "Input Termination" "Clock Rate"; do
  for place in 1 2 3 4; do printf '%s setting, %s of 4\tPress\n' "$option" "$place"; done
done)
[[ $circles == "$expected" ]] ||
  fail "the circles are not named, with the action Press, in the menu's order: $circles"

# A circle's action opens its option's popup, whose list is named by the option and whose
# jumper drawing shows the setting of the list's first item.
"${reader[@]}" press "Clock Rate setting, 1 of 4" || fail "the circle's action could not be done"
popup=$(x11_window "Clock Rate") || fail "the circle's action opened no popup"
shown=$("${reader[@]}" popup "Clock Rate") || fail "the popup's tree cannot be read"
echo "$shown" >"$artifacts/popup.txt"
grep -qx "combo box	Clock Rate	" <<<"$shown" || fail "the list is not named by its option: $shown"
grep -qx "image	Clock Rate jumper COM, left pair	left pair" <<<"$shown" ||
  fail "the jumper drawing is not named, or not at the first item's setting: $shown"

# The list, focused as a screen reader's user focuses it, takes the next item from the
# keyboard, and the drawing's value follows.
xdotool windowactivate --sync "$popup" || fail "the popup cannot be activated"
x11_wait_active "$popup" || fail "the popup did not become active"
"${reader[@]}" focus "Clock Rate" || fail "the list took no focus"
xdotool key Down
"${reader[@]}" value "Clock Rate" "right pair" || fail "the jumper drawing did not follow the list"
x11_screenshot "$artifacts/popup.png"

# Tab takes the keyboard on to the drawing. Its action moves the jumper, which the program tells
# as news, naming the drawing with its new setting; the list, whose text the click sets, tells of
# nothing while the keyboard is not on it (a reader that found its line focused once would take
# the keyboard to be there).
xdotool key Tab
told=$("${reader[@]}" news "Clock Rate") || fail "no news of the drawing"
[[ $told == "news: Clock Rate jumper COM, left pair" ]] || fail "not the news of the drawing: $told"

# Esc closes the popup, as Done does.
xdotool key Escape
x11_wait_gone "Clock Rate" || fail "Esc left the popup open"
