#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test and play
# (or, given package names, just those: tools/web/build.sh asks for the web's).
# Idempotent: does nothing when everything is already there.
set -euo pipefail

packages=(
  build-essential pkg-config cmake ninja-build clang clang-format clang-tidy
  libsdl2-dev libepoxy-dev libgl1-mesa-dri libegl-mesa0 libegl-dev libgles-dev
  libstb-dev fonts-dejavu-core libcurl4-openssl-dev
  libbullet-dev nlohmann-json3-dev libglm-dev libspdlog-dev libfmt-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth python3
)
[ $# -gt 0 ] && packages=("$@")

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get -o DPkg::Lock::Timeout=900 update -qq
$sudo apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "${missing[@]}"
