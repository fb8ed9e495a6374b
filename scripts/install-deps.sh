#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the program and its tests need.
# Only what is missing is installed; run as root or with sudo available.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev libgl-dev libxcb1-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev sqlite3 libsodium-dev libsimpleini-dev zlib1g-dev
  fonts-liberation2 fontconfig
  libcups2-dev
  poppler-utils qpdf xvfb xauth
  openbox xdotool x11-apps x11-utils imagemagick
  libreoffice-writer-nogui
  cups cups-client printer-driver-cups-pdf
  dbus-daemon libxcb-screensaver0-dev
  python3 desktop-file-utils
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
