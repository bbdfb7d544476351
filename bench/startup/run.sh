#!/usr/bin/env bash
# Runs the start-up comparison in a private X server; configured into the build tree, run it
# from there: build/bench/startup/run.sh [RUNS].
set -euo pipefail
here=$(dirname "$0")
source "@PROJECT_SOURCE_DIR@/tests/e2e/x11.sh"
x11_start 1280x800
export QT_QPA_PLATFORM=xcb
"$here/startup_driver" "$here/jumper-setup-startup" "$here/startup_reference" "${1:-31}"
