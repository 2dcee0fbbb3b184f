#!/bin/sh
# Runs the exit client <count> times, each in a process of its own (three at a time), half of them
# ending with the progress window still open: every run must exit with 0 and print no Qt warning.
# Usage: exit_runs.sh <exit client> <count>
set -u
client="$1"; count="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Leaks are the other tests' business: the runs look at crashes and warnings only, and a leak check
# at each of the 200 exits would double the time.
ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
export ASAN_OPTIONS
# One run: its status and its output in files named after its number.
run() {
  i=$1
  if [ $((i % 2)) -eq 0 ]; then mode=closed; else mode=open; fi
  "$client" "$mode" > "$work/$i.log" 2>&1
  echo "$? $mode" > "$work/$i.rc"
}
i=0
while [ "$i" -lt "$count" ]; do
  run "$i" &
  run $((i + 1)) &
  run $((i + 2)) &
  wait
  i=$((i + 3))
done
failed=0
i=0
while [ "$i" -lt "$count" ]; do
  read -r rc mode < "$work/$i.rc"
  if [ "$rc" -ne 0 ]; then
    echo "run $i ($mode): exit status $rc"
    cat "$work/$i.log"
    failed=$((failed + 1))
  elif grep -q -e "^QObject::" -e "QWidget" -e "Timers cannot" -e "QThread" -e "QBasicTimer" "$work/$i.log"; then
    echo "run $i ($mode): Qt warned"
    cat "$work/$i.log"
    failed=$((failed + 1))
  fi
  i=$((i + 1))
done
echo "$count runs, $failed failed"
[ "$failed" -eq 0 ]
