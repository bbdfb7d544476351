# Shared by the end-to-end tests and scripts/run: a private X server with a window manager,
# and small helpers around xdotool. Source it; it cleans up after itself on exit: the processes
# it started end, and its folder X11_WORK goes, which holds the caller's own files and the home,
# cache, configuration and runtime folders of everything started from here (window managers
# keep caches and logs), so that nothing is left in /tmp or the home folder.

X11_PIDS=()
# Processes that end only when killed outright, ended first: a program that waits in an event loop
# of C code hears its end signal only when the loop wakes, which an idle one may never do.
X11_KILL_PIDS=()
# How many times longer than usual the waits for windows last: a program under valgrind needs it.
X11_PATIENCE=${X11_PATIENCE:-1}
X11_WORK=$(mktemp -d "${TMPDIR:-/tmp}/jumper-setup.XXXXXX")
export HOME=$X11_WORK/home XDG_CONFIG_HOME=$X11_WORK/home/.config XDG_CACHE_HOME=$X11_WORK/home/.cache \
  XDG_DATA_HOME=$X11_WORK/home/.local/share XDG_STATE_HOME=$X11_WORK/home/.local/state \
  XDG_RUNTIME_DIR=$X11_WORK/runtime
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# No session bus unless a window manager wants one (x11_start makes it then): an address where
# none listens, since without any address the bus library would start one that outlives the test.
export DBUS_SESSION_BUS_ADDRESS=unix:path=$X11_WORK/no-session-bus

# Ends what was started here, the last started first (programs before their window manager and
# X server); the caller may go on and start more.
x11_cleanup() {
  local i pid
  for pid in "${X11_KILL_PIDS[@]}"; do
    kill -KILL "$pid" 2>/dev/null || true
    # Not always a child of ours: waited for as any process.
    for i in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
  done
  X11_KILL_PIDS=()
  for ((i = ${#X11_PIDS[@]} - 1; i >= 0; i--)); do
    pid=${X11_PIDS[i]}
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  X11_PIDS=()
}
x11_leave() {
  x11_cleanup
  rm -rf "$X11_WORK"
}
trap x11_leave EXIT

# The window managers the tests run under; all but openbox want a session bus (xfwm4 for its
# settings).
X11_WINDOW_MANAGERS=(openbox xfwm4 metacity mutter kwin)
x11_wm_command() {
  case $1 in
  openbox) echo openbox ;;
  xfwm4) echo "xfwm4 --compositor=off" ;;
  metacity) echo metacity ;;
  mutter) echo "mutter --x11 --replace" ;;
  kwin) echo "kwin_x11 --replace" ;;
  *) return 1 ;;
  esac
}
x11_wm_wants_bus() { [[ $1 != openbox ]]; }

# Starts Xvfb on a free display of this size and a window manager on it (openbox unless named);
# exports DISPLAY, and a private session bus for a window manager that wants one.
x11_start() {
  local size=${1:-1280x800}
  X11_WM=${2:-openbox}
  x11_wm_command "$X11_WM" >/dev/null || { echo "x11: unknown window manager '$X11_WM'" >&2; return 1; }
  local fifo=$X11_WORK/displayfd number
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  X11_PIDS+=($!)
  read -r -t 20 number <"$fifo" || { echo "x11: Xvfb did not start" >&2; rm -f "$fifo"; return 1; }
  rm -f "$fifo"
  export DISPLAY=":$number"
  if x11_wm_wants_bus "$X11_WM"; then x11_start_bus || return 1; fi
  # A window manager now and then fails to come up when several start at once: try again.
  local attempt
  for attempt in 1 2 3; do
    x11_start_wm && return 0
  done
  echo "x11: $X11_WM did not start:" >&2
  cat "$X11_WM_LOG" >&2
  return 1
}

x11_start_bus() {
  local fifo=$X11_WORK/busfd
  mkfifo "$fifo"
  dbus-daemon --session --nofork --print-address=3 3>"$fifo" >/dev/null 2>&1 &
  X11_PIDS+=($!)
  read -r -t 20 DBUS_SESSION_BUS_ADDRESS <"$fifo" || { echo "x11: no session bus" >&2; rm -f "$fifo"; return 1; }
  rm -f "$fifo"
  export DBUS_SESSION_BUS_ADDRESS
}

x11_start_wm() {
  X11_WM_LOG=$X11_WORK/$X11_WM.log
  # Without the accessibility bridge of their toolkit, which would start services of its own.
  # shellcheck disable=SC2046
  NO_AT_BRIDGE=1 $(x11_wm_command "$X11_WM") >"$X11_WM_LOG" 2>&1 &
  local wm=$!
  X11_PIDS+=("$wm")
  local i
  for i in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    kill -0 "$wm" 2>/dev/null || return 1
    sleep 0.1
  done
  kill "$wm" 2>/dev/null || true
  return 1
}

# Prints the id of the first visible window with exactly this title, waiting for it to appear.
x11_window() {
  local title=$1 i id
  for i in $(seq $((150 * X11_PATIENCE))); do
    id=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -n 1)
    [[ -n $id ]] && { echo "$id"; return 0; }
    sleep 0.1
  done
  echo "x11: no window titled '$title'" >&2
  return 1
}

# The id of the visible window with exactly this title, or nothing.
x11_visible() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true; }

# Waits until no window with this title is shown.
x11_wait_gone() {
  local i
  for i in $(seq $((50 * X11_PATIENCE))); do
    [[ -z $(x11_visible "$1") ]] && return 0
    sleep 0.1
  done
  echo "x11: '$1' is still shown" >&2
  return 1
}

# Waits until the window manager makes the window with this id the active one.
x11_wait_active() {
  local i
  for i in $(seq 50); do
    xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | grep -qi "$(printf '0x%x' "$1")" && return 0
    sleep 0.1
  done
  echo "x11: window $1 never became active" >&2
  return 1
}

# Waits for the window with this title and closes it through the window manager, as its close
# box would; fails unless it goes.
x11_close() {
  local id
  id=$(x11_window "$1") || return 1
  wmctrl -i -c "$id"
  x11_wait_gone "$1"
}

# Waits until a file holds a line matching a pattern.
x11_wait_for_line() {
  local file=$1 pattern=$2 i
  for i in $(seq 150); do
    grep -q -- "$pattern" "$file" 2>/dev/null && return 0
    sleep 0.1
  done
  echo "x11: '$pattern' never appeared in $file:" >&2
  cat "$file" >&2
  return 1
}

# Waits for a child process to end and leaves its exit status in X11_STATUS; fails when the
# process outlives the timeout.
x11_wait_exit() {
  local pid=$1 seconds=${2:-10} i
  X11_STATUS=
  for i in $(seq $((seconds * 10))); do
    if ! kill -0 "$pid" 2>/dev/null; then
      X11_STATUS=0
      wait "$pid" || X11_STATUS=$?
      return 0
    fi
    sleep 0.1
  done
  echo "x11: process $pid did not end" >&2
  return 1
}

x11_screenshot() { import -window root "$1"; }

# The text of the message box titled "Error", selected with a triple click on it as a user
# could; the text stands at the top of the box, beside the icon. Clears the selection first.
x11_error_text() {
  local box info x y w attempt dy text
  echo -n | xclip
  box=$(x11_window "Error") || return 1
  for attempt in $(seq 10); do
    xdotool windowactivate --sync "$box"
    info=$(xwininfo -id "$box")
    x=$(awk '/Absolute upper-left X/ {print $NF}' <<<"$info")
    y=$(awk '/Absolute upper-left Y/ {print $NF}' <<<"$info")
    w=$(awk '/Width:/ {print $NF}' <<<"$info")
    for dy in 18 12 24; do
      xdotool mousemove $((x + w / 2)) $((y + dy)) click --repeat 3 --delay 80 1
      sleep 0.1
      text=$(xclip -o 2>/dev/null || true)
      [[ -n $text ]] && { echo "$text"; return 0; }
    done
    sleep 0.3
  done
  return 1
}

# Ends a test with its message on standard error and what shows why: a screenshot of the screen
# to X11_FAIL_SHOT when the test names one, what the test's own fail_details prints when it has
# that function, and the files listed in X11_FAIL_LOGS (the program's output). X11_FAIL_PREFIX,
# when set, stands before the message, to tell which test or which round of it failed.
fail() {
  echo "${X11_FAIL_PREFIX:+$X11_FAIL_PREFIX: }$*" >&2
  if [[ -n ${X11_FAIL_SHOT:-} ]]; then x11_screenshot "$X11_FAIL_SHOT" 2>/dev/null || true; fi
  if declare -F fail_details >/dev/null; then fail_details || true; fi
  local log
  for log in ${X11_FAIL_LOGS[@]+"${X11_FAIL_LOGS[@]}"}; do cat "$log" >&2 2>/dev/null || true; done
  exit 1
}

# Waits until the window with this title is shown (or, with "hidden", gone); fails the test if not.
wait_for() {
  if [[ ${2:-shown} == shown ]]; then x11_window "$1" >/dev/null; else x11_wait_gone "$1"; fi ||
    fail "'$1' is not ${2:-shown}"
}
