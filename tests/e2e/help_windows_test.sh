#!/usr/bin/env bash
# The program greets a new user under a real X server and window manager: the bold title across
# the top of the main window, the help window opening by itself with its coloured instructions,
# Start leading into the first option's pinned popup, and the Help menu showing the support text
# and the help window again.
set -euo pipefail
program=$1
text_sample=$2
artifacts=${3:-.}
source "$(dirname "$0")/x11.sh"
x11_start 1280x800
export QT_QPA_PLATFORM=xcb
work=$X11_WORK

X11_FAIL_LOGS=("$work/out")

# "x y w h" of a window's client area on the screen.
client_of() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}'
}

"$program" >"$work/out" 2>&1 &
X11_PIDS+=("$!")
main=$(x11_window "Setup")
help=$(x11_window "Instructions for Settings utility") || fail "the help window did not open by itself"
xprop -id "$help" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE || fail "the help window is not kept on top"
sleep 0.5

# The title: exactly the text a label draws in bold 18-point Tahoma, centred across the top of
# the client area, just under the menu bar.
title="PCI-TSX422(485)/4 Series Settings Program"
"$text_sample" Tahoma 18 bold "$title" "$work/title.ppm"
read -r tw th < <(head -n 2 "$work/title.ppm" | tail -n 1)
read -r cx cy cw ch < <(client_of "$main")
x11_screenshot "$artifacts/help_startup.png"
convert "$artifacts/help_startup.png" -crop "${tw}x$((th + 60))+$((cx + (cw - tw) / 2))+$cy" +repage \
  "$work/top.png"
found=$(compare -metric AE -fuzz 5% -subimage-search "$work/top.png" "$work/title.ppm" null: 2>&1 || true)
differing=${found%% *}
at=$(sed -n 's/.*@ \([0-9]*,[0-9]*\).*/\1/p' <<<"$found" | head -n 1)
[[ $differing =~ ^[0-9]+$ ]] && ((differing <= tw * th / 200)) && [[ $at == "0,"* ]] ||
  fail "the title '$title' is not centred across the top: $found"

# The instructions, scrolled through: the heading's grey, and the yellow, blue and red words.
read -r hx hy hw hh < <(client_of "$help")
pixels_of() { # screenshot red green blue
  convert "$1" -crop "${hw}x${hh}+${hx}+${hy}" +repage -fuzz 4% -fill black +opaque "rgb($2,$3,$4)" \
    -fill white -opaque "rgb($2,$3,$4)" -format "%[fx:round(mean*w*h)]" info:
}
declare -A most=([grey]=0 [yellow]=0 [blue]=0 [red]=0)
declare -A rgb=([grey]="64 64 64" [yellow]="255 255 64" [blue]="64 64 255" [red]="255 64 64")
xdotool mousemove $((hx + hw / 2)) $((hy + hh / 2))
for step in $(seq 0 12); do
  x11_screenshot "$work/help_$step.png"
  for colour in "${!rgb[@]}"; do
    n=$(pixels_of "$work/help_$step.png" ${rgb[$colour]})
    ((n > most[$colour])) && most[$colour]=$n
  done
  xdotool click 5
  sleep 0.2
done
cp "$work/help_0.png" "$artifacts/help_window.png"
for colour in grey yellow blue red; do
  ((most[$colour] >= 40)) || fail "no $colour text in the help window (${most[$colour]} pixels)"
done

# Start hides the help window and opens the first option's popup, pinned and active.
xdotool mousemove $((hx + hw / 2)) $((hy + hh - 8 - 12)) click 1
x11_wait_gone "Instructions for Settings utility" || fail "Start left the help window open"
popup=$(x11_window "Output Termination")
x11_wait_active "$popup" || fail "the popup is not active"
read -r px py pw ph < <(client_of "$popup")
xdotool mousemove 1200 700
sleep 0.6
[[ -n $(x11_visible "Output Termination") ]] || fail "the popup closed: it is not pinned"
# The keyboard is on its list: Down picks the next setting, and the jumper drawing follows.
x11_screenshot "$work/popup_before.png"
xdotool key Down
sleep 0.5
x11_screenshot "$artifacts/help_start_popup.png"
convert "$work/popup_before.png" -crop "${pw}x${ph}+${px}+${py}" +repage "$work/popup_a.png"
convert "$artifacts/help_start_popup.png" -crop "${pw}x${ph}+${px}+${py}" +repage "$work/popup_b.png"
changed=$(compare -metric AE -fuzz 2% "$work/popup_a.png" "$work/popup_b.png" null: 2>&1 || true)
[[ ${changed%% *} =~ ^[0-9]+$ ]] && ((${changed%% *} > 100)) ||
  fail "the popup's list did not take the keyboard: $changed pixels changed"

# Help > Technical Support: the maker's support text in a window fitted to its memo and button.
xdotool windowactivate --sync "$main"
xdotool key --clearmodifiers alt+h
sleep 0.5
xdotool key t
tech=$(x11_window "Technical Support")
sleep 0.3
read -r tx ty tw th < <(client_of "$tech")
[[ "$tw $th" == "305 122" ]] || fail "the support window's client area is ${tw}x$th"
xdotool mousemove $((tx + 40)) $((ty + 30)) click 1
xdotool key ctrl+a ctrl+c
sleep 0.3
support=$(xclip -o -selection clipboard 2>/dev/null || true)
[[ $support == *"VELMOR stands ready"* && $support == *"1-800-555-0142"* ]] ||
  fail "the support text is: $support"
x11_screenshot "$artifacts/help_support.png"

# Help > How to use this program shows the help window again.
xdotool windowactivate --sync "$main"
xdotool key --clearmodifiers alt+h
sleep 0.5
xdotool key o
x11_window "Instructions for Settings utility" >/dev/null || fail "the help window did not come back"
echo "help windows test passed"
