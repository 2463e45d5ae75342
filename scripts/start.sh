#!/usr/bin/env bash
# Installs what is needed, builds the plug-in and the standalone program, and starts the program.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

bash scripts/install-deps.sh
TARGETS="Ostinel_Standalone Ostinel_VST3" bash scripts/build.sh build/release Release

program="build/release/Ostinel_artefacts/Release/Standalone/Ostinel"
if [ -n "${DISPLAY:-}" ]; then
  exec "$program"
fi

# A machine without a display usually has no sound card either: a dummy JACK server gives the
# program an audio device to play through.
if ! pgrep -x jackd > /dev/null; then
  jackd -d dummy -r 44100 -p 512 > /dev/null 2>&1 &
  sleep 1
fi
exec xvfb-run -a "$program"
