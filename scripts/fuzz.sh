#!/usr/bin/env bash
# Builds the fuzz targets (clang's libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) and runs
# each from its seed corpus in tests/fuzz/corpus:
#   scripts/fuzz.sh [--runs N | --time SECONDS] [--built DIR] [TARGET...]
# The default is ten minutes a target. --built runs the targets already built in DIR instead of
# building build/fuzz. Inputs that reach new code collect in build/fuzz/corpus/TARGET;
# an input that fails is kept in build/fuzz/findings and the script stops there with its report.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

limit=(-max_total_time=600)
tree=
targets=()
while [ $# -gt 0 ]; do
  case $1 in
    --runs) limit=(-runs="$2"); shift 2 ;;
    --time) limit=(-max_total_time="$2"); shift 2 ;;
    --built) tree=$2; shift 2 ;;
    *) targets+=("$1"); shift ;;
  esac
done
[ ${#targets[@]} -gt 0 ] || targets=(CompileFuzzer MutateFuzzer StateFuzzer MidiImportFuzzer UserPresetFuzzer VocabularyFuzzer)

if [ -z "$tree" ]; then
  tree=build/fuzz
  TARGETS="${targets[*]}" bash scripts/build.sh "$tree" RelWithDebInfo \
    -DOSTINEL_FUZZ=ON -DOSTINEL_BENCHMARKS=OFF \
    -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
fi

mkdir -p build/fuzz/findings
for target in "${targets[@]}"; do
  echo "== $target"
  mkdir -p "build/fuzz/corpus/$target"
  # One slow input is a hang; memory beyond the limit is a leak or an unbounded structure.
  "$tree/tests/fuzz/$target" "${limit[@]}" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="build/fuzz/findings/$target-" "build/fuzz/corpus/$target" "tests/fuzz/corpus/$target"
done
