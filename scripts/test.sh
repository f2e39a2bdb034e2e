#!/usr/bin/env bash
# Installs what is missing, builds and runs every test (in build/ or QVR_BUILD_DIR).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/build.sh"
export QT_QPA_PLATFORM=offscreen
# Run as on a German desktop: number forms must not follow the C library's locale.
if locale -a 2>/dev/null | grep -qix 'de_DE.utf8'; then
  export LC_ALL=de_DE.UTF-8
fi
cd "$root/${QVR_BUILD_DIR:-build}"
ctest --output-on-failure --parallel "${QVR_JOBS:-$(nproc)}" --timeout 600 "$@"
