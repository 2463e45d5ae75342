#!/usr/bin/env bash
# Builds the fuzz targets (clang's libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) and runs
# each from its seed corpus in tests/fuzz/corpus:
#   scripts/fuzz.sh [--runs N | --time SECONDS] [--built DIR] [TARGET...]
# The default is ten minutes a target. --built runs the targets already built in DIR instead of
# building build/fuzz. Inputs that reach new code collect in build/fuzz/corpus/TARGET and each
# target's output in build/fuzz/logs/TARGET.log; an input that fails is kept in build/fuzz/findings.
# Every target asked for runs, whatever the others found; a summary of each target's runs and
# findings ends the output, and the script fails when any target found something.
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

# What each target reads best: the notation's words and marks for the notation readers, and room
# for a dictionary file longer than the shipped one.
options_of() {
  case $1 in
    CompileFuzzer | MutateFuzzer) echo "-dict=tests/fuzz/notation.dict" ;;
    VocabularyFuzzer) echo "-max_len=$((2 * $(wc -c < resources/vocabulary.json)))" ;;
  esac
}

# The last figures libFuzzer printed for a run, from its log.
summary_of() {
  local log=$1 runs status
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  status=$(grep -E '(^|[[:space:]])cov: [0-9]+' "$log" | tail -n 1 |
    sed -E 's/.*cov: ([0-9]+) ft: ([0-9]+) corp: ([0-9]+)\/([^ ]+).*/cov \1  ft \2  corpus \3 (\4)/' || true)
  echo "runs ${runs:-?}  ${status:-no coverage reported}"
}

mkdir -p build/fuzz/findings build/fuzz/logs
summary=()
failed=0
for target in "${targets[@]}"; do
  echo "== $target"
  if [ ! -x "$tree/tests/fuzz/$target" ]; then
    failed=1
    summary+=("$target: not built in $tree")
    continue
  fi
  mkdir -p "build/fuzz/corpus/$target"
  log="build/fuzz/logs/$target.log"
  read -r -a extra <<< "$(options_of "$target")"
  status=0
  # One slow input is a hang; memory beyond the limit is a leak or an unbounded structure.
  "$tree/tests/fuzz/$target" "${limit[@]}" ${extra[@]+"${extra[@]}"} -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="build/fuzz/findings/$target-" \
    "build/fuzz/corpus/$target" "tests/fuzz/corpus/$target" 2>&1 | tee "$log" || status=$?

  # A slow input is reported but is no finding: the timeout is.
  found=$(sed -n '/-slow-unit-/!s/.*Test unit written to \(.*\)$/\1/p' "$log" | tr '\n' ' ')
  if [ "$status" -eq 0 ]; then
    summary+=("$target: $(summary_of "$log")  findings 0")
  else
    failed=1
    summary+=("$target: $(summary_of "$log")  findings 1 (exit $status) ${found:-no input kept; see $log}")
  fi
done

echo "== Summary"
printf '%s\n' "${summary[@]}"
exit "$failed"
