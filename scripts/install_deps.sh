#!/usr/bin/env bash
# Installs every Debian package the client and its tests need. Safe to run again: it skips what is present.
set -euo pipefail

PACKAGES=(
    build-essential cmake ninja-build pkg-config lld
    qt6-base-dev qt6-base-dev-tools qt6-charts-dev libqt6opengl6-dev qt6-httpserver-dev qt6-websockets-dev
    qt6-svg-dev qt6-image-formats-plugins qt6-translations-l10n qt6-l10n-tools
    qcoro-qt6-dev qtkeychain-qt6-dev libqrencode-dev libsimdjson-dev libxkbcommon-dev libgl-dev
    libgtest-dev libgmock-dev
    fonts-noto-core fonts-noto-cjk fonts-noto-color-emoji fonts-roboto-slab
    xvfb xauth poppler-utils
)

missing=()
for package in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    echo "All build and test packages are installed."
    exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update -q
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q "${missing[@]}"
