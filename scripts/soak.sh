#!/usr/bin/env bash
# Plays the random-blocks soak over a sweep of seeds: scripts/soak.sh [--gcc] [FROM TO [BLOCKS]]
# (seeds 1 to 500 of 20,000 blocks by default). Builds the processor's tests in Release, by clang or,
# with --gcc, by g++, and prints each seed that fails; exits 1 when any does.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

compiler=clang
if [ "${1:-}" = "--gcc" ]; then
  compiler=gcc
  shift
fi
from=${1:-1}
to=${2:-500}
blocks=${3:-20000}

bash scripts/install-deps.sh
tree="build/soak-$compiler"
if [ "$compiler" = clang ]; then
  TARGETS=ostinel_processor_tests bash scripts/build.sh "$tree" Release -DOSTINEL_BENCHMARKS=OFF
else
  cmake -S "$root" -B "$root/$tree" -G Ninja -DCMAKE_BUILD_TYPE=Release -DOSTINEL_BENCHMARKS=OFF \
    -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ > /dev/null
  cmake --build "$root/$tree" -j "$(nproc)" --target ostinel_processor_tests
fi
tests="$root/$tree/tests/ostinel_processor_tests"

failed=$(seq "$from" "$to" | xargs -P "$(nproc)" -I{} sh -c \
  "OSTINEL_SOAK_SEED={} OSTINEL_SOAK_BLOCKS=$blocks '$tests' --gtest_filter='RandomBlocksSoak.Plays*' > /dev/null 2>&1 || echo {}" \
  | sort -n | tr '\n' ' ')
if [ -n "$failed" ]; then
  echo "seeds that fail: $failed(OSTINEL_SOAK_SEED=N with the suite tells what each found)"
  exit 1
fi
echo "seeds $from to $to hold, $blocks blocks each ($compiler)"
