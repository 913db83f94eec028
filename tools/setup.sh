#!/usr/bin/env bash
# Installs what the build and the tests need on a Debian machine, only when
# something is missing, then generates the Russian locale.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libwxgtk3.2-dev libpugixml-dev libcurl4-openssl-dev zlib1g-dev
  libsodium-dev libsecret-1-dev libcadical-dev libpng-dev libjpeg-dev libgif-dev googletest libgtest-dev libbenchmark-dev
  libx11-dev xvfb xauth x11-utils imagemagick fonts-liberation2 fonts-dejavu-core locales
  wx3.2-i18n libcairo2-dev libgtk-3-dev poppler-utils openbox xdotool clang libclang-rt-dev
  dpkg-dev lintian appstream desktop-file-utils wmctrl dbus-daemon dbus-bin gnome-keyring
)

sudo_if_needed() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_if_needed apt-get update -qq
  sudo_if_needed env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
fi

if ! locale -a 2>/dev/null | grep -qi '^ru_RU\.utf-\?8$'; then
  echo "Generating the ru_RU.UTF-8 locale"
  if [ -f /etc/locale.gen ] && grep -q '^# *ru_RU.UTF-8' /etc/locale.gen; then
    sudo_if_needed sed -i 's/^# *\(ru_RU.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  elif ! grep -q '^ru_RU.UTF-8' /etc/locale.gen 2>/dev/null; then
    echo 'ru_RU.UTF-8 UTF-8' | sudo_if_needed tee -a /etc/locale.gen >/dev/null
  fi
  sudo_if_needed locale-gen >/dev/null
fi
