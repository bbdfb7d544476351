#!/usr/bin/env bash
# The generator's command line: --help answers, and an unknown option or a wrong count of files
# ends with status 2 before anything is written; a card chosen by its option is the committed one.
set -euo pipefail
generator=$1
source_dir=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/board_photo_gen.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

failures=0
# args | status | what stderr or stdout must hold (out: or err:)
cases=(
  "--help|0|out:usage: board_photo_gen"
  "-h|0|out:usage: board_photo_gen"
  "--bogus|2|err:unknown option '--bogus'"
  "-x board.jpg|2|err:unknown option '-x'"
  "board.jpg --help|0|out:usage: board_photo_gen"
  "|2|err:usage: board_photo_gen"
  "a.jpg b.jpg|2|err:usage: board_photo_gen"
  "--eight-port a.jpg b.png c.png d.png|2|err:usage: board_photo_gen"
  "--eight-port --two-port board.jpg|2|err:one card at a time"
  "--sizes board.jpg|2|err:usage: board_photo_gen"
)
for case in "${cases[@]}"; do
  IFS='|' read -r args want_status want <<<"$case"
  status=0
  # shellcheck disable=SC2086
  "$generator" $args >out 2>err || status=$?
  stream=${want%%:*} text=${want#*:}
  written=$(find . -mindepth 1 ! -name out ! -name err)
  if [[ $status != "$want_status" || $(<"$stream") != *"$text"* || -n $written ]]; then
    echo "'$args': status $status (want $want_status), wrote '$written'" >&2
    echo "out: $(<out)" >&2
    echo "err: $(<err)" >&2
    failures=$((failures + 1))
    find . -mindepth 1 ! -name out ! -name err -delete
  fi
done

# what it is asked to write | the committed files it must write, in the same order
runs=(
  "photo.jpg i48.png i128.png i256.png|assets/board.jpg assets/icon-48.png assets/icon-128.png assets/icon-256.png"
  "--eight-port photo.jpg|tests/fixtures/eight_port/board.jpg"
  "--two-port photo.jpg|examples/host/board.jpg"
)
for run in "${runs[@]}"; do
  read -r -a args <<<"${run%%|*}"
  read -r -a committed <<<"${run#*|}"
  "$generator" "${args[@]}" >/dev/null
  files=()
  for arg in "${args[@]}"; do [[ $arg == --* ]] || files+=("$arg"); done
  for k in "${!committed[@]}"; do
    cmp "${files[k]}" "$source_dir/${committed[k]}" ||
      { echo "'${run%%|*}' did not write ${committed[k]}" >&2; failures=$((failures + 1)); }
  done
  rm -f "${files[@]}"
done
((failures == 0))
