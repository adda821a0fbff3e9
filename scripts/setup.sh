#!/usr/bin/env bash
# Installs, on Debian 12, every package that building, running and testing Zarn needs.
# Packages already installed are skipped; nothing is done when all are present.
set -euo pipefail

packages=(
  g++ lld cmake ninja-build ccache pkg-config git
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev
  zlib1g-dev libjpeg-dev libsodium-dev libzip-dev libxml2-dev libxlsxwriter-dev
  libinchi1 openbabel
  libgtest-dev libgmock-dev libbenchmark-dev libsqlite3-dev
  locales-all
  xvfb xauth openbox fontconfig fonts-liberation2 fonts-dejavu-core
  python3 python3-rdkit rdkit-data python3-numpy chemical-structures-data
  python3-openpyxl python3-pil libreoffice-calc libreoffice-draw poppler-utils
  desktop-file-utils shared-mime-info
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
