#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the run need.
# Idempotent: quiet and quick when everything is already there.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-serialport-dev qt6-5compat-dev qt6-tools-dev-tools
  libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth
  locales
  # Free stand-ins for the windows' designed Windows fonts (sales/Fuentes.cpp):
  # Wine's Tahoma, Liberation Sans (Narrow), DejaVu Sans.
  fonts-wine fonts-liberation fonts-dejavu-core
  # The fuzz targets (scripts/fuzz.sh): clang and its libFuzzer runtime.
  clang libclang-rt-14-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
