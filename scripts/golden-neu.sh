#!/usr/bin/env bash
# Records the golden texts of the printed reports (tests/reports/<Formular>/)
# anew from the current build, after a deliberate change of a report.
# Review the difference (git diff tests/reports) before committing.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
if locale -a 2>/dev/null | grep -qix 'de_DE.utf8'; then
  export LC_ALL=de_DE.UTF-8
fi
QVR_GOLDEN_NEU=1 build/tests/test_reports --gtest_brief=1 "$@"
git status --short tests/reports
