#!/usr/bin/env bash
# Installs the Debian packages needed to build, run and test the program.
# Idempotent: does nothing (and prints nothing) when everything is present.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ ccache pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-ibase libqt6opengl6-dev
  libfbclient2 firebird3.0-server-core firebird3.0-utils firebird-dev
  liblog4cxx-dev libssl-dev libsodium-dev
  libgtest-dev libgmock-dev
  fonts-liberation2 fonts-dejavu-core
  poppler-utils xvfb xauth
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
