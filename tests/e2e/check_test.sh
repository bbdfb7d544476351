#!/usr/bin/env bash
# jumper-setup --check FILE with no display at all. A good card and the worked examples of the
# format's reference pass in silence with status 0. A card with faults of each kind the reader
# steps over gives one line per fault on standard error, FILE:LINE:COLUMN: error: message, in
# reading order, and status 1; more than twenty faults give twenty lines; a fault in the text
# ends the list; a file that cannot be read is one message. --check goes with no other option.
set -euo pipefail
program=$1
card=$2
examples=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
photo=$(dirname "$card")/board.jpg

run_bare() {
  status=0
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" "$@" \
    >"$work/out" 2>"$work/err" || status=$?
  out=$(<"$work/out")
  err=$(<"$work/err")
}
check() { run_bare --check "$1"; }
fail() {
  printf '%s\nstatus %s\nout: %s\nerr:\n%s\n' "$1" "$status" "$out" "$err" >&2
  exit 1
}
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
for example in "$examples"/*.desc; do
  mkdir -p "$work/example"
  cp "$example" "$photo" "$work/example/"
  check "$work/example/$(basename "$example")"
  [[ $status -eq 0 && -z $out && -z $err ]] || fail "the worked example $(basename "$example")"
done

# One fault of each kind, and a value whose text holds a line break: still one line.
faulty=$(broken_card faults "Left = 60" "Left = 'six'#10'ty'" "CenterOnForm" "CentreOnForm" \
  "Picture = 'board.jpg'" "Picture = 'photo.jpg'" "htCalibration" "htRed" ": TTwoJumper" ": TTwoJumpr")
expected="$(place "$faulty" "'six'"): error: wrong value type for Left 'six#10ty'
$(place "$faulty" CentreOnForm): error: unknown property of TBoardImage 'CentreOnForm'
$(place "$faulty" "'photo.jpg'"): error: cannot read 'photo.jpg': No such file or directory
$(place "$faulty" htRed): error: unknown THighlightType value for HighlightType 'htRed'
$(place "$faulty" TTwoJumpr): error: unknown class 'TTwoJumpr'"
check "$faulty"
[[ $status -eq 1 && -z $out && $err == "$expected" ]] || fail "faults of each kind, expected:
$expected"

# A fault in the text: the faults before it are read, nothing after it.
cut=$(broken_card cut "CenterOnForm" "CentreOnForm" "Picture = 'board.jpg'" "Picture = 'board.jpg' ;" \
  "htCalibration" "htRed")
expected="$(place "$cut" ";"): error: unexpected character ';'
$(place "$cut" CentreOnForm): error: unknown property of TBoardImage 'CentreOnForm'"
check "$cut"
[[ $status -eq 1 && $err == "$expected" ]] || fail "a fault in the text, expected:
$expected"

# Twenty-five unknown properties: the first twenty.
many=$(broken_card many "  Left = 60" "  Left = 60\n$(printf '  Lef%d = 1\\n' $(seq 25))")
check "$many"
lines=$(wc -l <"$work/err")
[[ $status -eq 1 && $lines -eq 20 && $(tail -n 1 "$work/err") == *"'Lef20'" ]] ||
  fail "twenty-five faults gave $lines lines"

run_bare --check "$card" --card "$card"
[[ $status -eq 2 && $err == "jumper-setup: option '--check' goes with no other option"* ]] ||
  fail "--check with --card"

check "$work/none.desc"
[[ $status -eq 1 && -z $out && $err == "jumper-setup: cannot read $work/none.desc: No such file or directory" ]] ||
  fail "a file that is not there"
echo "check test passed"
