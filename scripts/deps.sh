#!/usr/bin/env bash
# Installs, with apt-get, whatever the build, the tests and the local demo
# need and this Debian 12 machine does not have yet. Run as root.
set -euo pipefail

packages=(
  cmake ninja-build g++ ccache pkg-config mold
  qt6-base-dev qt6-multimedia-dev libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  libxcb1-dev libxcb-xtest0-dev
  tinyproxy xvfb xauth
  # The layering check; the .deb (dpkg-shlibdeps) and its desktop entry.
  python3 dpkg-dev desktop-file-utils
  # Look-alikes of the Windows fonts that chat text names (platform/font_map).
  fonts-liberation2 fonts-comic-neue fonts-dejavu-core
  # A private session bus for the media player tests (MPRIS over QtDBus).
  dbus-daemon
  # zorbitupdate checks release signatures (Ed25519) and hashes (SHA-256).
  libssl-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  if [ "$(id -u)" -ne 0 ]; then
    echo "These packages are missing and installing them needs root: ${missing[*]}" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
