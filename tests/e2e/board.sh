# Shared by the end-to-end tests of the main window: where a window stands, where the board shows
# the photograph, where a panel's popup must stand, and what a list shows. Source it after x11.sh.

# "x y w h" of a window's outer frame on the screen, then its client's "x y w h".
frame_of() {
  local info x y w h l r t b
  info=$(xwininfo -id "$1")
  x=$(awk '/Absolute upper-left X/ {print $NF}' <<<"$info")
  y=$(awk '/Absolute upper-left Y/ {print $NF}' <<<"$info")
  w=$(awk '/Width:/ {print $NF}' <<<"$info")
  h=$(awk '/Height:/ {print $NF}' <<<"$info")
  read -r l r t b < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b)) $x $y $w $h"
}

# The outer frame of a window once it has stopped moving: a window manager may place, frame and
# move a new window in several steps (and a window manager that could not tell its frame
# beforehand sees the window moved to where it belongs once framed: when the test has the
# program that pings a window, $ping, the program and the window manager, which a busy machine
# slows, are asked first to catch up).
settled_frame() {
  local now last="" same=0 i
  if [[ -n ${ping:-} ]]; then "$ping" "$1" || fail "the program does not answer"; fi
  for i in $(seq 40); do
    now=$(frame_of "$1")
    if [[ $now == "$last" ]]; then ((same += 1)); else same=0; fi
    ((same >= 3)) && break
    last=$now
    sleep 0.15
  done
  echo "$now"
}

# Finds the photograph in the main window: leaves the board's place in the window's client area
# (board_left, board_top) and its top-left pixel on the screen (bx, by). The board centres itself
# on the window's outer size, unless its place is given ("left top", for a board that stays where
# it is stored). The menu bar's height is not known here, so the rows below the client's top are
# searched. Screenshots go to the given folder.
find_board() {
  local window=$1 photo=$2 work=$3 fx fy fw fh cx cy at distance pw ph
  read -r fx fy fw fh cx cy _ < <(frame_of "$window")
  read -r pw ph < <(identify -format '%w %h\n' "$photo")
  board_left=${4:-$(((fw - pw) / 2))}
  board_top=${5:-$(((fh - ph) / 2))}
  x11_screenshot "$work/plain.png"
  convert "$work/plain.png" -crop "${pw}x$((ph + 60))+$((cx + board_left))+$((cy + board_top))" +repage "$work/strip.png"
  convert "$photo" "$work/photo.png"
  # The best place, and how far it is from the photograph (0 to 1; the circles drawn over the
  # photograph make up the little that differs where it is shown).
  read -r distance at < <(compare -metric RMSE -dissimilarity-threshold 1 -subimage-search "$work/strip.png" \
    "$work/photo.png" null: 2>&1 | sed -n 's/.*(\([0-9.e-]*\)) @ \(.*\)/\1 \2/p' || true)
  [[ $at == "0,"* ]] && awk -v d="${distance:-1}" 'BEGIN {exit !(d < 0.05)}' ||
    { echo "photograph not found: ${distance:-?} at ${at:-?}" >&2; return 1; }
  bx=$((cx + board_left))
  by=$((cy + ${at#0,} + board_top))
}

# Tries find_board (with the arguments after these three) up to `tries` times, `pause` seconds
# apart, as a window may show its board only after a moment; fails the test with the message,
# after the last try's reason, when the photograph is never found.
wait_for_board() {
  local tries=$1 pause=$2 message=$3 attempt
  shift 3
  for attempt in $(seq "$tries"); do
    find_board "$@" 2>"$X11_WORK/find_board.err" && return 0
    ((attempt == tries)) || sleep "$pause"
  done
  cat "$X11_WORK/find_board.err" >&2
  fail "$message"
}

# The program's twelve circles, "left top width height" on the board at actual size, in child
# order.
card_circles=(
  "52 115 14 22" "63 64 22 14" "300 77 32 18" "52 63 14 22" "62 8 22 14" "52 7 14 22"
  "62 115 22 14" "178 6 14 22" "189 8 22 14" "339 77 32 18" "377 77 32 18" "417 77 32 18"
)

# Whether the board as shown at actual size (an image of its 600 x 206) has a ring over each
# circle, a tinted photograph in each circle's rectangle, and the photograph (an image of the
# same size) itself everywhere else.
check_rings() {
  local shown=$1 photo=$2 c x y w h tinted outside mask=()
  differing() { compare -metric AE -fuzz 2% "$1" "$2" null: 2>&1 | cut -d' ' -f1 || true; }
  for c in "${card_circles[@]}"; do
    read -r x y w h <<<"$c"
    mask+=(-draw "rectangle $x,$y $((x + w - 1)),$((y + h - 1))")
    convert "$shown" -crop "${w}x${h}+$x+$y" +repage "$work/ring.png"
    convert "$photo" -crop "${w}x${h}+$x+$y" +repage "$work/under.png"
    tinted=$(differing "$work/ring.png" "$work/under.png")
    (( tinted * 5 >= w * h )) || { echo "no ring over the circle at $x,$y ($tinted pixels differ)" >&2; return 1; }
  done
  convert "$shown" -fill black "${mask[@]}" "$work/shown_masked.png"
  convert "$photo" -fill black "${mask[@]}" "$work/photo_masked.png"
  outside=$(differing "$work/shown_masked.png" "$work/photo_masked.png")
  (( outside < 100 )) || { echo "the photograph differs outside the circles in $outside pixels" >&2; return 1; }
}

# Waits until a panel's popup stands where it must, given the panel's stored place and size
# "left top width height"; leaves the popup's outer frame in px py pw ph and its client in pcx pcy
# pcw pch. The board's client coordinates serve as screen coordinates: the panel's place moved as
# far as the board moved from its stored place (150, 184). The client area is the panel over the
# memo (58) and 51 for the buttons and status bar.
await_popup_place() {
  local popup=$1 pl=$2 pt=$3 panel_w=$4 panel_h=$5 l r t b want i
  for i in $(seq 30); do
    read -r l r t b < <(xprop -id "$popup" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    want="$((board_left - (150 - pl))) $((board_top - (184 - pt))) $((panel_w + l + r)) $((panel_h + 58 + 51 + t + b))"
    read -r px py pw ph pcx pcy pcw pch < <(frame_of "$popup")
    [[ "$px $py $pw $ph" == "$want" ]] && return 0
    sleep 0.1
  done
  echo "popup frame $px $py $pw $ph, expected $want" >&2
  return 1
}

# The focused list's text as the program holds it. A marker put on the clipboard first tells a
# copy that never happened (nothing focused, or nothing to copy) from an earlier one.
list_text() {
  local i text
  for i in $(seq 10); do
    printf 'nothing copied' | xclip -selection clipboard >/dev/null 2>&1
    xdotool key --clearmodifiers ctrl+a ctrl+c
    sleep 0.2
    text=$(xclip -o -selection clipboard 2>/dev/null || true)
    [[ $text != 'nothing copied' ]] && break
  done
  echo "$text"
}

# A jumper drawing in a popup, read from screenshots. They take the popup's client place (pcx,
# pcy), the drawing's place and size in it (jumper_x, jumper_y, jumper_w, jumper_h) and its kind
# (two or three pins); screenshots go to $work, a failing one to $artifacts, and a failure names
# $title.

# Maroon pixels of a rectangle of the drawing, "x y w h" relative to the drawing.
maroon_in() {
  convert "$work/shot.png" -crop "$3x$4+$((pcx + jumper_x + $1))+$((pcy + jumper_y + $2))" +repage txt:- |
    grep -c '#800000' || true
}

# What the drawing shows: "left" or "right" for the three-pin jumper (the cap over the left or
# right pair, the other end bare), "closed" or "open" for the two-pin one (the cap over all, or
# none at all).
cap_of() {
  local left right all
  if [[ $kind == three ]]; then
    # Beyond the outer pins and inside the outline, one end of the drawing only: 4 x 14 each.
    left=$(maroon_in 2 2 4 14)
    right=$(maroon_in $((jumper_w - 6)) 2 4 14)
    if ((left == 56 && right == 0)); then echo left
    elif ((left == 0 && right == 56)); then echo right
    else echo "unclear (maroon: $left left, $right right)"; fi
  else
    all=$(maroon_in 0 0 "$jumper_w" "$jumper_h")
    if ((all == 0)); then echo open
    elif ((all * 2 > jumper_w * jumper_h)); then echo closed
    else echo "unclear ($all maroon pixels)"; fi
  fi
}

# The drawing may not have repainted yet: look again a few times.
expect_cap() {
  local i cap
  for i in $(seq 20); do
    x11_screenshot "$work/shot.png"
    cap=$(cap_of)
    [[ $cap == "$1" ]] && return 0
    sleep 0.1
  done
  cp "$work/shot.png" "$artifacts/cap_failed.png"
  fail "$title: the drawing shows $cap, expected $1 $2"
}

# Finds the photograph in the card designer's window: leaves its top-left pixel on the screen in
# bx, by. The board is where a piece of the photograph with no circle over it shows, looked for
# in the part of the window right of the structure's dock and below the menu and the palette.
find_designed_board() {
  local window=$1 photo=$2 work=$3 cx cy patch_x=250 patch_y=230 area_x area_y distance at
  read -r _ _ _ _ cx cy _ < <(frame_of "$window")
  convert "$photo" -crop "100x50+$patch_x+$patch_y" +repage "$work/patch.png"
  area_x=$((cx + 200 + patch_x)) area_y=$((cy + patch_y))
  x11_screenshot "$work/shot.png"
  convert "$work/shot.png" -crop "260x260+$area_x+$area_y" +repage "$work/area.png"
  # compare ends its answer without a newline.
  read -r distance at < <(compare -metric RMSE -dissimilarity-threshold 1 -subimage-search "$work/area.png" \
    "$work/patch.png" null: 2>&1 | sed -n 's/.*(\([0-9.e-]*\)) @ \(.*\)/\1 \2/p' || true) || true
  awk -v d="${distance:-1}" 'BEGIN {exit !(d < 0.05)}' ||
    { echo "board not found: ${distance:-?} at ${at:-?}" >&2; return 1; }
  bx=$((area_x + ${at%,*} - patch_x))
  by=$((area_y + ${at#*,} - patch_y))
}
