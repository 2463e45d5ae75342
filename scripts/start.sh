#!/usr/bin/env bash
# Installs what is needed, builds the plug-in and the standalone program, and starts the program.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

bash scripts/install-deps.sh
bash scripts/build.sh build/release Release

program="build/release/Ostinel_artefacts/Release/Standalone/Ostinel"
if [ -n "${DISPLAY:-}" ]; then
  exec "$program"
else
  exec xvfb-run -a "$program"
fi
