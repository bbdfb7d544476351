#!/usr/bin/env bash
# The Debian packages, built from this tree and installed on the machine: the program started from
# its desktop entry's Exec line under a real X server, its "Setup" window seen with its icon and
# closed; the kit's development package with its files where Debian keeps them, and the example
# card maker's program built against it and run. Both packages are removed again whatever happens.
set -euo pipefail
binary_dir=$1
source_dir=$2
app_id=$3
version=$4
source "$(dirname "$0")/../e2e/x11.sh"
source "$(dirname "$0")/../kit/example.sh"
work=$X11_WORK
as_root=()
[[ $(id -u) -eq 0 ]] || as_root=(sudo -n)
packages=(jumper-setup libjumpersetup-dev)
installed=0
finish() {
  x11_cleanup
  if [[ $installed -eq 1 ]]; then "${as_root[@]}" dpkg -r "${packages[@]}" >/dev/null 2>&1 || true; fi
  rm -rf "$work"
}
trap finish EXIT

for package in "${packages[@]}"; do
  if dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed"; then
    fail "$package is installed on this machine already; this test would remove it"
  fi
done

cpack --config "$binary_dir/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack failed"; }
program=("$work"/jumper-setup_"$version"_*.deb)
kit=("$work"/libjumpersetup-dev_"$version"_*.deb)
[[ -f ${program[0]} && -f ${kit[0]} ]] || fail "not both packages in $work: $(ls "$work")"

field() { dpkg-deb -f "$1" "$2"; }
for deb in "${program[0]}" "${kit[0]}"; do
  [[ $(field "$deb" Version) == "$version" && -n $(field "$deb" Maintainer) && -n $(field "$deb" Description) ]] ||
    fail "$deb: version, maintainer or description wrong"
done
[[ $(field "${program[0]}" Package) == jumper-setup && $(field "${program[0]}" Section) == utils ]] ||
  fail "the program's package has the wrong name or section"
[[ $(field "${kit[0]}" Package) == libjumpersetup-dev && $(field "${kit[0]}" Section) == libdevel ]] ||
  fail "the kit's package has the wrong name or section"
# Found by dpkg-shlibdeps from the program's own libraries.
for dependency in libqt6widgets6 libjpeg62-turbo libc6; do
  [[ $(field "${program[0]}" Depends) == *"$dependency"* ]] || fail "Depends lacks $dependency: $(field "${program[0]}" Depends)"
done
# What a program linking the kit's archive needs to build.
for dependency in qt6-base-dev libjpeg-dev libxcb1-dev; do
  [[ $(field "${kit[0]}" Depends) == *"$dependency"* ]] || fail "the kit's Depends lacks $dependency: $(field "${kit[0]}" Depends)"
done

# Each package holds its own files, where Debian keeps them: the library in the multiarch folder.
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
contents() { dpkg-deb -c "$1" | awk '$1 !~ /^d/ {print $NF}'; }
contents "${program[0]}" >"$work/program.contents"
contents "${kit[0]}" >"$work/kit.contents"
for file in ./usr/bin/jumper-setup ./usr/share/applications/"$app_id".desktop \
  ./usr/share/metainfo/"$app_id".metainfo.xml ./usr/share/icons/hicolor/{48x48,128x128,256x256}/apps/"$app_id".png \
  ./usr/share/man/man1/jumper-setup.1.gz; do
  grep -qxF "$file" "$work/program.contents" || fail "the program's package lacks $file"
done
for file in ./usr/include/jumpersetup/{platform/controls.h,setupctrls/board_highlight.h,setupctrls/card_form.h,driver/llvmrwdm.h} \
  ./usr/lib/"$multiarch"/libjumpersetup.a ./usr/lib/"$multiarch"/pkgconfig/jumpersetup.pc \
  ./usr/lib/"$multiarch"/cmake/JumperSetup/{JumperSetupConfig,JumperSetupConfigVersion,JumperSetupTargets}.cmake \
  ./usr/share/doc/libjumpersetup-dev/description-format.md \
  ./usr/share/doc/libjumpersetup-dev/examples/host/{two_port_setup.cpp,CMakeLists.txt,Makefile,card.desc,board.jpg}; do
  grep -qxF "$file" "$work/kit.contents" || fail "the kit's package lacks $file"
done
! grep -E '^\./usr/(include|lib)/' "$work/program.contents" || fail "the program's package holds the kit's files"
! grep -vE '^\./usr/(include/jumpersetup/|lib/'"$multiarch"'/|share/doc/libjumpersetup-dev/)' "$work/kit.contents" ||
  fail "the kit's package holds files outside its folders"

installed=1
"${as_root[@]}" dpkg -i "${program[0]}" "${kit[0]}" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log" >&2; fail "dpkg -i failed"; }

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

# The installed kit as the system's compilers, CMake and pkg-config find it, with no paths given.
unset CMAKE_PREFIX_PATH PKG_CONFIG_PATH
mkdir "$work/kit"
kit_headers_check /usr/include "$work/kit"
# The example as the package installs it, beside the reference.
kit_example_check /usr/share/doc/libjumpersetup-dev "$work/kit" /usr

"${as_root[@]}" dpkg -r "${packages[@]}" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log" >&2; fail "dpkg -r failed"; }
installed=0
[[ ! -e /usr/bin/jumper-setup && ! -e $entry && ! -e /usr/include/jumpersetup ]] || fail "files left after removal"
echo "package test passed"
