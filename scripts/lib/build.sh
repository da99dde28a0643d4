# The build folder of scripts/build, scripts/test and scripts/run: $BACKDESK_BUILD_DIR, else
# build-asan/ for a sanitizer build ($BACKDESK_SANITIZE set), else build/.
backdesk_build_dir() {
  local root=$1
  if [ -n "${BACKDESK_BUILD_DIR:-}" ]; then
    printf '%s\n' "$BACKDESK_BUILD_DIR"
  elif [ -n "${BACKDESK_SANITIZE:-}" ]; then
    printf '%s\n' "$root/build-asan"
  else
    printf '%s\n' "$root/build"
  fi
}

# What a sanitizer build reports, and how (a build without sanitizers reads none of it).
# Every report ends the program with its stack, undefined behaviour included. Qt WebEngine's own
# code deletes objects through a pointer of another type than it made them with, so that one
# check is off. LeakSanitizer is off: at the end of a test's process, handlers still waiting on a
# delay or an open alert count as leaks of their frames. ASAN_OPTIONS=detect_leaks=1 turns it on,
# with the third-party leaks of tests/sanitizer/leaks.supp left out; options given in the
# environment come after these, so they win.
backdesk_sanitizer_options() {
  local root
  root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
  export ASAN_OPTIONS="new_delete_type_mismatch=0:detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
  export LSAN_OPTIONS="suppressions=$root/tests/sanitizer/leaks.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
}
