#!/usr/bin/env bash
# Runs the headless suites' own checks in an environment that names a live X server and a live
# JACK server, as a user's desktop session does, and checks that the suites reach neither. Both
# servers are this test's own, and it stops them when it ends.
# Usage: OwnServersTest.sh TEST_EXECUTABLE...
set -uo pipefail

scratch=$(mktemp -d)
started=()
cleanup() {
  for pid in "${started[@]}"; do
    kill -TERM "$pid" 2> /dev/null && wait "$pid" 2> /dev/null
  done
  rm -rf "$scratch"
}
trap cleanup EXIT

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

# An X server on the first free display, which it names once it takes connections.
Xvfb -displayfd 3 -nolisten tcp -screen 0 640x480x24 3> "$scratch/display" 2> /dev/null &
started+=($!)
for _ in $(seq 100); do
  [ -s "$scratch/display" ] && break
  sleep 0.1
done
[ -s "$scratch/display" ] || fail "the X server did not start"
display=":$(head -n 1 "$scratch/display")"
DISPLAY="$display" xdotool getdisplaygeometry > /dev/null || fail "the X server takes no connection"

server="ostinel-own-servers-test-$$"
jackd -n "$server" --no-realtime -d dummy -r 48000 -p 512 > /dev/null 2>&1 &
started+=($!)
jack_wait -s "$server" -w -t 10 > /dev/null || fail "the JACK server did not start"

failures=0
for suite in "$@"; do
  if ! DISPLAY="$display" JACK_DEFAULT_SERVER="$server" "$suite" --gtest_filter='HeadlessProcess.*'; then
    echo "FAILED: $(basename "$suite") reached a server the environment named" >&2
    failures=$((failures + 1))
  fi
done
exit $((failures > 0))
