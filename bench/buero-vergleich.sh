#!/bin/bash
# The three 50,000-booking journals as PDF from the program against an office
# suite printing the same rows: the program's benchmark writes the journals,
# their text (pdftotext -layout) becomes one CSV row per printed line without
# the page heads, and the office suite turns each CSV into a PDF
# (soffice --headless --convert-to pdf, after one warm-up conversion).
# Needs libreoffice-calc (or -nogui) and poppler-utils; the build folder is
# the first argument (default build), cores for both may be given by taskset.
set -euo pipefail
build=${1:-build}
ordner=$(mktemp -d)
trap 'rm -rf "$ordner"' EXIT
command -v soffice >/dev/null || { echo "soffice fehlt (apt-get install libreoffice-calc-nogui)" >&2; exit 1; }

QT_QPA_PLATFORM=offscreen LC_ALL=de_DE.UTF-8 "$build/qvr_berichte_benchmark" --pdf-ordner "$ordner" 50000 \
    | tee "$ordner/programm.txt" | grep -v '^Vereinsjahr'

# ms of each journal, in the benchmark's order
mapfile -t programmMs < <(grep '^Journal' "$ordner/programm.txt" | sed -E 's/.* ([0-9]+) ms \(Rechenzeit.*/\1/')

export HOME="$ordner/home"
mkdir -p "$HOME"
csv() {
    pdftotext -layout "$1" - | awk '
        /^[[:space:]]*$/ { next }
        /^[[:space:]]*(Kalenderjahr|Journal|Konto  |Beleg|Turnverein|Vereins-Dorvo)/ { next }
        { sub(/^[[:space:]]+/, ""); sub(/[[:space:]]+$/, ""); gsub(/[[:space:]][[:space:]]+/, ";"); print }' > "$2"
}
mkdir -p "$ordner/buero"
zeit() {  # ms of one conversion, its PDF in buero/
    local start ende
    start=$(date +%s%N)
    (cd "$ordner/buero" && soffice --headless --infilter="CSV:59,34,76,1" --convert-to pdf "$1" >/dev/null 2>&1)
    ende=$(date +%s%N)
    echo $(( (ende - start) / 1000000 ))
}
seiten() { pdfinfo "$1" | awk '/^Pages:/ {print $2}'; }
i=0
for name in finanzkonten sachkonten_ohne sachkonten_mit; do
    csv "$ordner/$name.pdf" "$ordner/buero/$name.csv"
    if [ $i -eq 0 ]; then head -50 "$ordner/buero/$name.csv" > "$ordner/buero/vorlauf.csv"; zeit vorlauf.csv >/dev/null; fi
    buero=$(zeit "$name.csv")
    zeilen=$(wc -l < "$ordner/buero/$name.csv")
    echo "$name: $zeilen Zeilen; Programm ${programmMs[$i]} ms ($(seiten "$ordner/$name.pdf") Seiten), Büro-Tabelle $buero ms ($(seiten "$ordner/buero/$name.pdf") Seiten): $(awk -v b="$buero" -v p="${programmMs[$i]}" 'BEGIN { printf "%.1f", b / p }') x"
    i=$((i + 1))
done
