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

# What this script starts, it stops once the program has ended; a server that was already
# running belongs to someone else and stays. Each server runs in a session of its own, so that the
# terminal's Ctrl+C, which reaches every process of the script's session, leaves the servers to the
# program until it has saved and quit.
started=()
stop_started() {
  for pid in "${started[@]}"; do
    kill "$pid" 2> /dev/null || true
  done
  for pid in "${started[@]}"; do
    wait "$pid" 2> /dev/null || true
  done
}
trap stop_started EXIT

# A machine without a display usually has no sound card either: a dummy JACK server gives the
# program an audio device to play through.
if [ "$(jack_wait -c 2> /dev/null)" != running ]; then
  setsid jackd --no-realtime -d dummy -r 44100 -p 512 > /dev/null 2>&1 &
  started+=("$!")
  jack_wait -w -t 10 > /dev/null 2>&1 || true
fi

# Xvfb takes the first free display and writes its number once it accepts connections.
display_number=$(mktemp)
setsid Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3> "$display_number" 2> /dev/null &
started+=("$!")
for _ in $(seq 100); do
  [ -s "$display_number" ] && break
  sleep 0.1
done
display=":$(head -n 1 "$display_number")"
rm -f "$display_number"
if [ "$display" = ":" ]; then
  echo "Xvfb did not start: no display for the program" >&2
  exit 1
fi

# A copy already at work on the same settings holds a lock on this pipe: the program then brings
# that copy forward and ends, saying so, and none of these lines would be true.
settings_lock="$HOME/.Ostinel/Ostinel.settings.lock"
if ! [ -p "$settings_lock" ] || (exec 9<> "$settings_lock" && flock -n 9); then
  echo "Ostinel's window is on the virtual display $display (1600x1000, no window manager)."
  echo "Take a picture of it with: DISPLAY=$display import -window root ostinel.png"
  echo "Quit the program with Ctrl+C: it saves what you typed, then the servers this script started stop."
fi

# The program too runs in a session of its own: Ctrl+C, a TERM or the hang-up of a terminal that
# closed reaches it once, through this script, which waits for it to quit before the servers stop.
# Nothing from here on writes to the terminal, which may be gone.
program_pid=""
stop_signal=""
forward() {
  stop_signal=$1
  if [ -n "$program_pid" ]; then
    kill -s "$1" "$program_pid" 2> /dev/null || true
  fi
}
trap 'forward INT' INT
trap 'forward TERM' TERM
trap 'forward HUP' HUP
DISPLAY="$display" setsid "$program" &
program_pid=$!
if [ -n "$stop_signal" ]; then
  forward "$stop_signal"
fi
while kill -0 "$program_pid" 2> /dev/null; do
  # A signal to this script ends the wait early; the program is waited for again.
  wait "$program_pid" || true
done
# The program's own status: a wait that a signal ended tells the signal's, also when the program
# quit and was reaped before the loop looked again.
status=0
wait "$program_pid" || status=$?
exit "$status"
