#!/usr/bin/env bash
# Configures and builds one build tree: scripts/build.sh DIR BUILD_TYPE [cmake options...]
# TARGETS (space-separated) limits the build to those targets.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
dir=$1
type=$2
shift 2

# Every tree is built by clang, so what ships is what the tests build; its precompiled headers
# also make the JUCE-heavy sources several times quicker to compile.
cmake -S "$root" -B "$root/$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ "$@" > /dev/null
read -r -a targets <<< "${TARGETS:-}"
cmake --build "$root/$dir" -j "$(nproc)" ${targets[@]+--target "${targets[@]}"}
