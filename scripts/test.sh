#!/usr/bin/env bash
# Builds and runs every test: the whole suite, then the JUCE-free tests under sanitizers.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

bash scripts/install-deps.sh

bash scripts/build.sh build/test Debug -DOSTINEL_BENCHMARKS=OFF
ctest --test-dir build/test --output-on-failure -j "$(nproc)"

# The JUCE-free code (pattern language, mutation) once more under AddressSanitizer and UndefinedBehaviorSanitizer.
bash scripts/build.sh build/asan Debug -DOSTINEL_WITH_JUCE=OFF -DOSTINEL_BENCHMARKS=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
ctest --test-dir build/asan --output-on-failure -j "$(nproc)"

# The threads that share the player's source hand-over, under ThreadSanitizer.
bash scripts/build.sh build/tsan Debug -DOSTINEL_WITH_JUCE=OFF -DOSTINEL_BENCHMARKS=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=thread"
ctest --test-dir build/tsan --output-on-failure -j "$(nproc)" -R 'Threads'
