#!/usr/bin/env bash
# jumper-setup --check FILE with no display at all. A good card (also with a byte-order mark
# before it) and the worked examples of the format's reference pass in silence with status 0. A
# card with faults of each kind the reader steps over gives one line per fault on standard error,
# FILE:LINE:COLUMN: error: message, in reading order, and status 1; more than twenty faults give
# twenty lines; a fault in the text ends the list; a file that cannot be read is one message. A
# card that reads but cannot work as meant gives FILE:LINE:COLUMN: warning: message lines in the
# order of the text and status 0, or 1 with --warnings-as-errors. --check goes with no other
# option of the program, and --warnings-as-errors only with --check.
set -euo pipefail
program=$1
card=$2
examples=$3
source "$(dirname "$0")/x11.sh"
work=$X11_WORK
photo=$(dirname "$card")/board.jpg

run_bare() {
  status=0
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" "$@" \
    >"$work/out" 2>"$work/err" || status=$?
  out=$(<"$work/out")
  err=$(<"$work/err")
}
check() { run_bare --check "$1"; }
fail_details() { printf 'status %s\nout: %s\nerr:\n%s\n' "$status" "$out" "$err" >&2; }
# A copy of the eight-port card with its photograph in a folder of its own, each `from` (a
# sed pattern that must match) replaced by its `to`; prints the description's path.
broken_card() {
  local folder=$work/$1
  shift
  mkdir -p "$folder"
  cp "$card" "$photo" "$folder/"
  while (($#)); do
    grep -q -- "$1" "$folder/card.desc" || fail "'$1' is no longer in the card"
    sed -i "0,/$1/s//$2/" "$folder/card.desc"
    shift 2
  done
  echo "$folder/card.desc"
}
# "FILE:LINE:COLUMN" of the first place where a text stands in a file.
place() {
  awk -v word="$2" -v file="$1" 'i = index($0, word) { print file ":" NR ":" i; exit }' "$1"
}

check "$card"
[[ $status -eq 0 && -z $out && -z $err ]] || fail "the eight-port card"
run_bare --check "$card" --warnings-as-errors
[[ $status -eq 0 && -z $out && -z $err ]] || fail "the eight-port card, warnings as errors"
marked=$(broken_card marked)
printf '\xef\xbb\xbf' | cat - "$card" >"$marked"
check "$marked"
[[ $status -eq 0 && -z $out && -z $err ]] || fail "the eight-port card after a byte-order mark"
for example in "$examples"/*.desc; do
  mkdir -p "$work/example"
  cp "$example" "$photo" "$work/example/"
  check "$work/example/$(basename "$example")"
  [[ $status -eq 0 && -z $out && -z $err ]] || fail "the worked example $(basename "$example")"
done

# One fault of each kind, and a value whose text holds a line break: still one line.
faulty=$(broken_card faults "Left = 60" "Left = 'six'#10'ty'" "CenterOnForm" "CentreOnForm" \
  "Picture = 'board.jpg'" "Picture = 'photo.jpg'" "htCalibration" "htRed" ": TTwoJumper" ": TTwoJumpr")
expected="$(place "$faulty" "'six'"): error: Left takes an integer, not 'six#10ty'
$(place "$faulty" CentreOnForm): error: unknown property of TBoardImage 'CentreOnForm'; did you mean 'CenterOnForm'?
$(place "$faulty" "'photo.jpg'"): error: cannot read 'photo.jpg': No such file or directory
$(place "$faulty" htRed): error: unknown THighlightType value 'htRed'; did you mean 'htCalibration'?
$(place "$faulty" TTwoJumpr): error: unknown class 'TTwoJumpr'; did you mean 'TTwoJumper'?"
check "$faulty"
[[ $status -eq 1 && -z $out && $err == "$expected" ]] || fail "faults of each kind, expected:
$expected"

# A fault in the text: the faults before it are read, nothing after it.
cut=$(broken_card cut "CenterOnForm" "CentreOnForm" "Picture = 'board.jpg'" "Picture = 'board.jpg' ;" \
  "htCalibration" "htRed")
expected="$(place "$cut" ";"): error: unexpected character ';'
$(place "$cut" CentreOnForm): error: unknown property of TBoardImage 'CentreOnForm'; did you mean 'CenterOnForm'?"
check "$cut"
[[ $status -eq 1 && $err == "$expected" ]] || fail "a fault in the text, expected:
$expected"

# Twenty-five unknown properties: the first twenty.
many=$(broken_card many "  Left = 60" "  Left = 60\n$(printf '  Lef%d = 1\\n' $(seq 25))")
check "$many"
lines=$(wc -l <"$work/err")
[[ $status -eq 1 && $lines -eq 20 && $(tail -n 1 "$work/err") == *"'Lef20'"* ]] ||
  fail "twenty-five faults gave $lines lines"

# Reads, but cannot work as meant: a circle off the photograph, a list with an item its jumper
# has no setting for, a panel no circle shows. Warnings in the order of the text.
meant=$(broken_card meant "Left = 470" "Left = 900" "'Automatic')" "'Automatic' 'Never')" \
  "  object MainMenu1" "  object SparePanel: TRadioPanel\n  end\n  object MainMenu1")
# The list's Items.Strings stands on the line before its first item.
items=$(($(grep -n "'RTS controlled'" "$meant" | cut -d: -f1) - 1))
expected="$(place "$meant" "Left = 900"): warning: Left 900 puts the circle past the right edge of the photograph, which is 800 pixels wide: it does not show
$meant:$items:7: warning: the list has 4 items, but the three-pin jumper beside it has 3 settings (left pair, right pair and open): 'Never' sets none of its own
$(place "$meant" "object SparePanel"): warning: no circle shows SparePanel: name it in a circle's RadioPanel, or leave it out"
check "$meant"
[[ $status -eq 0 && -z $out && $err == "$expected" ]] || fail "warnings, expected:
$expected"
run_bare --check "$meant" --warnings-as-errors
[[ $status -eq 1 && -z $out && $err == "$expected" ]] || fail "warnings as errors, expected:
$expected"

run_bare --check "$card" --card "$card"
[[ $status -eq 2 && $err == "jumper-setup: option '--check' goes with no other option"* ]] ||
  fail "--check with --card"
run_bare --card "$card" --warnings-as-errors
[[ $status -eq 2 && $err == "jumper-setup: option '--warnings-as-errors' goes with '--check FILE'"* ]] ||
  fail "--warnings-as-errors without --check"

check "$work/none.desc"
[[ $status -eq 1 && -z $out && $err == "jumper-setup: cannot read $work/none.desc: No such file or directory" ]] ||
  fail "a file that is not there"
echo "check test passed"
