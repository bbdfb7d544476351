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

# kit_headers_check INCLUDE_DIR WORK_DIR: no installed header shows Qt, the Qt backend or the
# model's interface to it, and all of them, included as <jumpersetup/...> in one file, compile
# with the flags pkg-config gives (PKG_CONFIG_PATH set by the caller): their own includes are
# found from where they are installed.
kit_headers_check() {
  local include=$1 work=$2
  [[ -f $include/jumpersetup/setupctrls/board_highlight.h ]] || fail "no headers in $include/jumpersetup"
  [[ ! -e $include/jumpersetup/platform/qt ]] || fail "the Qt backend's headers are installed"
  [[ ! -e $include/jumpersetup/platform/backend.h ]] || fail "the backend's interface is installed"
  local toolkit
  toolkit=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](Q[A-Za-z]|qt/|platform/qt/)' \
    "$include/jumpersetup" || true)
  [[ -z $toolkit ]] || fail "installed headers include the toolkit: $toolkit"
  (cd "$include" && find jumpersetup -name '*.h' | sort | sed 's/.*/#include <&>/') >"$work/all_headers.cpp"
  ${CXX:-c++} -std=c++20 -fsyntax-only $(pkg-config --cflags jumpersetup) "$work/all_headers.cpp" ||
    fail "the installed headers do not compile from $include"
  kit_global_names_check "$include/jumpersetup" "$work"
}

# kit_global_names_check HEADERS_DIR WORK_DIR: every name the headers declare (classes, types,
# constants, the values of plain enums) is free in the global namespace of a program that includes
# them all, which declares each of them again there as a variable of its own, as another library
# might; so is every function (RGB, SendMessage ...).
kit_global_names_check() {
  local headers=$1 work=$2 names
  names=$({
    grep -rhoE '^\s*(class|struct|union|enum( class)?)\s+[A-Za-z_][A-Za-z0-9_]+' "$headers" | awk '{print $NF}'
    grep -rhoE '\busing\s+[A-Za-z_][A-Za-z0-9_]+\s*=' "$headers" | awk '{print $2}'
    grep -rhoE 'constexpr\s+[A-Za-z_:]+\s+[A-Za-z_][A-Za-z0-9_]+\s*[=(]' "$headers" |
      sed -E 's/.*[[:space:]]([A-Za-z_][A-Za-z0-9_]*)[[:space:]]*[=(]$/\1/'
    # the values of plain enums, from "enum Name {" to its "}"
    find "$headers" -name '*.h' -exec awk '/^[[:space:]]*enum [A-Za-z_]/ && !/enum class/ {on = 1}
      on {print} on && /}/ {on = 0}' {} + | sed -E 's/^[^{]*\{//; s/}.*//; s|//.*||' | tr ',' '\n' |
      sed -nE 's/^[[:space:]]*([A-Za-z_][A-Za-z0-9_]*).*/\1/p'
    # functions and variables: what a namespace holds starts at the line's start, members do not
    grep -rhoE '^[A-Za-z_][A-Za-z0-9_:<>,*& ]*[ *&][A-Z][A-Za-z0-9_]*(\(|;| =)' "$headers" |
      sed -nE 's/.*[ *&]([A-Z][A-Za-z0-9_]*)(\(|;| =)$/\1/p'
    grep -rhoE '^namespace [A-Za-z_][A-Za-z0-9_]* \{' "$headers" | awk '{print $2}' | grep -vx jumpersetup
  } | grep -vxE 'operator|final|override' | sort -u)
  [[ $(wc -l <<<"$names") -gt 300 ]] || fail "found only $(wc -l <<<"$names") names in $headers"
  {
    cat "$work/all_headers.cpp"
    sed 's/.*/int & = 0;/' <<<"$names"
  } >"$work/global_names.cpp"
  ${CXX:-c++} -std=c++20 -fsyntax-only $(pkg-config --cflags jumpersetup) "$work/global_names.cpp" ||
    fail "the installed headers declare names in the global namespace"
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

  # The program finds its page beside itself, wherever it is started from.
  out=$(cd / && QT_QPA_PLATFORM=offscreen "$work/make/two-port-setup" --self-test) ||
    fail "started from another folder, the program did not find its page"
  [[ $out == "$KIT_EXAMPLE_EXPECTED" ]] || fail "started from /, --self-test printed '$out'"

  # Installed, it finds its page in its data folder.
  cmake --install "$work/cmake" --prefix "$work/installed" >"$work/install-example.log" 2>&1 ||
    { cat "$work/install-example.log" >&2; fail "the example does not install"; }
  [[ -f $work/installed/share/two-port-setup/card.desc && ! -e $work/installed/bin/card.desc ]] ||
    fail "the example's page is not in its data folder"
  out=$(cd / && QT_QPA_PLATFORM=offscreen "$work/installed/bin/two-port-setup" --self-test) ||
    fail "installed, the program did not find its page"
  [[ $out == "$KIT_EXAMPLE_EXPECTED" ]] || fail "installed, --self-test printed '$out'"

  # --check reads a description of the program's own class: silent on its own page, and a page
  # naming a handler the class lacks gets FILE:LINE:COLUMN: error: with the name meant, status 1.
  kit_run "$work/make/two-port-setup" --check "$work/make/card.desc"
  [[ $status -eq 0 && -z $out ]] || fail "--check on the program's own page gave status $status: $out"
  local broken=$work/make/broken.desc line column
  sed 's/OnChange = ClockChange/OnChange = ClockChanged/' "$work/make/card.desc" >"$broken"
  line=$(grep -n "OnChange = ClockChanged" "$broken" | cut -d: -f1)
  column=$(($(sed -n "${line}p" "$broken" | awk '{print index($0, "ClockChanged")}')))
  kit_run "$work/make/two-port-setup" --check "$broken"
  [[ $status -eq 1 && $out == "$broken:$line:$column: error: unknown handler of TTwoPortForm 'ClockChanged'; did you mean 'ClockChange'?" ]] ||
    fail "--check on a broken page gave status $status: $out"
  # A program without its page: one line naming where it looked, status 1.
  mkdir -p "$work/alone"
  cp "$work/make/two-port-setup" "$work/alone/"
  kit_run "$work/alone/two-port-setup"
  [[ $status -eq 1 && $out == "two-port-setup: no card.desc beside the program in $work/alone nor in its data folder $work/share/two-port-setup: install the page's description there, or show one with --card FILE" ]] ||
    fail "a program without its page gave status $status: $out"

  # Mistakes in using the kit, each built into the example: one line that says what to do, and
  # status 1, never a crash.
  local -a misuses=(
    "no_register|s/\.Register = RegisterTwoPortForm,//|TTwoPortForm is not registered: call TClassRegistry::Instance().Register"
    "no_class|s/^  T_CLASS(TTwoPortForm)$//|TTwoPortForm declares no T_CLASS(TTwoPortForm)"
    "wrong_shape|s/ClockChange(TObject\* Sender)/ClockChange(TObject* Sender, int)/|the handler TTwoPortForm::ClockChange is void (TObject*, int), which no event calls"
  )
  local entry name edit expected
  for entry in "${misuses[@]}"; do
    IFS='|' read -r name edit expected <<<"$entry"
    mkdir -p "$work/$name"
    sed "$edit" "$example/two_port_setup.cpp" >"$work/$name/two_port_setup.cpp"
    cmp -s "$example/two_port_setup.cpp" "$work/$name/two_port_setup.cpp" && fail "$name: the edit no longer applies"
    cp "$work/make/card.desc" "$work/make/board.jpg" "$work/$name/"
    ${CXX:-c++} -std=c++20 -O0 -o "$work/$name/two-port-setup" "$work/$name/two_port_setup.cpp" \
      $(pkg-config --cflags --libs jumpersetup) >"$work/$name.log" 2>&1 ||
      { cat "$work/$name.log" >&2; fail "$name: does not build"; }
    for args in "--self-test" "--check $work/make/card.desc"; do
      kit_run "$work/$name/two-port-setup" $args
      [[ $status -eq 1 && $out == "two-port-setup: $expected"* && $(wc -l <<<"$out") -eq 1 ]] ||
        fail "$name ($args) gave status $status: $out"
    done
  done
}

# kit_run PROGRAM ARGS...: runs it offscreen, leaving its status and what it printed on standard
# error in `status` and `out`; its run-time folder is private, as Qt wants it, so that Qt prints
# nothing of its own about it whatever folder the caller works in.
kit_run() {
  status=0
  mkdir -p -m 700 "$work/runtime"
  out=$(XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=offscreen "$@" 2>&1 >/dev/null) || status=$?
}
