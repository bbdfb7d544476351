#!/usr/bin/env bash
# The tree installed into a temporary prefix as a card maker installs the kit, its headers checked,
# and the example program built against that prefix alone and run; the prefix is removed again
# whatever happens.
set -euo pipefail
binary_dir=$(realpath "$1")
source_dir=$(realpath "$2")
source "$(dirname "$0")/example.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

kit=$work/kit
cmake --install "$binary_dir" --prefix "$kit" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log" >&2; fail "cmake --install failed"; }
pc=$(find "$kit" -name jumpersetup.pc)
[[ -n $pc ]] || fail "no jumpersetup.pc under $kit"
export CMAKE_PREFIX_PATH=$kit PKG_CONFIG_PATH=$(dirname "$pc")
kit_headers_check "$kit/include" "$work"
kit_example_check "$source_dir" "$work" "$kit"
echo "kit install test passed"
