#!/usr/bin/env bash
# Fuzzes the readers of the backup file, the older data file and the INI
# file: builds the driver with AddressSanitizer and UndefinedBehaviorSanitizer
# in build-asan/ and runs QVR_FUZZ_FAELLE cases (2000) per reader, each a file
# of the tests changed by mutations drawn from QVR_FUZZ_SEED (1), the reader
# and the case number. Fails on a crash, a case using more than
# QVR_FUZZ_HAENGER seconds of processor time (5; 0: no limit), a sanitizer
# report, or a refusal without a German reason. A reader stops starting cases
# after QVR_FUZZ_ZEIT seconds (600; 0: no limit); the last line says how many
# cases ran.
#
#   bash scripts/fuzz.sh [LESER [FALL]]    LESER: sicherung, altdatei or ini
#
# With FALL only that case runs; its input is left in the fuzz folder
# (QVR_FUZZ_ORDNER, else fuzz/ beside the driver). QVR_FUZZ_TREIBER names a
# driver already built (then nothing is built). QVR_FUZZ_ABDECKUNG=1 builds
# the driver with gcov line counts instead of the sanitizers, in build-cov/,
# and prints the line coverage of the readers' files that this run reached.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
faelle="${QVR_FUZZ_FAELLE:-2000}"
seed="${QVR_FUZZ_SEED:-1}"
haenger="${QVR_FUZZ_HAENGER:-5}"
zeit="${QVR_FUZZ_ZEIT:-600}"
treiber="${QVR_FUZZ_TREIBER:-}"
abdeckung="${QVR_FUZZ_ABDECKUNG:-0}"

# Reports go to the standard error, into the reader's log; every one stops
# the driver. No leak check: Qt keeps memory until exit by design.
export ASAN_OPTIONS="detect_leaks=0:halt_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen

if [ "$abdeckung" = 1 ]; then
  bau=build-cov
  optionen=-DQVR_COVERAGE=ON
else
  bau=build-asan
  optionen=-DQVR_SANITIZE=ON
fi
if [ -z "$treiber" ]; then
  QVR_BUILD_DIR=$bau QVR_CMAKE_ARGS=$optionen bash "$root/scripts/build.sh" --target qvr_fuzz
  treiber="$root/$bau/tests/qvr_fuzz"
fi
ordner="${QVR_FUZZ_ORDNER:-$(dirname "$treiber")/fuzz}"
mkdir -p "$ordner"
leser=(sicherung altdatei ini)
[ $# -ge 1 ] && leser=("$1")
einzeln=()
[ $# -ge 2 ] && einzeln=(--fall "$2")
je_leser="$faelle"
[ $# -ge 2 ] && je_leser=1

# The counts of earlier runs are dropped: the figures are this run's alone.
zaehlungen="$(dirname "$(dirname "$treiber")")"
[ "$abdeckung" = 1 ] && find "$zaehlungen" -name '*.gcda' -delete

status=0
gelaufen=0
fehler=()
for l in "${leser[@]}"; do
  log="$ordner/$l.log"
  eingabe=()
  [ ${#einzeln[@]} -gt 0 ] && eingabe=(--eingabe "$ordner/$l-$seed-$2.bin")
  rc=0
  "$treiber" "$l" --seed "$seed" --faelle "$faelle" --zeit "$zeit" --haenger "$haenger" \
    --vorlagen "$root/tests/fixtures/files" "${einzeln[@]}" "${eingabe[@]}" >"$log.out" 2>"$log" || rc=$?
  gelaufen=$((gelaufen + $(grep -cE '^Fall [0-9]+:' "$log" || true)))
  berichte=$(grep -cE 'ERROR: AddressSanitizer|runtime error:|ERROR: LeakSanitizer' "$log" || true)
  if [ "$rc" -eq 0 ] && [ "$berichte" -eq 0 ]; then
    cat "$log.out"
    continue
  fi
  status=1
  fehler+=("$l")
  fall=$(grep -E '^Fall [0-9]+:' "$log" | tail -1 | sed -E 's/^Fall ([0-9]+):.*/\1/')
  echo "FEHLER $l (Seed $seed, Fall ${fall:-?}, Rückgabe $rc, Sanitizer-Berichte $berichte):"
  grep -vE '^Fall [0-9]+:' "$log" | head -60 || true
  echo "Wiederholen: QVR_FUZZ_SEED=$seed bash scripts/fuzz.sh $l ${fall:-0}  (die Eingabe liegt dann in $ordner/$l-$seed-${fall:-0}.bin)"
done

# The files of each reader and the lines of them this run reached.
if [ "$abdeckung" = 1 ]; then
  dateien=(
    "sicherung bookkeeping/VereinBackupReader.cpp"
    "sicherung data/DTOA_XmlRecordParser.cpp"
    "altdatei bookkeeping/OldVereinFileReader.cpp"
    "ini data/IniFile.cpp"
  )
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' EXIT
  # gcov's words and the numbers' points as in the C locale
  export LC_ALL=C
  # "reached lines" of the source file $2 of the object $1
  zeilen() {
    (cd "$tmp" && gcov -n "$1" 2>/dev/null) | awk -v q="$2" '
      $0 ~ "^File .*/" q "'"'"'$" { hier = 1; next }
      hier && /^Lines executed:/ { split($2, t, ":"); printf "%d %d\n", t[2] * $4 / 100 + 0.5, $4; exit }'
  }
  # "  name: N von M Zeilen (P %)"
  zeile() { awk -v n="$1" -v e="$2" -v z="$3" 'BEGIN {
    p = sprintf("%.1f", z > 0 ? 100 * e / z : 0); sub(/\./, ",", p)
    printf "  %s: %d von %d Zeilen (%s %%)\n", n, e, z, p }'; }
  echo "Zeilenabdeckung der Leser in diesem Lauf (gcov):"
  for l in "${leser[@]}"; do
    summe_e=0
    summe_z=0
    for eintrag in "${dateien[@]}"; do
      [ "${eintrag%% *}" = "$l" ] || continue
      quelle="${eintrag#* }"
      objekt=$(find "$zaehlungen" -path "*/$quelle.o" | head -1)
      read -r e z < <([ -n "$objekt" ] && zeilen "$objekt" "$quelle"; echo "0 0")
      zeile "$quelle" "$e" "$z"
      summe_e=$((summe_e + e))
      summe_z=$((summe_z + z))
    done
    zeile "$l zusammen" "$summe_e" "$summe_z"
  done
fi

erwartet=$((je_leser * ${#leser[@]}))
if [ "$status" -ne 0 ]; then
  echo "Fuzzing: $gelaufen von $erwartet Fällen gelaufen, Fehler in: ${fehler[*]}"
elif [ "$gelaufen" -lt "$erwartet" ]; then
  echo "Fuzzing: nur $gelaufen von $erwartet Fällen gelaufen (Zeitgrenze QVR_FUZZ_ZEIT=$zeit s erreicht), diese sauber"
else
  echo "Fuzzing: alle $gelaufen von $erwartet Fällen sauber"
fi
exit "$status"
