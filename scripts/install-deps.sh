#!/usr/bin/env bash
# Installs every Debian package that the build, the tests and the benchmarks need.
# This is the only list of packages in the project; it is quick when all are present.
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  # test and benchmark frameworks
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  # base library
  uuid-dev
  # SANE backend and user-interface library
  libsane-dev sane-utils libcjson-dev
  # test peers
  netpbm xdg-user-dirs coreutils
  # Qt (benchmarks compare against QImage; later deliverables use it)
  qtbase5-dev qttools5-dev-tools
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

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
