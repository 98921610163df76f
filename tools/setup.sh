#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the local realm need.
# Idempotent: does nothing when every package is already there; otherwise runs
# `apt-get update` once and installs what is missing.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ pkg-config lld
  clang libclang-rt-14-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libcurl4-openssl-dev libasio-dev nlohmann-json3-dev libtinyxml2-dev libfmt-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev libbrotli-dev libsimdjson-dev rapidjson-dev
  libmimalloc-dev
  fonts-wqy-microhei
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
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "setup: installing ${missing[*]}"
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -qq
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
