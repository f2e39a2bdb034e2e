#!/usr/bin/env bash
# Installs the Debian packages needed to build, run and test the program.
# Idempotent: does nothing (and prints nothing) when everything is present.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ ccache pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-ibase libqt6opengl6-dev qt6-translations-l10n
  libfbclient2 firebird3.0-server-core firebird3.0-utils firebird-dev
  liblog4cxx-dev libssl-dev libsodium-dev zlib1g-dev libharfbuzz-dev
  libgtest-dev libgmock-dev
  fonts-liberation2 fonts-dejavu-core fonts-dejavu-extra fonts-urw-base35
  poppler-utils qpdf mupdf-tools xvfb xauth locales
  libxcb1-dev libxcb-xtest0-dev x11-utils openbox
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"

# The German locale a treasurer's desktop runs in; the tests run in it too.
german_locale() {
  locale -a 2>/dev/null | grep -qix 'de_DE.utf8' && return 0
  command -v localedef >/dev/null 2>&1 || return 0
  $SUDO localedef -i de_DE -f UTF-8 de_DE.UTF-8 >/dev/null 2>&1 || true
}

if [ ${#missing[@]} -eq 0 ]; then
  german_locale
  exit 0
fi

export DEBIAN_FRONTEND=noninteractive
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
german_locale
