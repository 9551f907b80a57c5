#!/usr/bin/env bash
# Installs every Debian package that building, running and testing CORVANTA AI needs.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build pkg-config git
  # Qt 6 and QML modules used by the views
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-declarative-dev-tools
  qml6-module-qtqml qml6-module-qtqml-workerscript qml6-module-qtquick
  qml6-module-qtquick-controls qml6-module-qtquick-templates qml6-module-qtquick-layouts
  qml6-module-qtquick-window qml6-module-qtquick-shapes qml6-module-qtquick-dialogs
  # Qt's own dialogs in Korean (qt_ko.qm and the module catalogues it names)
  qt6-translations-l10n
  libgl-dev libglx-dev libegl-dev libvulkan-dev libxkbcommon-dev libxcb1-dev
  # coroutines, JSON, keychain; zlib to read back the PDF writer's page contents
  qcoro-qt6-dev nlohmann-json3-dev libsecret-1-dev zlib1g-dev
  # audio playback
  qt6-multimedia-dev gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-libav
  # fonts (colour emoji as the desktop shows them, also in PDFs)
  fonts-noto-cjk fonts-noto-cjk-extra fonts-material-design-icons-iconfont fonts-noto-color-emoji fontconfig
  # local cloud
  libcpp-httplib-dev libsqlite3-dev libssl-dev sqlite3
  # tests: keyring on a private bus, PDFs, virtual display, benchmarks, demo audio
  dbus dbus-x11 gnome-keyring libsecret-tools poppler-utils python3-pypdf python3-pdfminer mupdf-tools
  xvfb xauth x11-utils
  libbenchmark-dev espeak-ng sox libsox-fmt-all curl python3 imagemagick
  xdg-utils desktop-file-utils libglib2.0-bin
  # rendering the logo artwork from its vector source (scripts/render-logo.sh)
  librsvg2-bin
)

if [ "$(id -u)" -eq 0 ]; then SUDO=(); else SUDO=(sudo); fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  "${SUDO[@]}" apt-get update -q
  "${SUDO[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
