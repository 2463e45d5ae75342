#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the standalone program need (run as root).
set -euo pipefail

packages=(
  cmake g++ ninja-build pkgconf
  juce-modules-source libjack-jackd2-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth jackd2
  python3-mido
  xdotool imagemagick # keys into and pictures of the hosted editor window
  openbox # a window manager for the standalone program's tests of size limits and focus
  clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
