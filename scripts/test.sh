#!/usr/bin/env bash
# Builds and runs every test: the whole suite, the tests again under sanitizers, and the plug-in
# validator on the built VST3 when its folder is beside the clone.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

bash scripts/install-deps.sh

# Everything in Debug, the benchmarks included so that they keep building (they are not run here).
bash scripts/build.sh build/test Debug -DOSTINEL_BENCHMARKS=ON
ctest --test-dir build/test --output-on-failure --no-tests=error -j "$(nproc)"

# Every suite again under AddressSanitizer and UndefinedBehaviorSanitizer, the windows, the hosted
# plug-in and the standalone program included, built by clang in one tree with the fuzz targets;
# each suite runs in one process, as starting one costs seconds there.
fuzzers="CompileFuzzer MutateFuzzer StateFuzzer MidiImportFuzzer UserPresetFuzzer VocabularyFuzzer"
suites="ostinel_language_tests ostinel_mutation_tests ostinel_vocabulary_tests ostinel_processor_tests \
  ostinel_editor_tests ostinel_editor_window_tests ostinel_window_tests ostinel_standalone_tests ostinel_hosting_tests \
  ostinel_standalone_program_tests"
TARGETS="$suites $fuzzers" \
  bash scripts/build.sh build/asan Debug -DOSTINEL_BENCHMARKS=OFF -DOSTINEL_FUZZ=ON -DOSTINEL_ONE_PROCESS_PER_SUITE=ON \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
# The soak's other seeds and the player's long tempo-ramp sweeps play in the Debug run above; here the
# soak's usual session and the shorter ramp tests do, over the same code.
GTEST_FILTER='-Seeds/RandomBlocksSoakSeed.*:PlayerRampSweep.*:HostedPlaybackSweep.*' ctest --test-dir build/asan --output-on-failure --no-tests=error -j "$(nproc)" \
  -L '^(language|mutation|vocabulary|processor|editor|windows|standalone|hosting)$'

# The fuzz targets, a smoke run: each reader takes its seed corpus and a fixed number of inputs
# made from it (scripts/fuzz.sh alone builds an optimised tree and runs longer).
bash scripts/fuzz.sh --built build/asan --runs 2000

# Every test that runs threads against each other, under ThreadSanitizer. Each filter must match.
TARGETS="ostinel_language_tests ostinel_processor_tests ostinel_editor_tests ostinel_standalone_tests" \
  bash scripts/build.sh build/tsan Debug -DOSTINEL_BENCHMARKS=OFF -DCMAKE_CXX_FLAGS="-fsanitize=thread"
for threaded in '^PlayerThreads\.' '^SavedStateTest\.HostThread' '^ProcessorThreads\.' '^TimerThreadsTest\.' \
  '^EditorThreadsTest\.' '^RealTimeTest\.' '^StandaloneMidiOutput\.' \
  '^AllocationCounter\.CountsNothingForNullOrOtherThreads$'; do
  TSAN_OPTIONS="halt_on_error=1" ctest --test-dir build/tsan --output-on-failure --no-tests=error -j "$(nproc)" -R "$threaded"
done

# The plug-in validator: headless, with its editor tests under Xvfb, and shuffled and repeated.
# Its binary is built once and kept outside the clone (run.sh prints where).
validator="$root/../shared/tools/pluginval/run.sh"
if [ -f "$validator" ]; then
  bash "$validator" build/test/Ostinel_artefacts/Debug/VST3/Ostinel.vst3 build/test/pluginval
fi
