# Shared by the tests that read the program as assistive technology does: a private session bus
# and accessibility bus, and a check at exit that nothing the test started outlives it. Source it
# after x11.sh and x11_start; it takes over x11.sh's exit trap.

# Starts a session bus and, on it, the accessibility bus with its registry.
a11y_start() {
  if ! command -v /usr/libexec/at-spi-bus-launcher >/dev/null; then
    echo "a11y: at-spi2-core is not installed" >&2
    return 1
  fi
  x11_start_bus || return 1
  /usr/libexec/at-spi-bus-launcher --launch-immediately >"$X11_WORK/a11y-bus.log" 2>&1 &
  X11_PIDS+=("$!")
}

# Whatever was started here, and what those started in turn (the accessibility bus and its
# registry, a speech server's synthesiser), has the test's runtime folder in its environment:
# none of it may outlive the test. Read by a program that has not, so that only others are found.
a11y_left_behind() {
  env -u XDG_RUNTIME_DIR /usr/bin/python3 - "$1" "$$" <<'PY'
import os, sys
mark = b"XDG_RUNTIME_DIR=" + os.fsencode(sys.argv[1])
for pid in filter(str.isdigit, os.listdir("/proc")):
    if pid == sys.argv[2]:
        continue
    try:
        with open(f"/proc/{pid}/stat", "rb") as stat:
            if stat.read().rsplit(b")", 1)[1].split()[0] == b"Z":
                continue
        with open(f"/proc/{pid}/environ", "rb") as environ:
            if mark not in environ.read().split(b"\0"):
                continue
        with open(f"/proc/{pid}/cmdline", "rb") as cmdline:
            print(pid, cmdline.read().replace(b"\0", b" ").decode(errors="replace"))
    except OSError:
        pass
PY
}

# Ends everything as x11.sh does, then fails the test if anything is still running a moment
# later (processes that were asked to end may take that long).
a11y_leave() {
  local status=$? i runtime=$XDG_RUNTIME_DIR left=""
  x11_leave
  for i in $(seq 50); do
    left=$(a11y_left_behind "$runtime" || true)
    [[ -n $left ]] || break
    sleep 0.1
  done
  if [[ -n $left ]]; then
    echo "a11y: left running:" >&2
    echo "$left" >&2
    status=1
  fi
  exit "$status"
}
trap a11y_leave EXIT
