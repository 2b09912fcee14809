#!/usr/bin/env bash
# Installs the Debian packages the build needs. Quick when everything is present:
# only missing packages are handed to apt-get, and apt-get runs only if some are missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config git clang-format
  libsqlite3-dev nlohmann-json3-dev libfmt-dev libglm-dev libcli11-dev
  libdouble-conversion-dev libfast-float-dev libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libgles-dev libegl-dev libgl1-mesa-dri librecast-dev
  libfreetype-dev libharfbuzz-dev libicu-dev fonts-noto-core fonts-noto-cjk
  librsvg2-dev libcairo2-dev libstb-dev
  xvfb xauth xdotool imagemagick
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq || true
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
