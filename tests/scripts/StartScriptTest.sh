#!/usr/bin/env bash
# Runs scripts/start.sh as on a machine without a display, with stand-ins for the install, the
# build and the program, and checks that it says where the window is, gives the program a
# display and a JACK server, and stops what it started, and only that, when the program ends.
set -uo pipefail

source_root=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d)
record="$scratch/record"
export RECORD="$record"
# A server name of this test's own, so that other JACK servers on the machine play no part.
export JACK_DEFAULT_SERVER="ostinel-start-test-$$"
unset DISPLAY

failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

leftovers=()
own_server=""
cleanup() {
  for pid in "${leftovers[@]}" $own_server; do
    kill "$pid" 2> /dev/null || true
  done
  rm -rf "$scratch"
}
trap cleanup EXIT

# A copy of the project's start script beside stand-ins that install and build nothing.
mkdir -p "$scratch/root/scripts" "$scratch/root/build/release/Ostinel_artefacts/Release/Standalone"
cp "$source_root/scripts/start.sh" "$scratch/root/scripts/start.sh"
printf '#!/usr/bin/env bash\n' > "$scratch/root/scripts/install-deps.sh"
printf '#!/usr/bin/env bash\n' > "$scratch/root/scripts/build.sh"

# The program's stand-in writes down what it was given, then runs until INT, TERM or HUP ends it
# (its record is complete once it takes them; the signal that ended it goes to a file of its own)
# or, with QUIT_AT_ONCE, quits at once as when its window is closed. Started in the background, it
# finds INT ignored, which bash could not take back.
program="$scratch/root/build/release/Ostinel_artefacts/Release/Standalone/Ostinel"
cat > "$program" << 'EOF'
#!/usr/bin/env bash
{
  echo "display=$DISPLAY"
  echo "geometry=$(xdotool getdisplaygeometry 2> /dev/null)"
  echo "jack=$(jack_wait -c 2> /dev/null)"
  echo "helpers=$(pgrep -P "$PPID" | grep -vx "$$" | tr '\n' ' ')"
  echo "program=$$"
} > "$RECORD.part"
[ -n "${QUIT_AT_ONCE:-}" ] && mv "$RECORD.part" "$RECORD" && exit 0
exec /usr/bin/python3 -c 'import os, signal, sys
def stopped(number, _):
    with open(sys.argv[1] + ".stop", "w") as stop:
        stop.write(signal.Signals(number).name)
    sys.exit(0)
for stop in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
    signal.signal(stop, stopped)
os.rename(sys.argv[1] + ".part", sys.argv[1])
while True:
    signal.pause()' "$RECORD"
EOF
chmod +x "$program"

value() {
  sed -n "s/^$1=//p" "$record"
}

wait_for_record() {
  for _ in $(seq 300); do
    [ -s "$record" ] && return 0
    sleep 0.1
  done
  return 1
}

# What the program was given, and that everything the script started has ended.
check_run() {
  local output=$1 own=$2
  local display
  display=$(value display)
  [[ "$display" =~ ^:[0-9]+$ ]] || fail "the program got no display of its own: '$display'"
  grep -qF "display $display " "$output" || fail "the script does not say the window is on $display: $(cat "$output")"
  [ "$(value geometry)" = "1600 1000" ] || fail "the display is not a 1600x1000 screen: '$(value geometry)'"
  [ "$(value jack)" = running ] || fail "the program found no JACK server"

  read -r -a helpers <<< "$(value helpers)"
  [ ${#helpers[@]} -ge 1 ] || fail "the script started no display server"
  for pid in "${helpers[@]}"; do
    if [ "$pid" != "$own" ] && kill -0 "$pid" 2> /dev/null; then
      fail "$(ps -o comm= -p "$pid") ($pid), started by the script, still runs after the program ended"
      leftovers+=("$pid")
    fi
  done
}

# A machine with no JACK server: the script starts one and stops it when the window is closed.
rm -f "$record"
QUIT_AT_ONCE=1 bash "$scratch/root/scripts/start.sh" > "$scratch/out1" 2>&1
status=$?
[ $status -eq 0 ] || fail "start.sh ended with status $status: $(cat "$scratch/out1")"
if [ -s "$record" ]; then
  check_run "$scratch/out1" ""
  [ "$(jack_wait -c 2> /dev/null)" = "not running" ] || fail "the JACK server the script started still runs"
else
  fail "the program never ran: $(cat "$scratch/out1")"
fi

# The script run as from a terminal: in a session of its own, where Ctrl+C reaches every process
# in the foreground (a background job of this script would start with Ctrl+C ignored).
run_with_ctrl_c() {
  /usr/bin/python3 -c 'import os, signal, sys
signal.signal(signal.SIGINT, signal.SIG_DFL)
os.setsid()
os.execvp("bash", ["bash", sys.argv[1]])' "$scratch/root/scripts/start.sh" > "$1" 2>&1 &
  local script=$!
  if wait_for_record; then
    kill -INT -- "-$script"
    wait "$script"
  else
    kill -- "-$script" 2> /dev/null
    return 1
  fi
}

# The script in a terminal window that closes once the program runs: the script leads the
# terminal's session, whose hang-up it gets, and the terminal takes no more of its output.
run_until_the_terminal_closes() {
  /usr/bin/python3 -c 'import os, pty, select, signal, sys, time
script, record = sys.argv[1:]
pid, terminal = pty.fork()
if pid == 0:
    signal.signal(signal.SIGPIPE, signal.SIG_DFL)
    os.execvp("bash", ["bash", script])
def copy_output(seconds):
    while select.select([terminal], [], [], seconds)[0]:
        try:
            data = os.read(terminal, 4096)
        except OSError:
            return
        if not data:
            return
        sys.stdout.buffer.write(data)
end = time.monotonic() + 30
while not os.path.exists(record) and time.monotonic() < end:
    copy_output(0.1)
copy_output(0)
os.close(terminal)
sys.exit(os.waitstatus_to_exitcode(os.waitpid(pid, 0)[1]))' "$scratch/root/scripts/start.sh" "$record" > "$1" 2>&1
}

# A JACK server that was running before: the script uses it, leaves it running, and Ctrl+C in
# the terminal, or the terminal closing, stops the program and the display server.
jackd --no-realtime -d dummy -r 44100 -p 512 > /dev/null 2>&1 &
own_server=$!
jack_wait -w -t 10 > /dev/null 2>&1
for stop in "run_with_ctrl_c SIGINT" "run_until_the_terminal_closes SIGHUP"; do
  read -r run signal <<< "$stop"
  rm -f "$record" "$record.stop"
  $run "$scratch/out-$signal"
  status=$?
  if [ -s "$record" ]; then
    [ $status -eq 0 ] || fail "$run: start.sh ended with status $status: $(cat "$scratch/out-$signal")"
    [ "$(cat "$record.stop" 2> /dev/null)" = "$signal" ] || fail "$run: the program was not stopped by $signal"
    if kill -0 "$(value program)" 2> /dev/null; then
      fail "$run: the program still runs after the script ended"
      leftovers+=("$(value program)")
    fi
    check_run "$scratch/out-$signal" "$own_server"
    kill -0 "$own_server" 2> /dev/null || fail "$run: the JACK server that was running before was stopped"
    [ "$(jack_wait -c 2> /dev/null)" = running ] || fail "$run: the JACK server that was running before is gone"
  else
    fail "$run: the program never ran: $(cat "$scratch/out-$signal")"
  fi
done

if [ $failures -ne 0 ]; then
  exit 1
fi
echo "start.sh: passed"
