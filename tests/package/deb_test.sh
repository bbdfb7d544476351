#!/usr/bin/env bash
# The Debian package: built from this tree, installed on the machine, the installed program
# started from its desktop entry's Exec line under a real X server, its "Setup" window seen with
# its icon, closed, and the package removed again whatever happens.
set -euo pipefail
binary_dir=$1
app_id=$2
version=$3
source "$(dirname "$0")/../e2e/x11.sh"
work=$X11_WORK
as_root=()
[[ $(id -u) -eq 0 ]] || as_root=(sudo -n)
installed=0
finish() {
  x11_cleanup
  if [[ $installed -eq 1 ]]; then "${as_root[@]}" dpkg -r jumper-setup >/dev/null 2>&1 || true; fi
  rm -rf "$work"
}
trap finish EXIT

fail() { echo "$*" >&2; exit 1; }

if dpkg-query -W -f='${Status}' jumper-setup 2>/dev/null | grep -q "ok installed"; then
  fail "jumper-setup is installed on this machine already; this test would remove it"
fi

cpack --config "$binary_dir/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb=("$work"/jumper-setup_"$version"_*.deb)
[[ -f ${deb[0]} ]] || fail "no package in $work"

field() { dpkg-deb -f "${deb[0]}" "$1"; }
[[ $(field Package) == jumper-setup && $(field Version) == "$version" ]] || fail "wrong name or version"
[[ $(field Section) == utils && -n $(field Maintainer) && -n $(field Description) ]] ||
  fail "section, maintainer or description missing"
# Found by dpkg-shlibdeps from the program's own libraries.
for dependency in libqt6widgets6 libjpeg62-turbo libc6; do
  [[ $(field Depends) == *"$dependency"* ]] || fail "Depends lacks $dependency: $(field Depends)"
done
dpkg-deb -c "${deb[0]}" | awk '{print $NF}' >"$work/contents"
for file in ./usr/bin/jumper-setup ./usr/share/applications/"$app_id".desktop \
  ./usr/share/metainfo/"$app_id".metainfo.xml ./usr/share/icons/hicolor/{48x48,128x128,256x256}/apps/"$app_id".png; do
  grep -qxF "$file" "$work/contents" || fail "the package lacks $file"
done

installed=1
"${as_root[@]}" dpkg -i "${deb[0]}" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log" >&2; fail "dpkg -i failed"; }

# The command of the desktop entry, without field codes, as a launcher would run it.
entry=/usr/share/applications/$app_id.desktop
command=$(sed -n 's/^Exec=//p' "$entry" | sed 's/ *%[fFuUick]//g')
wm_class=$(sed -n 's/^StartupWMClass=//p' "$entry")
[[ -n $command && -n $wm_class ]] || fail "the desktop entry lacks Exec or StartupWMClass"
x11_start 1280x800
env PATH=/usr/bin:/bin sh -c "exec $command" >"$work/out" 2>&1 &
pid=$!
X11_PIDS+=("$pid")
window=$(x11_window "Setup") || { cat "$work/out" >&2; exit 1; }
[[ $(readlink "/proc/$pid/exe") == /usr/bin/jumper-setup ]] || fail "the window is not the installed program's"
[[ $(xprop -id "$window" WM_CLASS) == *"\"$wm_class\""* ]] || fail "WM_CLASS does not match StartupWMClass"
[[ $(xprop -id "$window" _NET_WM_ICON) == *"Icon ("* ]] || fail "the window has no icon"
wmctrl -i -c "$window"
x11_wait_exit "$pid" 10
[[ $X11_STATUS -eq 0 ]] || { cat "$work/out" >&2; fail "closing ended with $X11_STATUS"; }

"${as_root[@]}" dpkg -r jumper-setup >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log" >&2; fail "dpkg -r failed"; }
installed=0
[[ ! -e /usr/bin/jumper-setup && ! -e $entry ]] || fail "files left after removal"
echo "package test passed"
