#!/usr/bin/env bash
# The program's command line: --help and --version answer without any display, an unknown
# option ends with status 2, without a display (or the platform plugin asked for) the program
# says so in one line, and Qt's own options still reach Qt (-platform overriding the
# environment, --display naming the X server).
set -euo pipefail
program=$1
version=$2
source "$(dirname "$0")/x11.sh"
work=$X11_WORK

# Runs the program without a display; leaves its status in status, its output in out and err.
run_bare() {
  status=0
  env -u DISPLAY -u WAYLAND_DISPLAY "$program" "$@" >"$work/out" 2>"$work/err" || status=$?
  out=$(<"$work/out")
  err=$(<"$work/err")
}

run_bare --help
[[ $status -eq 0 && $out == "Usage: jumper-setup [OPTION]..."* && -z $err ]] ||
  { echo "--help: status $status, out '$out', err '$err'" >&2; exit 1; }
run_bare --version
[[ $status -eq 0 && $out == "jumper-setup $version" && -z $err ]] ||
  { echo "--version: status $status, out '$out', err '$err'" >&2; exit 1; }
run_bare --bogus
[[ $status -eq 2 && -z $out && $err == *"unknown option '--bogus'"* ]] ||
  { echo "--bogus: status $status, out '$out', err '$err'" >&2; exit 1; }

# Without a display: one line that says so, and status 1 (not Qt's abort and its advice).
for display in "" ":$((1000 + RANDOM % 1000))"; do
  status=0
  env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$display" "$program" >"$work/out" 2>"$work/err" || status=$?
  err=$(<"$work/err")
  [[ $status -eq 1 && $(wc -l <"$work/err") -eq 1 && $err == "jumper-setup: "*display* && ! -s $work/out ]] ||
    { echo "no display '$display': status $status, err '$err'" >&2; exit 1; }
done
# A display named with a terminal's escape sequence in it is quoted, never sent to the terminal.
status=0
env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=$'\e[2J:7' "$program" >"$work/out" 2>"$work/err" || status=$?
err=$(<"$work/err")
[[ $status -eq 1 && $err == "jumper-setup: cannot open the display named by DISPLAY=#27[2J:7" ]] ||
  { echo "escaped display: status $status, err '$err'" >&2; exit 1; }
# A platform plugin that is not installed is named, and not taken for a missing display.
status=0
env -u WAYLAND_DISPLAY QT_QPA_PLATFORM=nonsense DISPLAY=:1 "$program" >"$work/out" 2>"$work/err" || status=$?
err=$(<"$work/err")
[[ $status -eq 1 && $(wc -l <"$work/err") -eq 1 &&
  $err == 'jumper-setup: no Qt platform plugin named "nonsense" (installed: '*xcb*')' ]] ||
  { echo "no such plugin: status $status, err '$err'" >&2; exit 1; }

x11_start 1280x800
display=$DISPLAY
env -u DISPLAY QT_QPA_PLATFORM=offscreen "$program" -platform xcb --display "$display" >"$work/log" 2>&1 &
pid=$!
X11_PIDS+=("$pid")
window=$(x11_window "Setup") || { cat "$work/log" >&2; exit 1; }
wmctrl -i -c "$window"
x11_wait_exit "$pid" 10
[[ $X11_STATUS -eq 0 ]] || { echo "closing ended with $X11_STATUS" >&2; cat "$work/log" >&2; exit 1; }
echo "command line test passed"
