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

# Finds the photograph in the main window: leaves the board's place in the window's client area
# (board_left, board_top) and its top-left pixel on the screen (bx, by). The board centres itself
# on the window's outer size, unless its place is given ("left top", for a board that stays where
# it is stored). The menu bar's height is not known here, so the rows below the client's top are
# searched. Screenshots go to the given folder.
find_board() {
  local window=$1 photo=$2 work=$3 fx fy fw fh cx cy at pw ph
  read -r fx fy fw fh cx cy _ < <(frame_of "$window")
  read -r pw ph < <(identify -format '%w %h\n' "$photo")
  board_left=${4:-$(((fw - pw) / 2))}
  board_top=${5:-$(((fh - ph) / 2))}
  x11_screenshot "$work/plain.png"
  convert "$work/plain.png" -crop "${pw}x$((ph + 60))+$((cx + board_left))+$((cy + board_top))" +repage "$work/strip.png"
  convert "$photo" "$work/photo.png"
  at=$(compare -metric RMSE -dissimilarity-threshold 1 -subimage-search "$work/strip.png" "$work/photo.png" null: 2>&1 |
    sed -n 's/.*@ //p' || true)
  [[ $at == "0,"* ]] || { echo "photograph not found: $at" >&2; return 1; }
  bx=$((cx + board_left))
  by=$((cy + ${at#0,} + board_top))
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
