#!/usr/bin/env bash
# The manual page against the program: the options its OPTIONS section describes are those that
# --help lists, no more and no fewer, its description begins with the summary --help gives, and
# groff reads it without a warning. No display needed.
set -euo pipefail
program=$1
page=$2
source "$(dirname "$0")/x11.sh"

help=$(env -u DISPLAY -u WAYLAND_DISPLAY "$program" --help)
# "  -h, --help  ..." and "      --card FILE  ...": every option name on the line before its text.
from_help=$(sed -n 's/^ \{2,\}\(-[a-z], \)\{0,1\}\(--[a-z-]*\).*/\1\2/p' <<<"$help" |
  sed 's/, /\n/' | sort)
# The line after each .TP of the OPTIONS section, its roff escapes taken away.
from_page=$(awk '/^\.SH OPTIONS/ {in_options = 1; next} /^\.SH/ {in_options = 0}
  in_options && after_tp {print; after_tp = 0} in_options && /^\.TP/ {after_tp = 1}' "$page" |
  sed 's/\\-/-/g; s/^\.B[IR]* //; s/"//g' | grep -oE -- '(^| )-{1,2}[a-z-]+' | tr -d ' ' | sort)
[[ -n $from_help ]] || fail "--help lists no option: $help"
[[ $from_help == "$from_page" ]] || fail "the manual page's options differ from --help's:
$(diff <(echo "$from_help") <(echo "$from_page") || true)"

summary=$(sed -n 2p <<<"$help")
summary=${summary%.}
words=$(awk '/^\.SH DESCRIPTION/ {d = 1; next} /^\.(SH|PP)/ {d = 0} d && !/^\./ {printf "%s ", $0}
  d && /^\.B / {sub(/^\.B /, ""); printf "%s ", $0}' "$page")
[[ ${words,,} == "jumper-setup ${summary,,}"* ]] || fail "the description does not begin with '$summary': $words"

warnings=$(groff -man -ww -z "$page" 2>&1)
[[ -z $warnings ]] || fail "groff warns: $warnings"
echo "man page test passed"
