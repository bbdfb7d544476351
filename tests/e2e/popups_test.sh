#!/usr/bin/env bash
# One journey through the main window's popups under a real X server and one window manager
# (openbox unless named: xfwm4, metacity, mutter and kwin too), driven by the real pointer and
# keyboard. Hovering a circle opens its group's stay-on-top utility window of the main window
# where it belongs, and it comes back exactly there every time; the pointer gliding from the
# circle into it keeps it, however slowly, and gliding away closes it; a click pins it and checks
# its Settings item; the list moves the jumper drawing; Next, Previous and Done walk and close;
# the Settings menu opens and closes a group from the keyboard; the help window comes back where
# it was; the support window is whole.
set -euo pipefail
program=$1
photo=$2
artifacts=$3
ping=$4
wm=${5:-openbox}
source "$(dirname "$0")/x11.sh"
source "$(dirname "$0")/board.sh"
x11_start 1280x1024 "$wm"
export QT_QPA_PLATFORM=xcb
work=$X11_WORK
artifacts=$artifacts/popups_$wm
mkdir -p "$artifacts"

X11_FAIL_PREFIX="$wm"
X11_FAIL_SHOT=$artifacts/failed.png
X11_FAIL_LOGS=("$work/out")
# The screenshot the board was last looked for in, beside the one of the failure.
fail_details() { cp "$work/plain.png" "$artifacts/plain.png" 2>/dev/null; }

# Stays true for a while: the window with this title is still shown.
still_shown() {
  sleep 0.6
  [[ -n $(x11_visible "$1") ]] || fail "'$1' closed: $2"
}

# Whether window $2 stands above window $1 in the window manager's stacking order.
stacked_above() {
  local list
  list=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g')
  awk -v low="$(printf '0x%x' "$1")" -v high="$(printf '0x%x' "$2")" \
    '{for (i = 1; i <= NF; i++) {if ($i == low) l = i; if ($i == high) h = i}} END {exit !(l && h && h > l)}' <<<"$list"
}

"$program" >"$work/out" 2>&1 &
X11_PIDS+=("$!")
window=$(x11_window "Setup")

# The help window opens by itself, centred over the main window: the user closes it.
help_title="Instructions for Settings utility"
help=$(x11_window "$help_title") || fail "the help window did not open"
help_frame=$(settled_frame "$help")
xprop -id "$help" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_DIALOG || fail "the help window is no dialog"
xprop -id "$help" WM_TRANSIENT_FOR | grep -qi "$(printf '0x%x' "$window")" || fail "the help window stands over no main window"
x11_close "$help_title"
settled_frame "$window" >/dev/null # maximised, perhaps in steps
xdotool mousemove 1270 1010 # off the board, where no circle opens a popup
wait_for_board 10 0.5 "the board is not shown" "$window" "$photo" "$work"

# "Output Termination" is TermoutPanel's popup: its stored place and size, and its list and
# drawing inside it.
termout_panel="248 24 225 65"
output_circle="$((bx + 52 + 7)) $((by + 63 + 11))"
input_circle="$((bx + 62 + 11)) $((by + 8 + 7))"
off_circles="$((bx + 520)) $((by + 120))"
point() { xdotool mousemove $1 $2; }

# Hover: the popup appears where it belongs, a stay-on-top utility window of the main window,
# above it.
point $output_circle
popup=$(x11_window "Output Termination")
await_popup_place "$popup" $termout_panel || fail "the popup is out of place"
first_place=$(settled_frame "$popup")
xprop -id "$popup" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE || fail "the popup is not kept on top"
xprop -id "$popup" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_UTILITY || fail "the popup is no utility window"
xprop -id "$popup" WM_TRANSIENT_FOR | grep -qi "$(printf '0x%x' "$window")" || fail "the popup stands over no main window"
stacked_above "$window" "$popup" || fail "the popup is not above the main window"

# The whole group shows the hot ring exactly while the popup is the active window (whether a
# hovered window is made active is the window manager's choice); another group stays as it was.
white_in() { # screenshot x y w h: pixels near white in every channel, the hot ring's core
  convert "$1" -crop "$4x$5+$((bx + $2))+$((by + $3))" +repage -separate -evaluate-sequence min \
    -threshold 85% -format "%[fx:round(mean*w*h)]" info:
}
# The colour of one pixel of the board in a screenshot.
pixel_in() { convert "$1" -crop "1x1+$((bx + $2))+$((by + $3))" -format '%[pixel:p{0,0}]' info:; }
# How the group's circles and another look in a screenshot: "hot" when all four show more white
# than on the plain board, "plain" when none changed, else what each shows. A circle whose
# surroundings the window manager has darkened (a popup's shadow) cannot be read, and is left out.
rings_in() {
  local c x y w h before now hot=0 plain=0 read=0 report=""
  for c in "52 115 14 22" "52 63 14 22" "52 7 14 22" "178 6 14 22"; do
    read -r x y w h <<<"$c"
    [[ $(pixel_in "$work/plain.png" $((x + w + 3)) $((y + h / 2))) == $(pixel_in "$1" $((x + w + 3)) $((y + h / 2))) ]] ||
      { report+="$x,$y: shadowed; "; continue; }
    ((read += 1))
    before=$(white_in "$work/plain.png" $x $y $w $h)
    now=$(white_in "$1" $x $y $w $h)
    ((now >= before + 4)) && ((hot += 1))
    ((now == before)) && ((plain += 1))
    report+="$x,$y: $before -> $now; "
  done
  [[ $(white_in "$work/plain.png" 300 77 32 18) == $(white_in "$1" 300 77 32 18) ]] || report+="the clock circle changed"
  if ((read >= 2 && hot == read)) && [[ $report != *clock* ]]; then echo hot
  elif ((read >= 2 && plain == read)) && [[ $report != *clock* ]]; then echo plain
  else echo "$report"; fi
}
for i in $(seq 30); do
  active=no
  xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | grep -qi "$(printf '0x%x' "$popup")" && active=yes
  x11_screenshot "$artifacts/hovered.png"
  rings=$(rings_in "$artifacts/hovered.png")
  [[ $active == yes && $rings == hot || $active == no && $rings == plain ]] && break
  ((i < 30)) || fail "the popup is active: $active, but the rings show: $rings"
  sleep 0.1
done
echo "$wm: the hovered popup is active: $active"

# Into the popup: it stays while the pointer is inside, title bar included, and closes once the
# pointer has left over the title bar.
read -r px py pw ph pcx pcy pcw pch <<<"$first_place"
point $((pcx + pcw / 2)) $((pcy + 20))
still_shown "Output Termination" "the pointer is inside it"
point $((px + 40)) $((py + 3))
still_shown "Output Termination" "the pointer is on its title bar"
point $((px + 40)) $((py - 30))
wait_for "Output Termination" hidden
point $output_circle
wait_for "Output Termination"

# Off the circles it closes; hovered again, it comes back exactly where it was, every time.
for round in $(seq 6); do
  point $off_circles
  wait_for "Output Termination" hidden
  point $output_circle
  wait_for "Output Termination"
  place=$(settled_frame "$popup")
  [[ $place == "$first_place" ]] || fail "shown again ($round), the popup stands at $place, not $first_place"
done

# The pointer glides from the circle into the popup: twelve steps 30 ms apart, a slow hand's
# thirty steps 50 ms apart, and twelve with a pause of 100 ms on the way. It stays, held, and
# closes once the pointer leaves it for the board.
read -r px py pw ph pcx pcy pcw pch <<<"$first_place"
read -r from_x from_y <<<"$output_circle"
glide() { # to-x to-y steps seconds-apart [pause-after seconds]
  local k moves=()
  for k in $(seq "$3"); do
    moves+=(mousemove $((from_x + ($1 - from_x) * k / $3)) $((from_y + ($2 - from_y) * k / $3)) sleep "$4")
    ((k == ${5:-0})) && moves+=(sleep "$6")
  done
  xdotool "${moves[@]}"
}
for way in "12 0.03" "30 0.05" "12 0.03 5 0.1"; do
  point $output_circle
  wait_for "Output Termination"
  # shellcheck disable=SC2086
  glide $((pcx + 40)) $((pcy + pch - 60)) $way
  still_shown "Output Termination" "the pointer glided into it ($way)"
  point $off_circles
  wait_for "Output Termination" hidden
done

# Gliding away from the popup closes it at once: by the time the program has taken in the moves.
point $output_circle
wait_for "Output Termination"
glide $((from_x - 50)) $((from_y + 30)) 12 0.03
"$ping" "$window" || fail "the program does not answer"
[[ -z $(x11_visible "Output Termination") ]] || fail "gliding away from it left the popup open"

# A click pins it: the board no longer closes it.
point $output_circle
wait_for "Output Termination"
xdotool click 1
point $off_circles
still_shown "Output Termination" "it is pinned"

# The list moves the drawing: the second item opens the two-pin jumper.
title="Output Termination" kind=two jumper_x=177 jumper_y=22 jumper_w=18 jumper_h=34
expect_cap closed "at the first opening"
point $((pcx + 17 + 20)) $((pcy + 16 + 10))
xdotool click 1
# A window manager that focuses a clicked window holds the click until it has done so, while
# keys go on to the window focused before: the keys wait until the popup is active.
x11_wait_active "$popup" || fail "the clicked popup is not the active window"
xdotool key --clearmodifiers alt+Down Down Return
expect_cap open "after the second item was chosen"

# Next walks to the next group, Previous back, Done closes; each opens its group pinned.
button() { echo "$((pcx + $1 + 29)) $((pcy + pch - 44 + 12))"; }
point $(button $(((pcw - 58) / 2)))
xdotool click 1
wait_for "Input Termination"
wait_for "Output Termination" hidden
input=$(x11_window "Input Termination")
read -r _ _ _ _ icx icy icw ich < <(settled_frame "$input")
point $((icx + 6 + 20)) $((icy + ich - 44 + 12))
xdotool click 1
wait_for "Output Termination"
wait_for "Input Termination" hidden
[[ $(settled_frame "$popup") == "$first_place" ]] || fail "Previous brought the popup back elsewhere"
point $off_circles
still_shown "Output Termination" "Previous opens it pinned"
point $(button $((pcw - 64)))
xdotool click 1
wait_for "Output Termination" hidden

# The Settings menu from the keyboard opens the group pinned, and closes it while checked.
menu_key() {
  xdotool windowactivate --sync "$window"
  x11_wait_active "$window"
  xdotool key --clearmodifiers "alt+$1"
  sleep 0.5
  xdotool key --clearmodifiers "$2"
}
menu_key s o
wait_for "Output Termination"
point $output_circle
point $off_circles
still_shown "Output Termination" "opened from the menu, it is pinned"
[[ $(settled_frame "$popup") == "$first_place" ]] || fail "opened from the menu, the popup stands elsewhere"
menu_key s o
wait_for "Output Termination" hidden

# The help window, shown again from the Help menu, comes back where it opened, every time.
for round in 1 2; do
  menu_key h o
  wait_for "$help_title"
  place=$(settled_frame "$help")
  [[ $place == "$help_frame" ]] || fail "shown again ($round), the help window stands at $place, not $help_frame"
  x11_close "$help_title"
done
# The support window is whole: its memo over its Close button, the client area fitted to them.
menu_key h t
support=$(x11_window "Technical Support") || fail "the support window did not open"
read -r _ _ _ _ _ _ sw sh < <(settled_frame "$support")
[[ "$sw $sh" == "305 122" ]] || fail "the support window's client area is ${sw}x$sh, not 305x122"
x11_close "Technical Support"
x11_screenshot "$artifacts/done.png"
echo "popups test passed under $wm"
