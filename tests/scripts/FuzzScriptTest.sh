#!/usr/bin/env bash
# Runs scripts/fuzz.sh over stand-ins for the fuzz targets, one of which finds something, and
# checks that every target asked for still runs, each with its own options, that the summary gives
# each target's runs and findings, and that the script fails only when something was found.
set -uo pipefail

source_root=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export RECORD="$scratch/record"
mkdir -p "$RECORD"

failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

# A copy of the script beside the project files it reads, and a tree of stand-in targets that
# write down their arguments, print figures and a slow input as libFuzzer does, and find something
# when FINDS names them.
root="$scratch/root"
mkdir -p "$root/scripts" "$root/resources" "$root/tree/tests/fuzz"
cp "$source_root/scripts/fuzz.sh" "$root/scripts/fuzz.sh"
cp "$source_root/resources/vocabulary.json" "$root/resources/vocabulary.json"
cat > "$root/tree/tests/fuzz/stand-in" << 'STANDIN'
#!/usr/bin/env bash
name=$(basename "$0")
echo "$*" > "$RECORD/$name"
echo "#64	DONE   cov: 12 ft: 34 corp: 5/67b lim: 4096 exec/s: 0 rss: 30Mb"
echo "stat::number_of_executed_units: 64"
echo "Slowest unit: 11 s:"
echo "artifact_prefix='build/fuzz/findings/$name-'; Test unit written to build/fuzz/findings/$name-slow-unit-1"
if [ "$name" = "${FINDS:-}" ]; then
  echo "artifact_prefix='build/fuzz/findings/$name-'; Test unit written to build/fuzz/findings/$name-crash-1"
  exit 1
fi
STANDIN
targets=(CompileFuzzer MutateFuzzer StateFuzzer MidiImportFuzzer UserPresetFuzzer VocabularyFuzzer)
for target in "${targets[@]}"; do
  cp "$root/tree/tests/fuzz/stand-in" "$root/tree/tests/fuzz/$target"
  chmod +x "$root/tree/tests/fuzz/$target"
done

output=$(FINDS=MutateFuzzer bash "$root/scripts/fuzz.sh" --built tree --runs 5 2>&1)
status=$?
[ "$status" -ne 0 ] || fail "a run with a finding ended with status 0"
for target in "${targets[@]}"; do
  [ -f "$RECORD/$target" ] || fail "$target did not run after MutateFuzzer's finding"
  grep -q -- "-runs=5" "$RECORD/$target" 2> /dev/null || fail "$target was not given the run count"
done
summary=$(sed -n '/^== Summary$/,$p' <<< "$output")
for target in CompileFuzzer StateFuzzer MidiImportFuzzer UserPresetFuzzer VocabularyFuzzer; do
  grep -q "^$target: runs 64  cov 12  ft 34  corpus 5 (67b)  findings 0$" <<< "$summary" ||
    fail "the summary lacks $target's figures: $summary"
done
grep -q "^MutateFuzzer: runs 64 .*findings 1 .*build/fuzz/findings/MutateFuzzer-crash-1" <<< "$summary" ||
  fail "the summary lacks MutateFuzzer's finding: $summary"
! grep -q "slow-unit" <<< "$summary" || fail "the summary takes a slow input for a finding: $summary"

for target in CompileFuzzer MutateFuzzer; do
  grep -q -- "-dict=tests/fuzz/notation.dict" "$RECORD/$target" || fail "$target was not given the notation's dictionary"
done
max_len=$(sed -n 's/.*-max_len=\([0-9]*\).*/\1/p' "$RECORD/VocabularyFuzzer")
[ "${max_len:-0}" -ge "$(wc -c < "$source_root/resources/vocabulary.json")" ] ||
  fail "VocabularyFuzzer takes no input as long as the shipped dictionary"

rm -f "$RECORD"/*
bash "$root/scripts/fuzz.sh" --built tree --runs 5 StateFuzzer > /dev/null 2>&1 || fail "a run without findings failed"
[ -f "$RECORD/StateFuzzer" ] && [ ! -f "$RECORD/CompileFuzzer" ] || fail "a target asked for alone did not run alone"

[ "$failures" -eq 0 ] && echo "fuzz script: all checks passed"
exit "$failures"
