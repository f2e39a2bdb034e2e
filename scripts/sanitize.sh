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
# ctest keeps the output of every test here, passed or failed.
testlog="$root/build-asan/Testing/Temporary/LastTest.log"

# Qt and the database engine keep memory until exit by design: no leak check.
# Reports of the allocator let the process go on, so that the logging
# library's known one does not fail its test; a bad access and undefined
# behaviour stop it. AddressSanitizer writes its reports to files, one per
# process (the build runs programs too). UndefinedBehaviorSanitizer's go to
# the standard error of the test (its log_path binds to the other runtime's
# copy when both are linked): they are read from ctest's log. Every frame
# names its module, with or without the libraries' debug symbols.
format='stack_trace_format="    #%n %p in %f %S (%m+%o)"'
export ASAN_OPTIONS="detect_leaks=0:halt_on_error=0:log_path=$reports/report:$format"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:log_path=$reports/report:$format"
mkdir -p "$reports"
rm -f "$reports"/report.* "$reports/berichte.txt" "$testlog"
status=0
bash "$root/scripts/test.sh" "$@" || status=$?

# Every report, judged by its kind and the library frames on top (under the
# runtime's own) of its two stacks. The logging library's rolling appender
# deletes its rolling policy with the wrong size when logging shuts down: a
# new/delete size mismatch of an object the library made and deletes itself.
# Only that one is let through; the others are shown.
shopt -s nullglob
files=("$reports"/report.*)
[ -f "$testlog" ] && files+=("$testlog")
found=0
known=0
if [ ${#files[@]} -gt 0 ]; then
  read -r found known < <(awk -v aus="$reports/berichte.txt" '
    function ende() {
      if (art == "") return
      if (art ~ /new-delete-type-mismatch/ && loeschen ~ /RollingFileAppender/ && anlegen ~ /RollingPolicy/)
        bekannt++
      else {
        fremd++
        printf "%s\n", text > aus
      }
      art = ""
    }
    FNR == 1 { ende() }
    # ctest ends the output of every test so: a report without its summary
    # line (UndefinedBehaviorSanitizer beside the other runtime) ends there.
    /^<end of output>$/ { ende() }
    /ERROR: AddressSanitizer|runtime error:/ {
      ende(); art = $0; text = ""; stapel = 0; loeschen = ""; anlegen = ""; bibliothek = 0
    }
    art != "" {
      text = text $0 "\n"
      if ($1 == "#0") { stapel++; bibliothek = 1 }
      else if ($1 ~ /^#[0-9]+$/ && bibliothek) {
        # the frames of the logging library on top of the stack
        if ($0 ~ /liblog4cxx\.so/) {
          if (stapel == 1) loeschen = loeschen $0
          if (stapel == 2) anlegen = anlegen $0
        } else
          bibliothek = 0
      }
      if ($0 ~ /SUMMARY: /) ende()
    }
    END { ende(); print fremd + 0, bekannt + 0 }' "${files[@]}")
fi
[ "$found" -eq 0 ] || cat "$reports/berichte.txt"
echo "Sanitizer-Berichte: $found (dazu $known bekannte der Logging-Bibliothek)"
[ "$found" -eq 0 ] || status=1
exit "$status"
