#!/usr/bin/env bash
# The program under a dark desktop theme (qt6ct's "darker" colours with the Fusion style), read
# off the screen: a popup's panel takes the desktop's face as the rest of the popup does, and the
# popup's explanation and the support window's text stand out from their background by at least
# 4.5 : 1, as accessibility guidelines ask of text.
set -euo pipefail
program=$1
photo=$2
artifacts=$3/dark_theme
ping=$4
source "$(dirname "$0")/x11.sh"
source "$(dirname "$0")/board.sh"
x11_start 1280x1024
export QT_QPA_PLATFORM=xcb QT_QPA_PLATFORMTHEME=qt6ct
work=$X11_WORK
scheme=/usr/share/qt6ct/colors/darker.conf
mkdir -p "$artifacts" "$XDG_CONFIG_HOME/qt6ct"
cat >"$XDG_CONFIG_HOME/qt6ct/qt6ct.conf" <<EOF
[Appearance]
color_scheme_path=$scheme
custom_palette=true
style=Fusion
EOF

X11_FAIL_SHOT=$artifacts/failed.png
X11_FAIL_LOGS=("$work/out")

# The contrast of a window's text with its background in a screenshot, "x y w h" of the client
# area: the background is the commonest colour there, the text the colour (of ten pixels at
# least, the core of the strokes) that stands out from it most.
contrast_in() {
  convert "$1" -crop "$4x$5+$2+$3" +repage -depth 8 -format %c histogram:info:- |
    sed -n 's/^ *\([0-9]*\): *( *\([0-9]*\), *\([0-9]*\), *\([0-9]*\)).*/\1 \2 \3 \4/p' |
    awk 'function linear(c) { c /= 255; return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ^ 2.4 }
         {count[NR] = $1; lum[NR] = 0.2126 * linear($2) + 0.7152 * linear($3) + 0.0722 * linear($4)
          if ($1 > most) {most = $1; lb = lum[NR]}}
         END {
           best = 1
           for (i = 1; i <= NR; i++) {
             if (count[i] < 10) continue
             l = lum[i]; r = l > lb ? (l + 0.05) / (lb + 0.05) : (lb + 0.05) / (l + 0.05)
             if (r > best) best = r
           }
           printf "%.2f\n", best
         }'
}

# Looks until the text reads (the window may not have painted it yet), then says how well.
readable() { # what window-id x y w h (x, y relative to the client area)
  local what=$1 id=$2 cx cy ratio i
  read -r _ _ _ _ cx cy _ < <(frame_of "$id")
  for i in $(seq 30); do
    x11_screenshot "$work/shot.png"
    ratio=$(contrast_in "$work/shot.png" $((cx + $3)) $((cy + $4)) "$5" "$6")
    awk -v r="$ratio" 'BEGIN {exit !(r >= 4.5)}' && break
    sleep 0.1
  done
  cp "$work/shot.png" "$artifacts/$what.png"
  echo "$what: contrast $ratio : 1"
  awk -v r="$ratio" 'BEGIN {exit !(r >= 4.5)}' || fail "$what: the text's contrast is $ratio : 1"
}

"$program" >"$work/out" 2>&1 &
X11_PIDS+=("$!")
window=$(x11_window "Setup")
x11_close "Instructions for Settings utility" || fail "the help window did not open"
xdotool mousemove 1270 1010
wait_for_board 10 0.5 "the board is not shown" "$window" "$photo" "$work"

# Output Termination: its panel is 225 x 65 over the memo (58 high, 6 in from the sides, with a
# scroll bar on the right), the buttons and the status bar (19).
xdotool mousemove $((bx + 59)) $((by + 74))
popup=$(x11_window "Output Termination") || fail "no popup opened"
readable "popup explanation" "$popup" 9 69 180 52
# The panel's face is the scheme's window colour, the eleventh of its active colours (#aarrggbb).
face=$(sed -n 's/^active_colors=//p' "$scheme" | cut -d, -f11 | tr -d ' ')
face=$(printf 'srgb(%d,%d,%d)' "0x${face:3:2}" "0x${face:5:2}" "0x${face:7:2}")
read -r _ _ _ _ pcx pcy _ < <(frame_of "$popup")
panel=$(convert "$work/shot.png" -format '%[pixel:p{'$((pcx + 2)),$((pcy + 2))'}]' info:)
[[ $panel == "$face" ]] || fail "the popup's panel is $panel, not the desktop's window colour $face"

# Help > Technical Support: the memo fills the client area's top 89 rows.
xdotool mousemove 1270 1010
x11_wait_gone "Output Termination" || fail "the popup stayed open"
xdotool windowactivate --sync "$window"
x11_wait_active "$window"
xdotool key --clearmodifiers alt+h
"$ping" "$window" || fail "the program does not answer"
xdotool key t
support=$(x11_window "Technical Support") || fail "the support window did not open"
readable "support text" "$support" 3 3 275 83
echo "dark theme test passed"
