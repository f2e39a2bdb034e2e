#!/usr/bin/env bash
# Builds the program and its tests with AddressSanitizer and
# UndefinedBehaviorSanitizer in build-asan/ and runs every test on it.
# Fails when a test fails or when a sanitizer reported anything, but for the
# one known report of the logging library at exit (see tolerated() below).
# Arguments go to ctest (e.g. -R BuchungFenster).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bash scripts/install-deps.sh
if command -v ccache >/dev/null 2>&1; then
  export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
  export CCACHE_BASEDIR="$root"
  export CCACHE_NOHASHDIR=1
fi
build="$root/build-asan"
reports="$build/sanitizer-reports"
jobs="${QVR_JOBS:-$(nproc)}"

# Qt and the database engine keep memory until exit by design: no leak check.
# Reports go to files, one per process, and are read below. Allocator reports
# do not stop the process (the logging library's one comes at exit, after the
# test's result); a bad memory access and undefined behaviour do.
export ASAN_OPTIONS="detect_leaks=0:halt_on_error=0:log_path=$reports/report"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:log_path=$reports/report"

# The build runs its own programs too (database template, test lists).
mkdir -p "$reports"
rm -f "$reports"/report.*
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQVR_SANITIZE=ON >/dev/null
fi
start=$SECONDS
cmake --build "$build" --parallel "$jobs"
echo "Bau: $((SECONDS - start)) s"

export QT_QPA_PLATFORM=offscreen
if locale -a 2>/dev/null | grep -qix 'de_DE.utf8'; then
  export LC_ALL=de_DE.UTF-8
fi
start=$SECONDS
status=0
(cd "$build" && ctest --output-on-failure --parallel "$jobs" --timeout 1800 "$@") || status=$?
echo "Tests: $((SECONDS - start)) s"

# The logging library deletes one of its own objects with the wrong size while
# the process ends: a new/delete size mismatch with no frame of ours, freed
# from the library's own code. Only that one is let through.
tolerated() {
  grep -q 'ERROR: AddressSanitizer: new-delete-type-mismatch' "$1" || return 1
  [ "$(grep -c 'ERROR: ' "$1")" -eq 1 ] || return 1
  # The first frame after the runtime's operator delete is the library's.
  grep -m1 -E '^ +#1 ' "$1" | grep -q 'liblog4cxx\.so' || return 1
  ! grep -E '^ +#[0-9]+ ' "$1" | grep -qE "$root/|libqvr_|/test_[a-z]+\+|PrjQVRDorvo|CreateDatabase"
}

found=0
let_through=0
for f in "$reports"/report.*; do
  [ -e "$f" ] || continue
  if tolerated "$f"; then
    let_through=$((let_through + 1))
  else
    found=$((found + 1))
    echo "---- $f"
    cat "$f"
  fi
done
echo "Sanitizer-Berichte: $found (dazu $let_through bekannte der Logging-Bibliothek beim Beenden)"
[ "$found" -eq 0 ] || status=1
exit "$status"
