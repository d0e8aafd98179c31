#!/usr/bin/env bash
# Installs the Debian packages the game needs, only those that are missing;
# extra package names on the command line join them (./web.sh's compiler).
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  libsdl2-dev libsdl2-ttf-dev libfribidi-dev
  libgl-dev libegl-dev libgles-dev libgl1-mesa-dri libglx-mesa0 libegl-mesa0 xvfb xauth
  libstb-dev fonts-noto-core fonts-noto-cjk fonts-dejavu-core
  libopenal-dev libbullet-dev libsqlite3-dev
  python3-glad libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev libglm-dev
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo="sudo"
fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
