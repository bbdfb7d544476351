# The kit as a card maker gets it, for the tests that install it (sourced): its headers, and the
# example card maker's program (examples/host) built against it alone, once with CMake's
# find_package and once with pkg-config and make, each result run offscreen.

# What the example's self-test prints after picking X4: the page's caption, its circles and its
# photograph's size, and the label that the program's own handler sets. Only a page read from the
# description, with the handler bound, gives it.
KIT_EXAMPLE_EXPECTED="Two-Port Setup: 5 circles on a 460 x 206 photograph; X4: Up to 460,800 bit/s"

fail() {
  echo "$*" >&2
  exit 1
}

# kit_headers_check INCLUDE_DIR WORK_DIR: no installed header shows Qt or the Qt backend, and all
# of them, included as <jumpersetup/...> in one file, compile with the flags pkg-config gives
# (PKG_CONFIG_PATH set by the caller): their own includes are found from where they are installed.
kit_headers_check() {
  local include=$1 work=$2
  [[ -f $include/jumpersetup/setupctrls/board_highlight.h ]] || fail "no headers in $include/jumpersetup"
  [[ ! -e $include/jumpersetup/platform/qt ]] || fail "the Qt backend's headers are installed"
  local toolkit
  toolkit=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](Q[A-Za-z]|qt/|platform/qt/)' \
    "$include/jumpersetup" || true)
  [[ -z $toolkit ]] || fail "installed headers include the toolkit: $toolkit"
  (cd "$include" && find jumpersetup -name '*.h' | sort | sed 's/.*/#include <&>/') >"$work/all_headers.cpp"
  ${CXX:-c++} -std=c++20 -fsyntax-only $(pkg-config --cflags jumpersetup) "$work/all_headers.cpp" ||
    fail "the installed headers do not compile from $include"
}

# kit_example_check SOURCE_DIR WORK_DIR KIT_PREFIX: builds the example in WORK_DIR with the kit
# found under KIT_PREFIX only (CMAKE_PREFIX_PATH, PKG_CONFIG_PATH set by the caller), and runs it.
kit_example_check() {
  local example=$1/examples/host work=$2 prefix=$3
  local -a cmake_args=()
  [[ -n ${CXX:-} ]] && cmake_args+=(-DCMAKE_CXX_COMPILER="$CXX")
  cmake -S "$example" -B "$work/cmake" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS="-Wall -Wextra -Werror" \
    "${cmake_args[@]}" >"$work/cmake.log" 2>&1 || { cat "$work/cmake.log" >&2; fail "the example does not configure"; }
  local found
  found=$(sed -n 's/^JumperSetup_DIR:PATH=//p' "$work/cmake/CMakeCache.txt")
  [[ $found == "$prefix"/* ]] || fail "CMake found the kit in $found, not under $prefix"
  cmake --build "$work/cmake" >"$work/build.log" 2>&1 || { cat "$work/build.log" >&2; fail "the example does not build with CMake"; }

  found=$(pkg-config --variable=pcfiledir jumpersetup) || fail "pkg-config does not find jumpersetup"
  [[ $found == "$prefix"/* ]] || fail "pkg-config found the kit in $found, not under $prefix"
  mkdir -p "$work/make"
  CXXFLAGS="-O2 -Werror" make -C "$work/make" -f "$example/Makefile" >"$work/make.log" 2>&1 ||
    { cat "$work/make.log" >&2; fail "the example does not build with pkg-config and make"; }

  local program out
  for program in "$work/cmake/two-port-setup" "$work/make/two-port-setup"; do
    out=$(QT_QPA_PLATFORM=offscreen "$program" --self-test) || fail "$program --self-test failed"
    [[ $out == "$KIT_EXAMPLE_EXPECTED" ]] || fail "$program --self-test printed '$out'"
  done

  # A description naming a handler the program's class lacks is refused, with the file, line and
  # column: the self-test passes only on a page that its own class read.
  sed -i 's/OnChange = ClockChange/OnChange = ClockChanged/' "$work/make/card.desc"
  local status=0
  out=$(QT_QPA_PLATFORM=offscreen "$work/make/two-port-setup" --self-test 2>&1) || status=$?
  [[ $status -eq 1 && $out == *"card.desc:"*":"*": error: unknown handler of TTwoPortForm 'ClockChanged'"* ]] ||
    fail "a broken page gave status $status: $out"
}
