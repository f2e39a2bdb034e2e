#!/usr/bin/env bash
# Fuzzes the readers of the backup file, the older data file and the INI
# file: builds the driver with AddressSanitizer and UndefinedBehaviorSanitizer
# in build-asan/ and runs QVR_FUZZ_FAELLE cases (2000) per reader, each a file
# of the tests changed by mutations drawn from QVR_FUZZ_SEED (1), the reader
# and the case number. Fails on a crash, a case running longer than
# QVR_FUZZ_HAENGER seconds (5; 0: no limit), a sanitizer report, or a refusal
# without a German reason. A reader stops starting cases after QVR_FUZZ_ZEIT
# seconds (600; 0: no limit).
#
#   bash scripts/fuzz.sh [LESER [FALL]]    LESER: sicherung, altdatei or ini
#
# With FALL only that case runs; its input is left in the fuzz folder.
# QVR_FUZZ_TREIBER names a driver already built (then nothing is built).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
faelle="${QVR_FUZZ_FAELLE:-2000}"
seed="${QVR_FUZZ_SEED:-1}"
haenger="${QVR_FUZZ_HAENGER:-5}"
zeit="${QVR_FUZZ_ZEIT:-600}"
treiber="${QVR_FUZZ_TREIBER:-}"

# Reports go to the standard error, into the reader's log; every one stops
# the driver. No leak check: Qt keeps memory until exit by design.
export ASAN_OPTIONS="detect_leaks=0:halt_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen

if [ -z "$treiber" ]; then
  QVR_BUILD_DIR=build-asan QVR_CMAKE_ARGS=-DQVR_SANITIZE=ON bash "$root/scripts/build.sh" --target qvr_fuzz
  treiber="$root/build-asan/tests/qvr_fuzz"
fi
ordner="${QVR_FUZZ_ORDNER:-$(dirname "$treiber")/fuzz}"
mkdir -p "$ordner"
leser=(sicherung altdatei ini)
[ $# -ge 1 ] && leser=("$1")
einzeln=()
[ $# -ge 2 ] && einzeln=(--fall "$2")


status=0
for l in "${leser[@]}"; do
  log="$ordner/$l.log"
  eingabe=()
  [ ${#einzeln[@]} -gt 0 ] && eingabe=(--eingabe "$ordner/$l-$seed-$2.bin")
  rc=0
  "$treiber" "$l" --seed "$seed" --faelle "$faelle" --zeit "$zeit" --haenger "$haenger" \
    --vorlagen "$root/tests/fixtures/files" "${einzeln[@]}" "${eingabe[@]}" >"$log.out" 2>"$log" || rc=$?
  berichte=$(grep -cE 'ERROR: AddressSanitizer|runtime error:|ERROR: LeakSanitizer' "$log" || true)
  if [ "$rc" -eq 0 ] && [ "$berichte" -eq 0 ]; then
    cat "$log.out"
    continue
  fi
  status=1
  fall=$(grep -E '^Fall [0-9]+:' "$log" | tail -1 | sed -E 's/^Fall ([0-9]+):.*/\1/')
  echo "FEHLER $l (Seed $seed, Fall ${fall:-?}, Rückgabe $rc, Sanitizer-Berichte $berichte):"
  grep -vE '^Fall [0-9]+:' "$log" | head -60 || true
  echo "Wiederholen: QVR_FUZZ_SEED=$seed bash scripts/fuzz.sh $l ${fall:-0}  (die Eingabe liegt dann in $ordner/$l-$seed-${fall:-0}.bin)"
done
exit "$status"
