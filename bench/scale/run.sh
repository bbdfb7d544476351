#!/usr/bin/env bash
# Runs the scale benchmark in a private X server large enough for the largest card; configured
# into the build tree, run it from there: build/bench/scale/run.sh [RUNS] [--instructions]. The
# generated cards stay in build/bench/scale/cards/.
set -euo pipefail
here=$(dirname "$0")
source "@PROJECT_SOURCE_DIR@/tests/e2e/x11.sh"
x11_start 2560x1200
export QT_QPA_PLATFORM=xcb
"$here/scale_driver" "$here/scale_probe" "@JUMPER_SETUP@" "$here/cards" "$@"
