#!/usr/bin/env bash
# Installs the Debian packages the project builds on, skipping those already present.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  zlib1g-dev libprotobuf-dev protobuf-compiler nlohmann-json3-dev libpugixml-dev
  libssl-dev openssl ca-certificates libcurl4-openssl-dev libzip-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev fonts-wqy-microhei
  libcairo2-dev libcpp-httplib-dev libsqlite3-dev
  libpng-dev libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth python3
  nginx
  # Real photographs (wallpapers) for the tests of levels imported from photo pairs.
  lomiri-wallpapers-16.04
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing missing packages: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
