# Sanitizer settings for every program of the sanitizer build; sourced by the scripts that run them.
_sanitizers=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
export ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$_sanitizers/lsan.supp:print_suppressions=0
unset _sanitizers
