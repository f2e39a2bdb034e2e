#!/usr/bin/env bash
# Configures (once) and builds in build/ (or QVR_BUILD_DIR, configured with
# the extra cmake arguments of QVR_CMAKE_ARGS): every target (the program and
# its tests), or only those given (e.g. --target program_dir). A folder whose
# cache lacks a -DNAME=VALUE of QVR_CMAKE_ARGS is configured again.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bash scripts/install-deps.sh
if command -v ccache >/dev/null 2>&1; then
  export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
  export CCACHE_BASEDIR="$root"
  export CCACHE_NOHASHDIR=1
fi
build="${QVR_BUILD_DIR:-build}"
konfigurieren=0
[ -f "$build/build.ninja" ] || konfigurieren=1
for arg in ${QVR_CMAKE_ARGS:-}; do
  case "$arg" in
    -D*=*)
      name="${arg#-D}"
      name="${name%%=*}"
      name="${name%%:*}"
      grep -qx "${name}:[A-Z]*=${arg#*=}" "$build/CMakeCache.txt" 2>/dev/null || konfigurieren=1
      ;;
  esac
done
if [ "$konfigurieren" -eq 1 ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${QVR_CMAKE_ARGS:-} >/dev/null
fi
cmake --build "$build" --parallel "${QVR_JOBS:-$(nproc)}" "$@"
