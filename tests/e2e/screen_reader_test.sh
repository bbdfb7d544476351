#!/usr/bin/env bash
# The board heard through a real screen reader: Orca, speaking through speech-dispatcher and
# espeak-ng into libao's null driver, under openbox with a private session bus and accessibility
# bus, driven by real key presses. What Orca speaks is read from its debug log, each step waiting
# for the words it must hear: Tab into the board speaks the first circle, an arrow the next; Enter
# opens the popup, whose explanation and list with its value are spoken; Tab reaches the jumper
# drawing, spoken with its setting; Space speaks the new setting; Esc closes the popup and the
# circle is heard again; the popup opened again starts on its list, and the jumper moved from the
# list is heard, by Up and by a character typed. Orca, the speech server and the buses end with
# the test. Keys of Orca's own (the keypad's) are not pressed: Qt hands a key on to the program
# when Orca has not said within 100 ms that it took the key, which a busy machine makes likely.
set -euo pipefail
program=$1
artifacts=${2:-.}/screen_reader
source "$(dirname "$0")/x11.sh"
source "$(dirname "$0")/a11y.sh"
mkdir -p "$artifacts"
work=$X11_WORK
log=$work/orca.log

# What Orca has spoken so far, one utterance a line.
spoken() {
  local said="s/^.* - SPEECH OUTPUT: '\(.*\)' *\[\?{'established.*$/\1/p"
  tr -d '\r' <"$log" 2>/dev/null | sed -n "$said"
}

X11_FAIL_PREFIX="screen reader"
X11_FAIL_SHOT=$artifacts/failed.png
X11_FAIL_LOGS=("$work/out")
fail_details() {
  echo "spoken after the last step began:" >&2
  spoken | tail -n +$((mark + 1)) >&2
}

# Speech from here on is what the next step hears.
mark=0
step() { mark=$(spoken | wc -l); }
# Waits until Orca has spoken, since the step began, an utterance matching the pattern.
hear() {
  local i
  for i in $(seq $((200 * X11_PATIENCE))); do
    spoken | tail -n +$((mark + 1)) | grep -qE -- "$1" && return 0
    sleep 0.1
  done
  fail "never heard /$1/ ($2)"
}
key() { xdotool key --clearmodifiers "$@"; }

for tool in orca speech-dispatcher /usr/lib/speech-dispatcher-modules/sd_espeak-ng script; do
  command -v "$tool" >/dev/null || fail "$tool is not installed"
done

x11_start 1280x1024 openbox
a11y_start || fail "no accessibility bus"
# Settings in memory only, and no file system services started on the session bus.
export GSETTINGS_BACKEND=memory GIO_USE_VFS=local

# The speech server with a configuration of the test's own: espeak-ng, played through libao,
# whose configuration in the test's home folder names the driver that plays nothing.
speech=$work/speech
mkdir -p "$speech/modules"
cat >"$speech/speechd.conf" <<EOF
LogLevel 4
LogDir "$speech"
AudioOutputMethod "libao"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
DefaultLanguage "en"
EOF
: >"$speech/modules/espeak-ng.conf"
echo "default_driver=null" >"$HOME/.libao"
export SPEECHD_ADDRESS=unix_socket:$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock
speech-dispatcher --run-single --timeout 0 --config-dir "$speech" --pid-file "$speech/pid" \
  >"$speech/out" 2>&1 &
X11_PIDS+=("$!")
x11_wait_for_line "$speech/speech-dispatcher.log" "waiting for clients" >/dev/null ||
  fail "the speech server did not start"

# Orca starts only while no other Orca of the same user runs: tests of other build trees wait
# for each other, holding a lock on Orca's program (which leaves no file behind).
exec {orca_lock}</usr/bin/orca
flock -w 240 "$orca_lock" || fail "another screen reader test held Orca for four minutes"
pgrep -x orca >/dev/null && fail "another Orca is running"
# Orca's debug log is written in blocks to a file but line by line to a terminal: a terminal of
# its own gives every line at once to the log.
script --quiet --flush --log-out "$log" --command "exec orca --debug-file=/dev/tty" \
  </dev/null >/dev/null 2>&1 &
terminal=$!
X11_PIDS+=("$terminal")
for i in $(seq 100); do
  orca=$(pgrep -x -P "$terminal" orca) && break
  sleep 0.1
done
[[ -n ${orca:-} ]] || fail "Orca did not start"
X11_KILL_PIDS+=("$orca")
hear "^Screen reader on" "Orca starting"

export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
"$program" >"$work/out" 2>&1 &
X11_PIDS+=("$!")
main=$(x11_window "Setup") || fail "the main window did not open"
x11_close "Instructions for Settings utility" || fail "the help window did not open or close"
xdotool windowactivate --sync "$main" || fail "the main window cannot be activated"
x11_wait_active "$main" || fail "the main window did not become active"

step
key Tab
hear "^Output Termination setting, 1 of 4" "Tab into the board: its first circle"

step
key Right
hear "^Output Termination setting, 2 of 4" "an arrow: the next circle"

step
key Return
x11_window "Output Termination" >/dev/null || fail "Enter opened no popup"
hear "^Output Termination dialog" "Enter: the popup"
hear "Installing a jumper at the locations labeled +LDO" "the popup's explanation"
hear "^Output Termination editable combo box" "the popup's list"
hear "^Termination on" "the list's value"

step
key Tab
hear "^Output Termination jumper LDO, closed" "Tab: the jumper drawing with its setting"

step
key space
hear "Output Termination jumper LDO, open" "Space: the jumper's new setting"

step
key Escape
x11_wait_gone "Output Termination" || fail "Esc left the popup open"
hear "^Output Termination setting, 2 of 4" "Esc: back on the circle"

step
key Return
hear "^Output Termination editable combo box" "the popup opened again, on its list"

# The list shows "Termination off" with the jumper open; Up closes the jumper, and a character
# typed after the text leaves no item chosen, which opens it again.
step
key Up
hear "^Termination on" "Up in the list: its new value"
hear "Output Termination jumper LDO, closed" "Up in the list: the jumper follows"
step
key x
hear "Output Termination jumper LDO, open" "a character typed in the list: the jumper follows"

step
key Escape
x11_wait_gone "Output Termination" || fail "Esc left the popup open"
spoken >"$artifacts/spoken.txt"
# The words went the whole way: espeak-ng made sound of them, which libao's null driver played
# (any other driver finds no sound device here, and the speech server says it could not play).
grep -q "Sending [0-9]* samples to audio" "$speech/speech-dispatcher.log" ||
  fail "no sound was made of Orca's words"
! grep -q "Can't play" "$speech/speech-dispatcher.log" ||
  fail "the sound of Orca's words was not played"
