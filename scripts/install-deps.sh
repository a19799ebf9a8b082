#!/usr/bin/env bash
# Installs the Debian packages the build needs; does nothing when they are all present.
set -euo pipefail

packages=(
  build-essential cmake pkg-config ninja-build
  libsdl2-dev libepoxy-dev libimgui-dev libstb-dev fonts-dejavu-core
  libbullet-dev libsqlite3-dev sqlite3 nlohmann-json3-dev libcli11-dev libglm-dev libpng-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libicu-dev libtinygltf-dev clang-14 clang-format-14 python3
  libegl-dev libgl1-mesa-dri libegl-mesa0 xvfb xauth
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
