#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Pim need.
# Idempotent: when every package is already installed it changes nothing. Package names given
# as arguments are installed as well (scripts/fuzz.sh adds the fuzzing toolchain so).
set -euo pipefail

PACKAGES=(
  # toolchain
  cmake ninja-build g++ lld pkg-config ccache make clang-format clang-tidy
  # physics, navigation, wire schema, networking, storage, data
  libbox2d-dev libbullet-dev librecast-dev
  libprotobuf-dev protobuf-compiler
  libcurl4-openssl-dev libssl-dev libcpp-httplib-dev libsqlite3-dev
  nlohmann-json3-dev libglm-dev
  # window, drawing, text, images, sound
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev fonts-dejavu-core
  # GL ES 3 through libepoxy, Mesa's software rasteriser (llvmpipe) over EGL for headless runs
  libepoxy-dev libegl-dev libgles-dev libgl1-mesa-dri libegl-mesa0
  # 3D models
  libtinyobjloader-dev
  # a display server for the test that compares a window's frame with a headless one
  xvfb
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  "$@"
)

missing=()
for package in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
SUDO=()
if [ "$(id -u)" -ne 0 ]; then
  SUDO=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -qq
"${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
