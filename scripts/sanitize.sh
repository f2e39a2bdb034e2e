#!/usr/bin/env bash
# Builds the program and its tests with AddressSanitizer and
# UndefinedBehaviorSanitizer in build-asan/ and runs every test there
# (arguments go to ctest, e.g. -R BuchungFenster). Fails when a test fails or
# a sanitizer reported anything but the logging library's one known report.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export QVR_BUILD_DIR=build-asan
export QVR_CMAKE_ARGS=-DQVR_SANITIZE=ON
reports="$root/build-asan/sanitizer-reports"

# Qt and the database engine keep memory until exit by design: no leak check.
# Reports go to files, one per process (the build runs programs too). Reports
# of the allocator let the process go on, so that the logging library's one
# at exit does not fail its test; a bad access and undefined behaviour stop it.
export ASAN_OPTIONS="detect_leaks=0:halt_on_error=0:log_path=$reports/report"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:log_path=$reports/report"
mkdir -p "$reports"
rm -f "$reports"/report.*
status=0
bash "$root/scripts/test.sh" "$@" || status=$?

# The logging library frees one of its own objects at exit with the wrong
# size: a new/delete size mismatch deleted from the library's code, with no
# frame of ours in the stack of the delete. Only that one is let through.
tolerated() {
  [ "$(grep -cE 'ERROR: AddressSanitizer|runtime error:' "$1")" -eq 1 ] || return 1
  grep -q 'ERROR: AddressSanitizer: new-delete-type-mismatch' "$1" || return 1
  # The stack of the delete: the report's first one.
  local stack
  stack="$(awk '/^ +#[0-9]+ /{drin = 1; print; next} drin {exit}' "$1")"
  grep -m1 -E '^ +#1 ' <<<"$stack" | grep -q 'liblog4cxx\.so' || return 1
  ! grep -qE "$root/|libqvr_|/tests/test_|PrjQVRDorvo|CreateDatabase" <<<"$stack"
}
found=0
known=0
for f in "$reports"/report.*; do
  [ -e "$f" ] || continue
  if tolerated "$f"; then
    known=$((known + 1))
  else
    found=$((found + 1))
    echo "---- $f"
    cat "$f"
  fi
done
echo "Sanitizer-Berichte: $found (dazu $known bekannte der Logging-Bibliothek)"
[ "$found" -eq 0 ] || status=1
exit "$status"
